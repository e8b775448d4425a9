// Geometry of the diagram as pure functions, so every position can be checked without painting.
#include "diagram/TimelineGeometry.h"

#include "engine/Row.h"

#include <algorithm>
#include <cmath>

namespace tarnel {

int axisTotalDays(int totalDays, double documentWidth, Day projStart, std::optional<Day> projEndDate)
{
    if (totalDays == 0)
        totalDays = int(std::ceil(documentWidth / dayColWidth - 0.001));
    if (projEndDate)
        totalDays = std::max(totalDays, int((*projEndDate - projStart).count()));
    return totalDays;
}

int rowAt(double y)
{
    return int(std::trunc((y - taskRowStartY) / taskRowHeightForDiagram));
}

std::optional<QRectF> plannedBarFrame(const Row& row, int shownRow, const Timeline& timeline)
{
    if (!row.planningRealStartDate || !row.planningRealEndDate)
        return std::nullopt;
    return QRectF(timeline.x(*row.planningRealStartDate, row.planningRealStartTime),
                  rowTop(shownRow) + 5, row.calendarDays * dayColWidth, barHeight);
}

std::optional<QRectF> forecastBarFrame(const Row& row, int shownRow, const Timeline& timeline)
{
    if (!row.predictStartDate || !row.predictEndDate)
        return std::nullopt;
    return QRectF(timeline.x(*row.predictStartDate, row.predictStartTime), rowTop(shownRow) + 10,
                  std::max(0.0, row.predictCalendarDays) * dayColWidth, barHeight);
}

LinkCurve linkCurve(const QRectF& predecessorBar, const QRectF& successorBar)
{
    // Ends sit 5 points inside the bars, or 2 inside a bar too short for that.
    const double x1 = predecessorBar.right() - (predecessorBar.width() > 10 ? 5 : 2);
    const double y1 = predecessorBar.center().y();
    const double x2 = successorBar.left() + (successorBar.width() > 10 ? 5 : 2);
    const double y2 = successorBar.center().y();

    const double dx = x2 - x1;
    const double width = dx >= 0 ? std::max(50.0, dx) : 100 - dx;
    const double left = (x1 + x2) / 2 - width / 2;
    const QRectF container(left, std::min(y1, y2), width, std::abs(y2 - y1));

    if (x2 - left > x1 - left) {
        // Forward: leave and enter horizontally.
        return {container,
                {QPointF(x1, y1), QPointF(left + std::min(66.0, width), y1),
                 QPointF(left + std::max(width - 66, 0.0), y2), QPointF(x2, y2)}};
    }
    // Backward: swing out to the container's right edge and back in from its left edge.
    const double s = y2 > y1 ? 1 : -1;
    return {container,
            {QPointF(x1, y1), QPointF(left + width, y1 + 20 * s), QPointF(left, y2 - 20 * s),
             QPointF(x2, y2)}};
}

} // namespace tarnel
