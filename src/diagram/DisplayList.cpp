// The display list and its index by rows (y) and columns (x).
#include "diagram/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnel {

namespace {

// Levels 0 to 6 are cut into bins, 256 units wide at level 0 and 67,108,864 at level 6. Level 7 is
// the catch-all that ends the search in levelOf, so an item of whatever length finds a place.
constexpr int levelCount = 8;
constexpr double firstBinSize = 256;

// The shift by three bits per level makes each bin cover exactly eight of the level below: 256,
// 2048, 16384 and so on.
double binSize(int level)
{
    return firstBinSize * double(1 << (3 * level));
}

// The bin of a coordinate at a level; the top level is one bin holding whatever is wider.
std::size_t binOf(double at, int level)
{
    if (level == levelCount - 1)
        return 0;
    // Clamped because a query may begin before the axis origin, and a negative double must not be
    // cast to an unsigned bin.
    return std::size_t(std::max(0.0, at) / binSize(level));
}

// The lowest level at which the span fits in one bin.
int levelOf(double low, double high)
{
    int level = 0;
    // What counts is the bin edges crossed, not the length alone: a span from 2040 to 2050
    // straddles bins 7 and 8 at level 0 and bins 0 and 1 at level 1, so it ends up at level 2.
    while (level < levelCount - 1 && binOf(low, level) != binOf(high, level))
        ++level;
    return level;
}

// An item within a few rows is found by its rows, however narrow: zoomed far out, a bar is a
// sliver of a point, and every bar of the plan would share one column's bin. Taller items are
// found along the axis where they are narrower.
bool indexedByX(const QRectF& bounds)
{
    return bounds.height() > firstBinSize && bounds.width() <= bounds.height();
}

// Touching edges count, so a rectangle of zero size still overlaps what lies under it; hitTargetAt
// relies on this, and QRectF::intersects would refuse such a rectangle.
bool overlaps(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && a.right() >= b.left() && a.top() <= b.bottom()
           && a.bottom() >= b.top();
}

} // namespace

int DisplayList::add(DisplayItem item)
{
    m_items.push_back(std::move(item));
    return size() - 1;
}

int DisplayList::addCurve(DisplayItem item, const CurvePoints& points)
{
    item.kind = ItemKind::Curve;
    // Curves are stored in the order of their items, which lets truncate drop the last curve
    // together with the last curve item.
    item.curve = int(m_curves.size());
    m_curves.push_back(points);
    return add(std::move(item));
}

void DisplayList::reserve(std::size_t items, std::size_t curves)
{
    m_items.reserve(items);
    m_curves.reserve(curves);
}

QRectF DisplayList::bounds(const DisplayItem& item) const
{
    if (item.kind != ItemKind::Curve)
        return item.frame;
    // The curve lies inside the hull of its points; half the stroke around it.
    const CurvePoints& points = curvePoints(item);
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (const QPointF& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    return QRectF(left, top, right - left, bottom - top).adjusted(-1, -1, 1, 1);
}

void DisplayList::clear()
{
    m_items.clear();
    m_curves.clear();
    m_pinned.clear();
    m_indexedCount = 0;
    for (AxisIndex* axis : {&m_byY, &m_byX}) {
        // The inner vectors are emptied rather than the outer ones, which is what keeps each
        // level's storage. With no offsets left, collect skips every level until the next
        // buildIndex.
        for (auto& starts : axis->binStart)
            starts.clear();
        for (auto& items : axis->items)
            items.clear();
    }
}

// Call it before buildIndex and once per item: itemsIn appends the pins to what the index yields
// and removes no duplicates. The position must already be in the list, and clear forgets it.
void DisplayList::pin(int index)
{
    m_pinned.push_back(index);
}

// A counting sort per axis and level. A first pass finds the origins, since bins are counted from
// them; a second picks each item's bin and counts; a third writes the positions. An unpinned item
// must keep its bounds afterwards, or queries look for it in the wrong bin.
void DisplayList::buildIndex()
{
    struct Place {
        bool byX;
        int level;
        std::size_t bin;
    };
    std::vector<Place> places(m_items.size());
    std::vector<bool> pinned(m_items.size());
    for (int index : m_pinned)
        pinned[std::size_t(index)] = true;

    AxisIndex* axes[2] = {&m_byY, &m_byX};
    for (AxisIndex* axis : axes)
        axis->origin = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (pinned[i])
            continue;
        const QRectF b = bounds(m_items[i]);
        const bool byX = indexedByX(b);
        AxisIndex& axis = *axes[byX];
        axis.origin = std::min(axis.origin, byX ? b.left() : b.top());
    }
    for (AxisIndex* axis : axes) {
        // No item went to this axis, so the minimum is still infinite and would spoil the
        // subtraction in collect.
        if (!std::isfinite(axis->origin))
            axis->origin = 0;
        axis->binStart.resize(levelCount);
        axis->items.resize(levelCount);
        for (auto& starts : axis->binStart)
            starts.clear();
        for (auto& items : axis->items)
            items.clear();
    }
    // Count per bin, then lay the items out bin after bin, keeping drawing order within a bin.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (pinned[i])
            continue;
        const QRectF b = bounds(m_items[i]);
        const bool byX = indexedByX(b);
        const double origin = axes[byX]->origin;
        const double low = (byX ? b.left() : b.top()) - origin;
        const double high = (byX ? b.right() : b.bottom()) - origin;
        const int level = levelOf(low, high);
        places[i] = {byX, level, binOf(low, level)};
        auto& starts = axes[byX]->binStart[std::size_t(level)];
        // Bin b needs the offsets b and b + 1, hence two slots more than its number.
        if (starts.size() < places[i].bin + 2)
            starts.resize(places[i].bin + 2);
        // Counted one slot late so that the running sum below turns counts into starts: bins
        // holding 2, 0 and 3 items give 0, 2, 0, 3 and then 0, 2, 2, 5.
        ++starts[places[i].bin + 1];
    }
    for (AxisIndex* axis : axes) {
        for (int level = 0; level < levelCount; ++level) {
            auto& starts = axis->binStart[std::size_t(level)];
            for (std::size_t bin = 1; bin < starts.size(); ++bin)
                starts[bin] += starts[bin - 1];
            axis->items[std::size_t(level)].resize(starts.empty() ? 0 : starts.back());
        }
    }
    // Copies of the starts serve as write positions that move on with each item, while binStart
    // itself stays intact for queries.
    std::vector<std::vector<std::uint32_t>> next[2] = {m_byY.binStart, m_byX.binStart};
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (pinned[i])
            continue;
        const Place& place = places[i];
        auto& at = next[place.byX][std::size_t(place.level)][place.bin];
        axes[place.byX]->items[std::size_t(place.level)][at++] = std::uint32_t(i);
    }
    // Pinned items are included in this count, so itemsIn takes them from m_pinned and not again
    // from the unindexed tail.
    m_indexedCount = size();
}

