// Where things stand in the diagram: days to x, shown rows to y, bar frames and link curves.
#pragma once

#include "engine/DayString.h"
#include "engine/PredecessorLinks.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>
#include <utility>

namespace tarnel {

struct Row;

// Points of the diagram's document: one band per shown table row, and columns of about 22 points
// along the time axis: a day's, a week's, a month's or a quarter's, as far as it is zoomed out.
inline constexpr double dayColWidth = 22;
inline constexpr double taskRowHeightForDiagram = 22;
inline constexpr double monthRowStartY = 48;
inline constexpr double weekdayRowStartY = 68;
inline constexpr double taskRowStartY = 88;
inline constexpr double barHeight = 12;

// What a column of the time axis stands for, from the finest to the coarsest.
enum class ZoomLevel { Day, Week, Month, Quarter };
inline constexpr ZoomLevel finestZoom = ZoomLevel::Day;
inline constexpr ZoomLevel coarsestZoom = ZoomLevel::Quarter;

// Points per day: a day column is 22 points wide, and so is a week's, an average month's and an
// average quarter's.
double dayWidthAt(ZoomLevel level);
// The same where a scale between two levels may stand in for the level's own: 0 means none.
inline double dayWidthAt(ZoomLevel level, double scale)
{
    return scale > 0 ? scale : dayWidthAt(level);
}
// The labels a scale of `dayWidth` points a day shows: the finest level whose columns are at least
// as wide as at that level's own scale.
ZoomLevel labelLevelAt(double dayWidth);

// The days [first, end).
struct DayRange {
    Day first;
    Day end;

    int days() const { return int((end - first).count()); }
};

// The time axis of one redraw: the project start is day prevDays of the axis (negative on paper,
// whose axis may start after it). Days step by the calendar, never by a fixed number of seconds,
// so a daylight-saving change cannot repeat a date.
struct Timeline {
    Day projStart;
    int prevDays = 0;
    int dayCount = 0;
    ZoomLevel level = ZoomLevel::Day;
    // Points per day where the scale lies between two levels (a plan fitted to the view); 0 where
    // it is the level's own.
    double scale = 0;

    double dayWidth() const { return dayWidthAt(level, scale); }
    // The day of the axis counted from 0.
    Day dayAt(int index) const { return projStart + std::chrono::days{index - prevDays}; }
    // The day of the axis under x, possibly outside the axis.
    int dayIndexAt(double x) const;
    // A day with its fraction (0 = its start, 1 = its end).
    double x(Day day, double fraction) const
    {
        return (prevDays + fraction + double((day - projStart).count())) * dayWidth();
    }
    double width() const { return dayCount * dayWidth(); }
};

// The axis length after a pass, in days: set from the document width while it is 0, then only
// grown to reach the planned project end.
int axisTotalDays(int totalDays, double documentWidth, double dayWidth, Day projStart,
                  std::optional<Day> projEndDate);

// The periods a column stands for at a level: the first day of the one holding `day`, and the
// first day of the next. Weeks start on Monday, as ISO weeks do; quarters in January, April, July
// and October.
Day periodStart(ZoomLevel level, Day day);
Day nextPeriodStart(ZoomLevel level, Day day);
// The ISO 8601 week number of the week holding the day (1 to 53), and the year it counts in.
std::pair<int, int> isoWeek(Day day);

inline double rowTop(int shownRow)
{
    return taskRowStartY + shownRow * taskRowHeightForDiagram;
}
// The shown row whose band holds y, counted as the integer part (toward zero), so the 22 points
// above the first band also name it; negative when above those.
int rowAt(double y);

// The planned bar (5 points into the band) and the forecast bar (10 points in) of the shown row;
// none when the row lacks the dates.
std::optional<QRectF> plannedBarFrame(const Row& row, int shownRow, const Timeline& timeline);
std::optional<QRectF> forecastBarFrame(const Row& row, int shownRow, const Timeline& timeline);

// A link from the end of one bar to the start of the next: its container and the four points of
// its cubic curve, in document coordinates.
struct LinkCurve {
    QRectF container;
    std::array<QPointF, 4> points;
};
// A link of another type leaves the predecessor's start instead of its end (start-to-start,
// start-to-finish) and enters the successor's end instead of its start (finish-to-finish,
// start-to-finish).
LinkCurve linkCurve(const QRectF& predecessorBar, const QRectF& successorBar,
                    LinkType type = LinkType::FinishToStart);

} // namespace tarnel
