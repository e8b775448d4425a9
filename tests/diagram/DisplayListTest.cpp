// The display list's index finds exactly the items a walk over the whole list would.
#include "diagram/DisplayList.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnel {
namespace {

// Checks the display list's indexed lookups against a plain scan of the same list. The tests fill
// a list from the small items made here, build its index, then compare itemsIn with what walk
// finds, or ask hitTargetAt for the item under a point. Indices returned by add are kept, since
// they name an item in later changes and stand for its place in the drawing order.
DisplayItem rect(QRectF frame, QString tooltip = {})
{
    DisplayItem item;
    item.frame = frame;
    item.tooltip = std::move(tooltip);
    return item;
}

// Stripes across the whole width, strips down the whole height, bars, and curves of every length.
DisplayList mixedList()
{
    DisplayList list;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 40000);
    std::uniform_real_distribution<double> length(0, 3000);
    for (int row = 0; row < 500; row += 2)
        list.add(rect(QRectF(0, 88 + row * 22, 40000, 22)));
    for (int column = 0; column < 1800; column += 7)
        list.add(rect(QRectF(column * 22, 68, 22, 11088)));
    for (int i = 0; i < 2000; ++i)
        list.add(rect(QRectF(at(random), at(random) / 4, length(random), 12), QStringLiteral("bar")));
    for (int i = 0; i < 500; ++i) {
        const QPointF from(at(random), at(random) / 4);
        // The end may lie up to 1500 left of the start, hence normalized() below. In that case the
        // control points, 66 beyond either end, reach outside the frame.
        const QPointF to(from.x() + length(random) - 1500, from.y() + length(random) * 3);
        list.addCurve(rect(QRectF(from, to).normalized()),
                      {from, QPointF(from.x() + 66, from.y()), QPointF(to.x() - 66, to.y()), to});
    }
    return list;
}

std::vector<int> walk(const DisplayList& list, const QRectF& area)
{
    std::vector<int> found;
    for (int i = 0; i < list.size(); ++i) {
        // Uses bounds, not the frame, and closed comparisons, so touching edges count. An area of
        // no height still finds items, where QRectF::intersects would reject it as empty.
        const QRectF b = list.bounds(list[i]);
        if (!list[i].hidden && b.left() <= area.right() && b.right() >= area.left()
            && b.top() <= area.bottom() && b.bottom() >= area.top())
            found.push_back(i);
    }
    return found;
}

TEST(DisplayListTest, FindsTheSameItemsInDrawingOrderAsAWalk)
{
    DisplayList list = mixedList();
    list.buildIndex();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(-100, 42000);
    for (int i = 0; i < 200; ++i) {
        const QRectF area(at(random), at(random) / 4, 1400, i % 2 ? 900 : 0);
        SCOPED_TRACE(i);
        ASSERT_EQ(list.itemsIn(area), walk(list, area));
    }
}

TEST(DisplayListTest, FindsMovedPinnedItemsAndItemsAddedAfterIndexing)
{
    DisplayList list = mixedList();
    const int band = list.add(rect(QRectF(0, 88, 40000, 22)));
    // Pinned before indexing, as its frame moves afterwards without the index being built again.
    list.pin(band);
    list.buildIndex();
    list[band].frame.moveTop(88 + 22 * 300);
    const int late = list.add(rect(QRectF(30000, 7000, 5, 5)));
    const QRectF area(29000, 88 + 22 * 300, 1400, 900);
    const std::vector<int> found = list.itemsIn(area);
    EXPECT_EQ(found, walk(list, area));
    EXPECT_NE(std::find(found.begin(), found.end(), band), found.end());
    EXPECT_EQ(found.back(), late);

    // With 0, the list falls back to the items it held when indexed; their count equals the index
    // late had.
    list.truncate(0);
    EXPECT_EQ(list.size(), late);
    list[band].hidden = true;
    EXPECT_EQ(list.itemsIn(area), walk(list, area));
}

TEST(DisplayListTest, HitsTheTopmostItemWithATooltip)
{
    DisplayList list;
    const int below = list.add(rect(QRectF(0, 0, 100, 100), QStringLiteral("below")));
    const int above = list.add(rect(QRectF(50, 50, 100, 100), QStringLiteral("above")));
    list.add(rect(QRectF(0, 0, 200, 200)));   // no tooltip: passed through
    list.buildIndex();
    EXPECT_EQ(list.hitTargetAt(QPointF(10, 10)), below);
    EXPECT_EQ(list.hitTargetAt(QPointF(60, 60)), above);
    // The item without a tooltip covers this point alone; above ends at 150.
    EXPECT_EQ(list.hitTargetAt(QPointF(180, 180)), -1);
    list[above].hidden = true;
    EXPECT_EQ(list.hitTargetAt(QPointF(60, 60)), below);
}

} // namespace
} // namespace tarnel
