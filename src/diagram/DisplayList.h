// What a redraw draws, as plain items in drawing order, indexed so that the items over any
// rectangle are found without walking the whole list.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tarnel {

enum class ItemKind : std::uint8_t { Rect, Label, Curve, Diamond };

// One thing drawn: a filled rectangle, a bordered text label, a stroked cubic curve or a filled
// diamond (a milestone) touching the middle of each side of its frame.
struct DisplayItem {
    ItemKind kind = ItemKind::Rect;
    bool hidden = false;
    bool border = false;
    bool centred = false;       // label text centred, else at the left
    QRectF frame;               // a curve's container
    QRgb colour = 0;            // with its alpha; a label's text takes the palette's colour
    float opacity = 1;
    QString text;
    QString tooltip;
    int tooltipRow = -1;        // a bar's: the shown row whose tooltip the owner of the list builds
    int curve = -1;             // a curve's: its four points in the list

    bool isHitTarget() const { return !tooltip.isEmpty() || tooltipRow >= 0; }

    static DisplayItem rect(const QRectF& frame, QRgb colour, float opacity, QString tooltip = {})
    {
        DisplayItem item;
        item.frame = frame;
        item.colour = colour;
        item.opacity = opacity;
        item.tooltip = std::move(tooltip);
        return item;
    }
    // Bordered text, centred or at the left.
    static DisplayItem label(const QRectF& frame, QString text, bool centred)
    {
        DisplayItem item;
        item.kind = ItemKind::Label;
        item.frame = frame;
        item.border = true;
        item.centred = centred;
        item.text = std::move(text);
        return item;
    }
};

using CurvePoints = std::array<QPointF, 4>;

class DisplayList {
public:
    // Returns the item's position in the list.
    int add(DisplayItem item);
    int addCurve(DisplayItem item, const CurvePoints& points);
    void reserve(std::size_t items, std::size_t curves);
    // Empties the list and its index, keeping their storage for the next pass: a large plan's
    // items would otherwise come from fresh memory, page by page, on every redraw.
    void clear();

    int size() const { return int(m_items.size()); }
    const DisplayItem& operator[](int index) const { return m_items[std::size_t(index)]; }
    DisplayItem& operator[](int index) { return m_items[std::size_t(index)]; }
    const CurvePoints& curvePoints(const DisplayItem& item) const
    {
        return m_curves[std::size_t(item.curve)];
    }
    // The area an item may paint: a curve can swing outside its container.
    QRectF bounds(const DisplayItem& item) const;

    // Keeps this item out of the index, so that it may move.
    void pin(int index);
    // Indexes every item added so far; items added later are checked one by one.
    void buildIndex();
    // Drops the items added after the index was built.
    void truncate(int count);

    // The shown items that reach into the rectangle, in drawing order.
    std::vector<int> itemsIn(const QRectF& rect) const;
    // The topmost shown item under the point that has a tooltip, or -1.
    int hitTargetAt(QPointF point) const;

    // Bytes held by the items, their texts, curves and the index.
    std::size_t memoryBytes() const;

private:
    // Each item sits in one bin of one level along one axis: y for items within a few rows, else
    // the axis where it is narrower. A level's bins are eight times wider than the level's below,
    // so a query looks at few bins per level.
    struct AxisIndex {
        double origin = 0;   // where the first bins start: items far out cost no empty bins
        std::vector<std::vector<std::uint32_t>> binStart;    // per level, bins + 1 offsets
        std::vector<std::vector<std::uint32_t>> items;       // per level, items ordered by bin
    };

    std::vector<DisplayItem> m_items;
    std::vector<CurvePoints> m_curves;
    std::vector<int> m_pinned;
    int m_indexedCount = 0;
    AxisIndex m_byY;
    AxisIndex m_byX;

    void collect(const AxisIndex& index, double low, double high, std::vector<int>& found) const;
};

} // namespace tarnel
