// The redraw pass: the header and the diagram of the current project as two display lists.
#pragma once

#include "diagram/DateMarkers.h"
#include "diagram/DisplayList.h"
#include "diagram/LinkGraph.h"
#include "diagram/TimelineGeometry.h"
#include "engine/Calendar.h"

#include <QSizeF>

#include <optional>
#include <vector>

namespace tarnel {

struct Project;
struct Row;

// The five check boxes over the diagram.
struct DiagramOptions {
    bool planningTasks = true;
    bool actualTasks = true;
    bool taskLink = true;
    bool actualTaskLink = true;
    bool keyRouteRows = true;
};

struct RedrawInput {
    const Project& project;
    std::vector<const Row*> shownRows;   // the table's shown rows, in its order
    Day today;
    int prevDays = 7;
    int nextDays = 7;
    int totalDays = 0;
    QSizeF diagramFrame{};               // the visible size of the diagram
    DiagramOptions options;
    ZoomLevel zoom = ZoomLevel::Day;
    double scale = 0;                    // points per day between two levels; 0: the level's own
    // Nothing but the view changed since the recycled pass: the links of the same rows are kept.
    bool sameLinks = false;
    // Paper runs the axis over the plan's own days instead of from the project start: then
    // prevDays, nextDays and totalDays are not read.
    std::optional<DayRange> axisDays{};
};

// What the day columns show: the days off with their memos, and the marked dates.
struct ColumnDays {
    DayMap holidayMap;
    DayMap dayOnMap;
    std::vector<DateMarker> markers;
};

// The items of the columns over the days [first, end) of the axis: the header's cells and labels
// of those columns and of the periods above them, and the day-off strips over the diagram where
// days are wide enough to show them. Built only for the days in view and a few around them, so
// that an axis of centuries costs what is shown.
struct ColumnLists {
    DisplayList header;
    DisplayList dayOffStrips;
    int first = 0;
    int end = 0;
};

// What one pass drew. The rows are the tree's: valid until the tree next changes shape.
struct DiagramLists {
    DisplayList stripes;                 // every other row's band, under the columns' strips
    DisplayList diagram;                 // selection band, marker lines, bars and link curves
    ColumnDays columnDays;
    ColumnLists columns;                 // the columns in view; see columnLists()
    Timeline timeline;
    int totalDays = 0;
    QSizeF documentSize;                 // of the diagram; the header is as wide
    // The table's shown rows, in its order. A row the schedule could not place (no planned dates)
    // keeps its band empty: no bars, name or links, while the rows around it are drawn.
    std::vector<const Row*> allShowingRows;
    // Per row of allShowingRows, none where no bar was drawn. Read through the functions below,
    // which also answer none for a row these lists were not built for.
    std::vector<std::optional<QRectF>> plannedBars;
    std::vector<std::optional<QRectF>> forecastBars;
    LinkGraph links;
    int selectedRowView = -1;            // the selection band's item
    // Items of the ordinary curves: planned ones, then forecast ones.
    int plannedCurvesBegin = 0;
    int forecastCurvesBegin = 0;
    int forecastCurvesEnd = 0;

    std::optional<QRectF> plannedBar(int shownRow) const { return barOf(plannedBars, shownRow); }
    std::optional<QRectF> forecastBar(int shownRow) const { return barOf(forecastBars, shownRow); }
    // The task of a shown row, or none outside the rows drawn.
    const Row* shownRow(int shownRow) const
    {
        return shownRow >= 0 && shownRow < int(allShowingRows.size())
                   ? allShowingRows[std::size_t(shownRow)]
                   : nullptr;
    }
    // Lets go of the rows, which the tree is about to free; the items stay until the next pass.
    void forgetRows();

private:
    static std::optional<QRectF> barOf(const std::vector<std::optional<QRectF>>& bars, int shownRow)
    {
        return shownRow >= 0 && shownRow < int(bars.size()) ? bars[std::size_t(shownRow)]
                                                            : std::nullopt;
    }
};

// `recycled`, the lists of an earlier pass, lends their storage to the new ones. No column is
// built yet: the caller builds those in view.
DiagramLists redrawPass(const RedrawInput& input, DiagramLists recycled = {});

// The columns over the days [first, end) of the pass's axis, clipped to it, whole columns at the
// ends. `recycled`, columns built before, lends its storage.
ColumnLists columnLists(const DiagramLists& lists, int first, int end, ColumnLists recycled = {});
// The days of the axis that reach into [left, right) of the document.
std::pair<int, int> daysBetween(const DiagramLists& lists, double left, double right);

// Moves the selection band to the table's selected row (-1 for none) and draws the selected
// task's links again, highlighted, over the others; only those curves are rebuilt.
void showSelection(DiagramLists& lists, int selectedTableRow, const Row* selected,
                   const DiagramOptions& options);
// Shows or hides the ordinary curves of each family as its check box says.
void showLinks(DiagramLists& lists, const DiagramOptions& options);

// Colours the canvases use over the lists.
QRgb mouseLineColour();
QRgb taskNameColour();

} // namespace tarnel
