// Items and task names, painted with QPainter.
#include "diagram/DiagramPainter.h"

#include "engine/Row.h"
#include "platform/ShownText.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace tarnel {

namespace {

void paintItem(QPainter& painter, const DisplayList& list, const DisplayItem& item,
               const QPalette& palette)
{
    switch (item.kind) {
    case ItemKind::Rect:
        if (item.opacity > 0) {
            painter.setOpacity(item.opacity);
            painter.fillRect(item.frame, QColor::fromRgba(item.colour));
            painter.setOpacity(1);
        }
        break;
    case ItemKind::Label:
        if (item.border) {
            painter.setPen(palette.color(QPalette::Mid));
            painter.drawRect(item.frame.adjusted(0, 0, -1, -1));
        }
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(item.frame.adjusted(2, 0, -1, 0),
                         Qt::AlignVCenter | (item.centred ? Qt::AlignHCenter : Qt::AlignLeft),
                         item.text);
        break;
    case ItemKind::Diamond: {
        const QRectF& f = item.frame;
        const QPointF corners[] = {{f.center().x(), f.top()}, {f.right(), f.center().y()},
                                   {f.center().x(), f.bottom()}, {f.left(), f.center().y()}};
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setOpacity(item.opacity);
        painter.setPen(QColor(0, 0, 0, 120));
        painter.setBrush(QColor::fromRgba(item.colour));
        painter.drawPolygon(corners, 4);
        painter.setBrush(Qt::NoBrush);
        painter.setOpacity(1);
        painter.setRenderHint(QPainter::Antialiasing, false);
        break;
    }
    case ItemKind::Curve: {
        const CurvePoints& points = list.curvePoints(item);
        QPainterPath path(points[0]);
        path.cubicTo(points[1], points[2], points[3]);
        // Two hairlines side by side make the 2-point line: a hairline takes the painter's fast
        // antialiased path, a wide stroke a slow one, three times slower over a view full of
        // links. They lie apart across the curves' usual run, from a bar down to a later row.
        QPen hairline(QColor::fromRgba(item.colour), 1);
        hairline.setCosmetic(true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.strokePath(path.translated(0.5, -0.5), hairline);
        painter.strokePath(path.translated(-0.5, 0.5), hairline);
        painter.setRenderHint(QPainter::Antialiasing, false);
        break;
    }
    }
}

} // namespace

void paintItems(QPainter& painter, const DisplayList& list, const QRectF& area,
                const QPalette& palette)
{
    for (int index : list.itemsIn(area))
        paintItem(painter, list, list[index], palette);
}

void paintTaskNames(QPainter& painter, const DiagramLists& lists, const QRectF& visible,
                    const QRectF& area)
{
    const auto& rows = lists.allShowingRows;
    if (rows.empty())
        return;
    const QFontMetricsF metrics = QFontMetricsF(painter.fontMetrics());
    const int first = std::max(0, rowAt(area.top()));
    const int last = std::min(int(rows.size()) - 1, rowAt(area.bottom()));
    for (int i = first; i <= last; ++i) {
        const auto bar = lists.forecastBar(i);
        if (!bar)
            continue;
        const QString name = shownText(rows[std::size_t(i)]->task);
        const double width = metrics.horizontalAdvance(name) + 4;
        const QRectF place(visible.right() - width, bar->center().y() - metrics.height() / 2.0,
                           width, metrics.height());
        // A mouse line's strip, say, seldom reaches the names at the right edge.
        if (!place.adjusted(-1, -1, 1, 1).intersects(area))
            continue;
        // A dark glow keeps the green name readable over bars and stripes alike.
        painter.setPen(QColor(0, 0, 0, 160));
        for (const QPointF shift : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            painter.drawText(place.translated(shift), Qt::AlignCenter, name);
        painter.setPen(QColor::fromRgba(taskNameColour()));
        painter.drawText(place, Qt::AlignCenter, name);
    }
}

} // namespace tarnel
