// The redraw pass: axis, header, stripes, day-off strips, selection band, marker lines, bars and
// link curves, in drawing order.
#include "diagram/RedrawPass.h"

#include "diagram/DateMarkers.h"
#include "diagram/DiagramColours.h"
#include "engine/Project.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace tarnel {

namespace {

void addMarkerLines(DiagramLists& lists, const std::vector<DateMarker>& markers)
{
    const Timeline& timeline = lists.timeline;
    const double height = lists.documentSize.height() - weekdayRowStartY;
    // The outer loop goes by kind, so the lines are added in the order of markerLineOrder whatever
    // order the markers come in; where two fall together, the later kind is drawn over the
    // earlier.
    for (MarkerKind kind : markerLineOrder) {
        for (const DateMarker& marker : markers) {
            // Counted from the first day of the axis, not from the project's start. On an axis of
            // 30 days, markers at 0 to 29 get a line and others are skipped.
            const int day = int((marker.day - timeline.dayAt(0)).count());
            if (marker.kind != kind || day < 0 || day >= timeline.dayCount)
                continue;
            const MarkerLine line = markerLine(kind, timeline.dayWidth());
            const QRectF frame(timeline.x(marker.day, 0) + line.offset, weekdayRowStartY, 2, height);
            lists.diagram.add(DisplayItem::rect(frame, line.colour.rgba(), float(line.opacity)));
        }
    }
}

// A milestone's diamond at the start of what would be its bar; links meet its points.
QRectF milestoneFrame(const QRectF& bar)
{
    constexpr double size = 14;
    // Centred on the bar's left edge and half height: a bar starting at x = 100 with its middle at
    // y = 33 gives a square of 14 from (93, 26).
    return {bar.left() - size / 2, bar.center().y() - size / 2, size, size};
}

// A bar, or a milestone's diamond, that shows its row's tooltip. Gives the frame links meet.
QRectF addBar(DisplayList& list, const Row& row, int shownRow, const QRectF& frame, QRgb colour)
{
    DisplayItem bar = DisplayItem::rect(frame, colour, 1);
    if (isMilestone(row)) {
        bar.kind = ItemKind::Diamond;
        bar.frame = milestoneFrame(frame);
    }
    bar.tooltipRow = shownRow;
    list.add(bar);
    return bar.frame;
}

// The part of a planned bar that is done, from its start.
void addDonePart(DisplayList& list, const Row& row, int shownRow, const QRectF& bar, QRgb colour)
{
    // A task with subtasks shows its summary percentage, a leaf its own. The value that stands for
    // no percentage is ruled out before it can be used as a number below.
    const std::uint8_t percent = row.children.empty() ? row.percentComplete : row.summaryPercentComplete;
    if (percent == noPercentComplete || percent == 0 || isMilestone(row))
        return;
    // A bar 200 wide at 25 percent gets a part 50 wide. It shares the bar's place and must be
    // added after it to show on top.
    DisplayItem done = DisplayItem::rect(QRectF(bar.left(), bar.top(), bar.width() * percent / 100.0, bar.height()),
                                         doneShade(colour), 1);
    done.tooltipRow = shownRow;
    list.add(std::move(done));
}

// Only placed rows get bars: a row without planned dates keeps its band empty.
void addBars(DiagramLists& lists, const DiagramOptions& options)
{
    const int count = int(lists.allShowingRows.size());
    // One slot for each shown row, filled with none first, so that the index of a bar is the index
    // of its row even where rows before it have no bar.
    lists.plannedBars.assign(std::size_t(count), std::nullopt);
    lists.forecastBars.assign(std::size_t(count), std::nullopt);
    // Tested for the forecast bars, so that a row without planned dates gets none of them either,
    // whatever forecast dates it has.
    const auto isPlaced = [&lists](int i) {
        const Row& row = *lists.allShowingRows[std::size_t(i)];
        return row.planningRealStartDate && row.planningRealEndDate;
    };
    // Forecast bars are added before the planned ones, which are drawn over them where they
    // overlap. With the option off the loop does not run, the slots stay empty, and the forecast
    // links find no bars to join.
    for (int i = 0; i < count && options.actualTasks; ++i) {
        const Row& row = *lists.allShowingRows[std::size_t(i)];
        const auto frame = isPlaced(i) ? forecastBarFrame(row, i, lists.timeline) : std::nullopt;
        if (!frame)
            continue;
        QRgb colour = row.children.empty() ? forecastLeaf : forecastParent;
        // The key route recolours the forecast bar only; the planned bar keeps its leaf or parent
        // colour.
        if (options.keyRouteRows && row.isOnKeyRoute)
            colour = keyRouteRed;
        lists.forecastBars[std::size_t(i)] = addBar(lists.diagram, row, i, *frame, colour);
    }
    for (int i = 0; i < count && options.planningTasks; ++i) {
        const Row& row = *lists.allShowingRows[std::size_t(i)];
        const auto frame = plannedBarFrame(row, i, lists.timeline);
        if (!frame)
            continue;
        const QRgb colour = row.children.empty() ? plannedLeaf : plannedParent;
        lists.plannedBars[std::size_t(i)] = addBar(lists.diagram, row, i, *frame, colour);
        addDonePart(lists.diagram, row, i, *frame, colour);
    }
}

// A link is drawn only between two bars of this pass.
void addCurve(DisplayList& list, const std::vector<std::optional<QRectF>>& bars, const Link& link,
              QRgb colour)
{
    const auto barOf = [&bars](int row) {
        // A negative row turns into a huge number when cast, so this one comparison rules out rows
        // both before and after the list.
        return std::size_t(row) < bars.size() ? bars[std::size_t(row)] : std::nullopt;
    };
    const auto from = barOf(link.from);
    const auto to = barOf(link.to);
    if (!from || !to)
        return;
    const LinkCurve curve = linkCurve(*from, *to, link.type);
    DisplayItem item;
    item.frame = curve.container;
    item.colour = colour;
    list.addCurve(std::move(item), curve.points);
}

void addOrdinaryCurves(DiagramLists& lists)
{
    // addCurve adds nothing for a link that lacks a bar, so the number of curves is not the number
    // of links. The ranges are therefore taken from the list's size before and after each family,
    // and the two families must stay next to each other.
    lists.plannedCurvesBegin = lists.diagram.size();
    for (const Link& link : lists.links.links())
        addCurve(lists.diagram, lists.plannedBars, link, ordinaryLink);
    lists.forecastCurvesBegin = lists.diagram.size();
    for (const Link& link : lists.links.links())
        addCurve(lists.diagram, lists.forecastBars, link, ordinaryLink);
    lists.forecastCurvesEnd = lists.diagram.size();
}

} // namespace

