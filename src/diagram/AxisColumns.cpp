// The columns of the time axis over a run of days: at the day level a cell and a number per day
// under the month labels, with day-off strips; at coarser levels a cell and a label per week,
// month or quarter under the month or year labels.
#include "diagram/DiagramTexts.h"
#include "diagram/RedrawPass.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace tarnel {

namespace {

const QRgb cyan = QColor::fromRgbF(0, 1, 1).rgba();
const QRgb white = QColor::fromRgbF(1, 1, 1).rgba();
constexpr double lowerRowHeight = taskRowStartY - weekdayRowStartY;
// Labels are as high as a row of the diagram, a little over the header row they stand in.
constexpr double labelHeight = 22;

// The first day of the year holding `day`, and of the next.
Day yearStart(Day day)
{
    return Day{std::chrono::year_month_day{day}.year() / std::chrono::January / 1};
}
Day nextYearStart(Day day)
{
    return Day{(std::chrono::year_month_day{day}.year() + std::chrono::years{1}) / std::chrono::January / 1};
}

// The run of days [first, end) on the axis, clipped to it.
QRectF span(const Timeline& timeline, Day first, Day end, double y, double height)
{
    const double left = std::max(0.0, timeline.x(first, 0));
    const double right = std::min(timeline.width(), timeline.x(end, 0));
    return QRectF(left, y, right - left, height);
}

QString markerCaptions(const ColumnDays& days, Day first, Day end)
{
    QString captions;
    for (const DateMarker& marker : days.markers)
        if (marker.day >= first && marker.day < end)
            captions += markerCaption(marker.kind);
    return captions;
}

// A cell and a number per day, and the day-off strips over the diagram.
void addDays(ColumnLists& columns, const Timeline& timeline, const ColumnDays& days,
             double stripHeight)
{
    const WorkCalendar calendar(days.holidayMap, days.dayOnMap);
    for (int index = columns.first; index < columns.end; ++index) {
        const Day day = timeline.dayAt(index);
        const QString base = DiagramTexts::dayTooltip(day, days.holidayMap, days.dayOnMap, calendar);
        const QString withMarkers = base + markerCaptions(days, day, nextDay(day));
        const bool dayOff = calendar.isDayOff(day);
        const QRectF cell = span(timeline, day, nextDay(day), weekdayRowStartY, lowerRowHeight);
        if (dayOff)
            columns.dayOffStrips.add(DisplayItem::rect(QRectF(cell.x(), weekdayRowStartY, cell.width(),
                                                              stripHeight),
                                                       cyan, 0.2f, withMarkers));
        columns.header.add(DisplayItem::rect(cell, dayOff ? cyan : white, dayOff ? 0.2f : 0.f,
                                             withMarkers));
        DisplayItem label = DisplayItem::label(QRectF(cell.x(), weekdayRowStartY, cell.width(), labelHeight),
                                               DiagramTexts::dayNumber(day), false);
        label.tooltip = base;
        columns.header.add(std::move(label));
    }
}

// A cell and a label per week, month or quarter. Days are narrower than 4 points there: strips of
// days off would be a haze, so there are none.
void addPeriods(ColumnLists& columns, const Timeline& timeline, const ColumnDays& days)
{
    const Day end = timeline.dayAt(columns.end);
    for (Day first = periodStart(timeline.level, timeline.dayAt(columns.first)); first < end;) {
        const Day next = nextPeriodStart(timeline.level, first);
        const QRectF cell = span(timeline, first, next, weekdayRowStartY, lowerRowHeight);
        const QString tooltip = DiagramTexts::periodTooltip(timeline.level, first, next);
        columns.header.add(DisplayItem::rect(cell, white, 0, tooltip + markerCaptions(days, first, next)));
        const QString text = timeline.level == ZoomLevel::Week    ? DiagramTexts::weekNumber(first)
                             : timeline.level == ZoomLevel::Month ? DiagramTexts::monthNumber(first)
                                                                  : DiagramTexts::quarterLabel(first);
        DisplayItem label = DisplayItem::label(QRectF(cell.x(), weekdayRowStartY, cell.width(), labelHeight),
                                               text, true);
        label.tooltip = tooltip;
        columns.header.add(std::move(label));
        first = next;
    }
}

// The labels over the columns: months over days and weeks, years over months and quarters. Each
// spans all of its days on the axis, wherever the run starts and ends.
void addUpperLabels(ColumnLists& columns, const Timeline& timeline)
{
    const bool months = timeline.level == ZoomLevel::Day || timeline.level == ZoomLevel::Week;
    const Day end = timeline.dayAt(columns.end);
    for (Day first = months ? periodStart(ZoomLevel::Month, timeline.dayAt(columns.first))
                            : yearStart(timeline.dayAt(columns.first));
         first < end;) {
        const Day next = months ? nextPeriodStart(ZoomLevel::Month, first) : nextYearStart(first);
        const QString text = months ? DiagramTexts::monthLabel(first) : DiagramTexts::yearLabel(first);
        DisplayItem label = DisplayItem::label(span(timeline, first, next, monthRowStartY, labelHeight),
                                               text, true);
        label.tooltip = text;
        columns.header.add(std::move(label));
        first = next;
    }
}

} // namespace

ColumnLists columnLists(const DiagramLists& lists, int first, int end, ColumnLists recycled)
{
    const Timeline& timeline = lists.timeline;
    ColumnLists columns = std::move(recycled);
    columns.header.clear();
    columns.dayOffStrips.clear();
    columns.first = std::clamp(first, 0, timeline.dayCount);
    columns.end = std::clamp(end, columns.first, timeline.dayCount);
    if (columns.first < columns.end) {
        if (timeline.level == ZoomLevel::Day)
            addDays(columns, timeline, lists.columnDays, lists.documentSize.height() - weekdayRowStartY);
        else
            addPeriods(columns, timeline, lists.columnDays);
        addUpperLabels(columns, timeline);
    }
    columns.header.buildIndex();
    columns.dayOffStrips.buildIndex();
    return columns;
}

std::pair<int, int> daysBetween(const DiagramLists& lists, double left, double right)
{
    const Timeline& timeline = lists.timeline;
    const auto day = [&timeline](double x) {
        return std::clamp(timeline.dayIndexAt(x), 0, timeline.dayCount);
    };
    return {day(left), std::min(timeline.dayCount, day(right) + 1)};
}

} // namespace tarnel