void DisplayList::truncate(int count)
{
    // Never cuts into the indexed part, whose positions the bins still hold.
    count = std::max(count, m_indexedCount);
    while (size() > count) {
        if (m_items.back().kind == ItemKind::Curve)
            m_curves.pop_back();
        m_items.pop_back();
    }
}

// Appends candidates only: whole bins are taken, so some items may lie outside the range, and
// itemsIn does the exact test.
void DisplayList::collect(const AxisIndex& index, double low, double high,
                          std::vector<int>& found) const
{
    low -= index.origin;
    high -= index.origin;
    // The range ends before the first item; binOf would clamp it to bin 0 and gather items for
    // nothing.
    if (high < 0)
        return;
    for (int level = 0; level < int(index.binStart.size()); ++level) {
        const auto& starts = index.binStart[std::size_t(level)];
        if (starts.size() < 2)
            continue;
        const std::size_t lastBin = starts.size() - 2;
        // One past the last bin when the range starts beyond it, so the loop does not run: with
        // bins 0 to 2 in use and a range from bin 9, first is 3 and last is 2.
        const std::size_t first = std::min(binOf(low, level), lastBin + 1);
        const std::size_t last = std::min(binOf(high, level), lastBin);
        const auto& items = index.items[std::size_t(level)];
        for (std::size_t bin = first; bin <= last; ++bin)
            for (std::uint32_t at = starts[bin]; at < starts[bin + 1]; ++at)
                found.push_back(int(items[at]));
    }
}

// The two axes, the pins and the items added after buildIndex are separate sets, so no item turns
// up twice.
std::vector<int> DisplayList::itemsIn(const QRectF& rect) const
{
    std::vector<int> candidates;
    collect(m_byY, rect.top(), rect.bottom(), candidates);
    collect(m_byX, rect.left(), rect.right(), candidates);
    candidates.insert(candidates.end(), m_pinned.begin(), m_pinned.end());
    for (int index = m_indexedCount; index < size(); ++index)
        candidates.push_back(index);

    // Hidden flags and bounds are read at query time, so an item can be shown or hidden, and a
    // pinned one moved, without a new index.
    std::erase_if(candidates, [&](int index) {
        const DisplayItem& item = (*this)[index];
        return item.hidden || !overlaps(bounds(item), rect);
    });
    // A position is also the drawing order, which the bins had mixed up.
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

int DisplayList::hitTargetAt(QPointF point) const
{
    const std::vector<int> under = itemsIn(QRectF(point, QSizeF(0, 0)));
    // Walks from the top down. Items without a tooltip do not block those beneath them, and curves
    // are passed over because their frame is only a container.
    for (auto it = under.rbegin(); it != under.rend(); ++it) {
        const DisplayItem& item = (*this)[*it];
        if (item.kind != ItemKind::Curve && item.isHitTarget() && item.frame.contains(point))
            return *it;
    }
    return -1;
}

std::size_t DisplayList::memoryBytes() const
{
    std::size_t bytes = m_items.capacity() * sizeof(DisplayItem)
                        + m_curves.capacity() * sizeof(CurvePoints);
    // Texts are shared between items that hold the same one (a column's tooltip): count each once,
    // with the header of its shared block.
    std::vector<std::pair<const void*, qsizetype>> texts;
    // Copies of a QString share one buffer, so equal data pointers mark the same text; sorting
    // brings them together for unique.
    for (const DisplayItem& item : m_items)
        for (const QString* text : {&item.text, &item.tooltip})
            if (!text->isEmpty())
                texts.emplace_back(text->constData(), text->capacity());
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    for (const auto& [data, capacity] : texts)
        bytes += 32 + std::size_t(capacity) * sizeof(QChar);
    for (const AxisIndex* axis : {&m_byY, &m_byX})
        for (int level = 0; level < int(axis->items.size()); ++level)
            bytes += (axis->items[std::size_t(level)].capacity()
                      + axis->binStart[std::size_t(level)].capacity())
                     * sizeof(std::uint32_t);
    return bytes;
}

} // namespace tarnel