DiagramLists redrawPass(const RedrawInput& input, DiagramLists recycled)
{
    const Project& project = input.project;
    DiagramLists lists;
    // Only the display lists are taken over and emptied at this point. The rows and links of
    // `recycled` stay in place, because they are compared and perhaps reused further down.
    lists.stripes = std::move(recycled.stripes);
    lists.stripes.clear();
    lists.diagram = std::move(recycled.diagram);
    lists.diagram.clear();
    lists.columns = std::move(recycled.columns);
    lists.columns.header.clear();
    lists.columns.dayOffStrips.clear();
    lists.columns.first = lists.columns.end = 0;
    const Day projStart = project.projStartDate.value_or(input.today);
    if (input.axisDays) {
        lists.totalDays = input.axisDays->days();
        // The second value is the number of days the axis starts before the project. An axis from
        // the 3rd for a project from the 10th gives 7; one that starts two days after the project
        // gives -2.
        lists.timeline = {projStart, int((projStart - input.axisDays->first).count()), lists.totalDays,
                          input.zoom, input.scale};
    } else {
        lists.totalDays = axisTotalDays(input.totalDays, input.diagramFrame.width(),
                                        dayWidthAt(input.zoom, input.scale), projStart, project.projEndDate);
        lists.timeline = {projStart, input.prevDays, lists.totalDays + input.prevDays + input.nextDays,
                          input.zoom, input.scale};
    }
    const int shownCount = int(input.shownRows.size());
    // The view shows the rows from the first band down: stripes and strips fill all of it.
    lists.documentSize = QSizeF(lists.timeline.width(),
                                std::max(rowTop(shownCount), rowTop(0) + input.diagramFrame.height()));

    // Two bars and a link or two per row.
    const auto perRow = std::size_t(shownCount);
    lists.stripes.reserve(perRow / 2 + 64, 0);
    lists.diagram.reserve(perRow * 4 + 64, perRow * 4);
    // Stripes go on below the last row until the document's height is filled, so a short plan in a
    // tall view is striped to the bottom. Steps of two from row 0 stripe the even rows.
    for (int r = 0; r < shownCount || rowTop(r) < lists.documentSize.height(); r += 2)
        lists.stripes.add(DisplayItem::rect(QRectF(0, rowTop(r), lists.timeline.width(), 22), lightGrey, 0.2f));
    lists.stripes.buildIndex();

    lists.columnDays = {project.holidayMap, project.dayOnMap,
                        dateMarkers(project, projStart, input.today)};

    // Added first, so that marker lines, bars and curves are drawn over it. It is hidden and its
    // row is arbitrary until showSelection moves it; its index is kept in selectedRowView for
    // that.
    DisplayItem band = DisplayItem::rect(QRectF(0, rowTop(100), lists.timeline.width(), 22), selectionBlue, 1);
    band.hidden = true;
    lists.selectedRowView = lists.diagram.add(std::move(band));
    lists.diagram.pin(lists.selectedRowView);

    addMarkerLines(lists, lists.columnDays.markers);

    // The rows are compared with the recycled ones below by address, in order. That cannot reveal
    // a link changed within the same rows, which is why the caller must also vouch for it with
    // sameLinks.
    lists.allShowingRows = input.shownRows;
    addBars(lists, input.options);
    // A pass that only draws the same rows again at another scale finds the same links.
    if (input.sameLinks && recycled.allShowingRows == lists.allShowingRows)
        lists.links = std::move(recycled.links);
    else
        lists.links = LinkGraph(lists.allShowingRows);
    // Needs both the bars and the link graph, as the curves join the frames that addBars stored.
    addOrdinaryCurves(lists);
    // The ordinary curves are built even when their option is off and are then hidden here, so
    // that a link check box can be switched by showLinks without a new pass.
    showLinks(lists, input.options);
    lists.diagram.buildIndex();
    return lists;
}

