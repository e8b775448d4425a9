// Geometry of the diagram as pure functions, so every position can be checked without painting.
#include "diagram/TimelineGeometry.h"

#include "engine/Row.h"

#include <algorithm>
#include <cmath>

namespace tarnel {

double dayWidthAt(ZoomLevel level)
{
    // The mean Gregorian year: months and quarters of every length share one scale.
    constexpr double year = 365.2425;
    switch (level) {
    case ZoomLevel::Day:
        return dayColWidth;
    case ZoomLevel::Week:
        return dayColWidth / 7;
    case ZoomLevel::Month:
        return dayColWidth * 12 / year;
    case ZoomLevel::Quarter:
        return dayColWidth * 4 / year;
    }
    return dayColWidth;
}

ZoomLevel labelLevelAt(double dayWidth)
{
    for (const ZoomLevel level : {ZoomLevel::Day, ZoomLevel::Week, ZoomLevel::Month})
        if (dayWidth >= dayWidthAt(level) - 1e-9)
            return level;
    return ZoomLevel::Quarter;
}

int Timeline::dayIndexAt(double at) const
{
    return int(std::floor(at / dayWidth()));
}

int axisTotalDays(int totalDays, double documentWidth, double dayWidth, Day projStart,
                  std::optional<Day> projEndDate)
{
    if (totalDays == 0)
        totalDays = int(std::ceil(documentWidth / dayWidth - 0.001));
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
    const double left = timeline.x(*row.planningRealStartDate, row.planningRealStartTime);
    // A summary task that starts before its subtasks holds their span in its calendar days, not
    // its own: its bar reaches to its end, over the subtasks it covers.
    const double width = row.children.empty()
                             ? row.calendarDays * timeline.dayWidth()
                             : std::max(row.calendarDays * timeline.dayWidth(),
                                        timeline.x(*row.planningRealEndDate, row.planningRealEndTime) - left);
    return QRectF(left, rowTop(shownRow) + 5, width, barHeight);
}

std::optional<QRectF> forecastBarFrame(const Row& row, int shownRow, const Timeline& timeline)
{
    if (!row.predictStartDate || !row.predictEndDate)
        return std::nullopt;
    return QRectF(timeline.x(*row.predictStartDate, row.predictStartTime), rowTop(shownRow) + 10,
                  std::max(0.0, row.predictCalendarDays) * timeline.dayWidth(), barHeight);
}

Day periodStart(ZoomLevel level, Day day)
{
    using namespace std::chrono;
    const year_month_day date{day};
    switch (level) {
    case ZoomLevel::Day:
        return day;
    case ZoomLevel::Week:
        return day - days{weekday{day}.iso_encoding() - 1};
    case ZoomLevel::Month:
        return Day{date.year() / date.month() / 1};
    case ZoomLevel::Quarter:
        return Day{date.year() / month{(unsigned(date.month()) - 1) / 3 * 3 + 1} / 1};
    }
    return day;
}

Day nextPeriodStart(ZoomLevel level, Day day)
{
    using namespace std::chrono;
    const Day start = periodStart(level, day);
    const year_month_day first{start};
    switch (level) {
    case ZoomLevel::Day:
        return start + days{1};
    case ZoomLevel::Week:
        return start + days{7};
    case ZoomLevel::Month:
        return Day{(first.year() / first.month() + months{1}) / 1};
    case ZoomLevel::Quarter:
        return Day{(first.year() / first.month() + months{3}) / 1};
    }
    return start + days{1};
}

std::pair<int, int> isoWeek(Day day)
{
    using namespace std::chrono;
    // The week counts in the year of its Thursday.
    const Day thursday = periodStart(ZoomLevel::Week, day) + days{3};
    const year thursdayYear = year_month_day{thursday}.year();
    const auto dayOfYear = (thursday - Day{thursdayYear / January / 1}).count();
    return {int(dayOfYear / 7 + 1), int(thursdayYear)};
}

LinkCurve linkCurve(const QRectF& predecessorBar, const QRectF& successorBar, LinkType type)
{
    // Ends sit 5 points inside the bars, or 2 inside a bar too short for that.
    const auto inset = [](const QRectF& bar) { return bar.width() > 10 ? 5 : 2; };
    const bool fromStart = type == LinkType::StartToStart || type == LinkType::StartToFinish;
    const bool toFinish = type == LinkType::FinishToFinish || type == LinkType::StartToFinish;
    const double x1 = fromStart ? predecessorBar.left() + inset(predecessorBar)
                                : predecessorBar.right() - inset(predecessorBar);
    const double y1 = predecessorBar.center().y();
    const double x2 = toFinish ? successorBar.right() - inset(successorBar)
                               : successorBar.left() + inset(successorBar);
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
