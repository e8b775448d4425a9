// Where things stand in the diagram: days to x, shown rows to y, bar frames and link curves.
#pragma once

#include "engine/DayString.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

namespace tarnel {

struct Row;

// Points of the diagram's document: one column per calendar day, one band per shown table row.
inline constexpr double dayColWidth = 22;
inline constexpr double taskRowHeightForDiagram = 22;
inline constexpr double monthRowStartY = 48;
inline constexpr double weekdayRowStartY = 68;
inline constexpr double taskRowStartY = 88;
inline constexpr double barHeight = 12;

// The time axis of one redraw: the project start sits in column prevDays. Columns step by calendar
// days, never by a fixed number of seconds, so a daylight-saving change cannot repeat a date.
struct Timeline {
    Day projStart;
    int prevDays = 0;
    int columnCount = 0;

    Day dayOfColumn(int column) const { return projStart + std::chrono::days{column - prevDays}; }
    // A day with its fraction (0 = its start, 1 = its end).
    double x(Day day, double fraction) const
    {
        return (prevDays + fraction + double((day - projStart).count())) * dayColWidth;
    }
    double width() const { return columnCount * dayColWidth; }
};

// The axis length after a pass: set once from the document width, then only grown to reach the
// planned project end.
int axisTotalDays(int totalDays, double documentWidth, Day projStart, std::optional<Day> projEndDate);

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
LinkCurve linkCurve(const QRectF& predecessorBar, const QRectF& successorBar);

} // namespace tarnel