void showLinks(DiagramLists& lists, const DiagramOptions& options)
{
    // The planned curves end where the forecast ones begin, so the three marks set by
    // addOrdinaryCurves bound both ranges. Only the hidden flags change, not the items or their
    // order.
    for (int i = lists.plannedCurvesBegin; i < lists.forecastCurvesBegin; ++i)
        lists.diagram[i].hidden = !options.taskLink;
    for (int i = lists.forecastCurvesBegin; i < lists.forecastCurvesEnd; ++i)
        lists.diagram[i].hidden = !options.actualTaskLink;
}

void showSelection(DiagramLists& lists, int selectedTableRow, const Row* selected,
                   const DiagramOptions& options)
{
    DisplayItem& band = lists.diagram[lists.selectedRowView];
    // The band follows the table's row number alone, while the highlighted links below follow the
    // task itself.
    band.hidden = selectedTableRow < 0;
    if (selectedTableRow >= 0)
        band.frame.moveTop(rowTop(selectedTableRow));

    lists.diagram.truncate(0);
    const auto& rows = lists.allShowingRows;
    // The task is found by its address. With no task selected, or one that is not among the shown
    // rows, no link is highlighted.
    const auto found = std::find(rows.begin(), rows.end(), selected);
    if (!selected || found == rows.end())
        return;
    const int s = int(found - rows.begin());
    // into() and outOf() give indexes into links(), not links. Run once for each family switched
    // on, with that family's bars, so a link is highlighted only between bars that were drawn.
    const auto highlight = [&](const std::vector<std::optional<QRectF>>& bars) {
        for (int link : lists.links.into(s))
            addCurve(lists.diagram, bars, lists.links.links()[std::size_t(link)], incomingLink);
        for (int link : lists.links.outOf(s))
            addCurve(lists.diagram, bars, lists.links.links()[std::size_t(link)], outgoingLink);
    };
    if (options.taskLink)
        highlight(lists.plannedBars);
    if (options.actualTaskLink)
        highlight(lists.forecastBars);
}

void DiagramLists::forgetRows()
{
    // The bars and links are found by row index and mean nothing without the rows, so they go
    // together. plannedBar, forecastBar and shownRow then answer none for any row instead of
    // reaching a freed one.
    allShowingRows.clear();
    plannedBars.clear();
    forecastBars.clear();
    links = {};
}

QRgb mouseLineColour()
{
    return diagramRgb(0, 1, 0.5);
}

QRgb taskNameColour()
{
    return diagramRgb(0, 1, 0.5);
}

} // namespace tarnel
