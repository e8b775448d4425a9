// The redraw pass: the header and the diagram of the current project as two display lists.
#pragma once

#include "diagram/DisplayList.h"
#include "diagram/LinkGraph.h"
#include "diagram/TimelineGeometry.h"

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
    QSizeF diagramFrame;                 // the visible size of the diagram
    DiagramOptions options;
};

// What one pass drew. The rows are the tree's: valid until the tree next changes shape.
struct DiagramLists {
    DisplayList header;
    DisplayList diagram;
    Timeline timeline;
    int totalDays = 0;
    QSizeF documentSize;                 // of the diagram; the header is as wide
    // The rows with bars, in table order: all shown rows, or those before the first one that has
    // no planned dates, in which case no bars, names or links are drawn.
    std::vector<const Row*> allShowingRows;
    bool barsDrawn = false;
    std::vector<std::optional<QRectF>> plannedBars;     // per row of allShowingRows
    std::vector<std::optional<QRectF>> forecastBars;
    LinkGraph links;
    int selectedRowView = -1;            // the selection band's item
    // Items of the ordinary curves: planned ones, then forecast ones.
    int plannedCurvesBegin = 0;
    int forecastCurvesBegin = 0;
    int forecastCurvesEnd = 0;
};

// `recycled`, the lists of an earlier pass, lends their storage to the new ones.
DiagramLists redrawPass(const RedrawInput& input, DiagramLists recycled = {});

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
