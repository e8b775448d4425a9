// The redraw pass: axis, header, stripes, day-off strips, selection band, marker lines, bars and
// link curves, in drawing order.
#include "diagram/RedrawPass.h"

#include "diagram/DateMarkers.h"
#include "diagram/DiagramTexts.h"
#include "engine/Project.h"

#include <QColor>

#include <algorithm>

namespace tarnel {

namespace {

QRgb rgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a)).rgba();
}

const QRgb lightGrey = rgb(2 / 3.0, 2 / 3.0, 2 / 3.0);
const QRgb cyan = rgb(0, 1, 1);
const QRgb selectionBlue = rgb(0, 87 / 255.0, 208 / 255.0);
const QRgb plannedParent = rgb(0.5, 0.5, 1);
const QRgb plannedLeaf = rgb(0, 1, 0.5);
const QRgb forecastParent = rgb(190 / 255.0, 127 / 255.0, 1);
const QRgb forecastLeaf = rgb(1, 192 / 255.0, 100 / 255.0);
const QRgb keyRouteRed = rgb(1, 0, 0);
const QRgb ordinaryLink = rgb(0, 1, 208 / 255.0, 0.5);
const QRgb incomingLink = rgb(1, 122 / 255.0, 178 / 255.0, 0.9);
const QRgb outgoingLink = rgb(1, 0, 0, 0.9);

constexpr double headerHeight = taskRowStartY;

DisplayItem rect(const QRectF& frame, QRgb colour, float opacity, QString tooltip = {})
{
    DisplayItem item;
    item.frame = frame;
    item.colour = colour;
    item.opacity = opacity;
    item.tooltip = std::move(tooltip);
    return item;
}

DisplayItem label(const QRectF& frame, QString text, bool centred)
{
    DisplayItem item;
    item.kind = ItemKind::Label;
    item.frame = frame;
    item.border = true;
    item.centred = centred;
    item.text = std::move(text);
    return item;
}

void addMonthLabel(DisplayList& header, Day lastDayOfMonth, int firstColumn, int endColumn)
{
    DisplayItem month = label(QRectF(firstColumn * dayColWidth, monthRowStartY,
                                     (endColumn - firstColumn) * dayColWidth, 22),
                              DiagramTexts::monthLabel(lastDayOfMonth), true);
    month.tooltip = month.text;
    header.add(std::move(month));
}

// Day labels, month labels and day-off strips, column by column.
void addColumns(DiagramLists& lists, const Project& project,
                const std::vector<DateMarker>& markers)
{
    const Timeline& timeline = lists.timeline;
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    int monthStart = 0;
    unsigned lastColMonth = unsigned(std::chrono::year_month_day{timeline.dayOfColumn(0)}.month());
    for (int c = 0; c < timeline.columnCount; ++c) {
        const Day day = timeline.dayOfColumn(c);
        const QString base = DiagramTexts::dayTooltip(day, project.holidayMap, project.dayOnMap,
                                                      calendar);
        QString withMarkers = base;
        for (const DateMarker& marker : markers)
            if (marker.day == day)
                withMarkers += markerCaption(marker.kind);

        const bool dayOff = calendar.isDayOff(day);
        const double x = c * dayColWidth;
        if (dayOff)
            lists.diagram.add(rect(QRectF(x, weekdayRowStartY, dayColWidth,
                                          lists.documentSize.height() - weekdayRowStartY),
                                   cyan, 0.2f, withMarkers));
        lists.header.add(rect(QRectF(x, weekdayRowStartY, dayColWidth,
                                     headerHeight - weekdayRowStartY),
                              dayOff ? cyan : rgb(1, 1, 1), dayOff ? 0.2f : 0.f, withMarkers));

        const unsigned month = unsigned(std::chrono::year_month_day{day}.month());
        if (month == lastColMonth % 12 + 1) {
            if (monthStart < c)
                addMonthLabel(lists.header, previousDay(day), monthStart, c);
            lastColMonth = month;
            monthStart = c;
        }
        DisplayItem dayLabel = label(QRectF(x, weekdayRowStartY, dayColWidth, 22),
                                     DiagramTexts::dayNumber(day), false);
        dayLabel.tooltip = base;
        lists.header.add(std::move(dayLabel));
    }
    addMonthLabel(lists.header, timeline.dayOfColumn(timeline.columnCount - 1), monthStart,
                  timeline.columnCount);
}

void addMarkerLines(DiagramLists& lists, const std::vector<DateMarker>& markers)
{
    const Timeline& timeline = lists.timeline;
    for (MarkerKind kind : markerLineOrder) {
        for (const DateMarker& marker : markers) {
            const int column = int((marker.day - timeline.dayOfColumn(0)).count());
            if (marker.kind != kind || column < 0 || column >= timeline.columnCount)
                continue;
            const MarkerLine line = markerLine(kind);
            lists.diagram.add(rect(QRectF(column * dayColWidth + line.offset, weekdayRowStartY, 2,
                                          lists.documentSize.height() - weekdayRowStartY),
                                   line.colour.rgba(), float(line.opacity)));
        }
    }
}

void addBars(DiagramLists& lists, const DiagramOptions& options)
{
    const int count = int(lists.allShowingRows.size());
    lists.plannedBars.resize(std::size_t(count));
    lists.forecastBars.resize(std::size_t(count));
    for (int i = 0; i < count && options.actualTasks; ++i) {
        const Row& row = *lists.allShowingRows[std::size_t(i)];
        const auto frame = forecastBarFrame(row, i, lists.timeline);
        if (!frame)
            continue;
        QRgb colour = row.children.empty() ? forecastLeaf : forecastParent;
        if (options.keyRouteRows && row.isOnKeyRoute)
            colour = keyRouteRed;
        DisplayItem bar = rect(*frame, colour, 1);
        bar.tooltipRow = i;
        lists.diagram.add(std::move(bar));
        lists.forecastBars[std::size_t(i)] = frame;
    }
    for (int i = 0; i < count && options.planningTasks; ++i) {
        const Row& row = *lists.allShowingRows[std::size_t(i)];
        const auto frame = plannedBarFrame(row, i, lists.timeline);
        DisplayItem bar = rect(*frame, row.children.empty() ? plannedLeaf : plannedParent, 1);
        bar.tooltipRow = i;
        lists.diagram.add(std::move(bar));
        lists.plannedBars[std::size_t(i)] = frame;
    }
}

// A link is drawn only between two bars of this pass.
void addCurve(DisplayList& list, const std::vector<std::optional<QRectF>>& bars, const Link& link,
              QRgb colour)
{
    const auto& from = bars[std::size_t(link.from)];
    const auto& to = bars[std::size_t(link.to)];
    if (!from || !to)
        return;
    const LinkCurve curve = linkCurve(*from, *to);
    DisplayItem item;
    item.frame = curve.container;
    item.colour = colour;
    list.addCurve(std::move(item), curve.points);
}

void addOrdinaryCurves(DiagramLists& lists)
{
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
    lists.header = std::move(recycled.header);
    lists.header.clear();
    lists.diagram = std::move(recycled.diagram);
    lists.diagram.clear();
    const Day projStart = project.projStartDate.value_or(input.today);
    lists.totalDays = axisTotalDays(input.totalDays, input.diagramFrame.width(), projStart,
                                    project.projEndDate);
    lists.timeline = {projStart, input.prevDays,
                      lists.totalDays + input.prevDays + input.nextDays};
    const int shownCount = int(input.shownRows.size());
    lists.documentSize = QSizeF(lists.timeline.width(),
                                std::max(rowTop(shownCount), input.diagramFrame.height()));

    // Half a stripe, two bars and a link or two per row, two strips per column.
    const auto perRow = std::size_t(shownCount);
    lists.diagram.reserve(perRow * 5 + std::size_t(lists.timeline.columnCount) * 2 + 64, perRow * 4);
    lists.header.reserve(std::size_t(lists.timeline.columnCount) * 2 + 64, 0);
    for (int r = 0; r < shownCount || rowTop(r) < lists.documentSize.height(); r += 2)
        lists.diagram.add(rect(QRectF(0, rowTop(r), lists.timeline.width(), 22), lightGrey, 0.2f));

    const std::vector<DateMarker> markers = dateMarkers(project, projStart, input.today);
    addColumns(lists, project, markers);

    DisplayItem band = rect(QRectF(0, rowTop(100), lists.timeline.width(), 22), selectionBlue, 1);
    band.hidden = true;
    lists.selectedRowView = lists.diagram.add(std::move(band));
    lists.diagram.pin(lists.selectedRowView);

    addMarkerLines(lists, markers);

    const auto firstUnplanned = std::find_if(input.shownRows.begin(), input.shownRows.end(),
                                             [](const Row* row) {
                                                 return !row->planningRealStartDate
                                                        || !row->planningRealEndDate;
                                             });
    lists.allShowingRows.assign(input.shownRows.begin(), firstUnplanned);
    lists.barsDrawn = firstUnplanned == input.shownRows.end();
    if (lists.barsDrawn) {
        addBars(lists, input.options);
        lists.links = LinkGraph(lists.allShowingRows);
        addOrdinaryCurves(lists);
        showLinks(lists, input.options);
    }
    lists.header.buildIndex();
    lists.diagram.buildIndex();
    return lists;
}

void showLinks(DiagramLists& lists, const DiagramOptions& options)
{
    for (int i = lists.plannedCurvesBegin; i < lists.forecastCurvesBegin; ++i)
        lists.diagram[i].hidden = !options.taskLink;
    for (int i = lists.forecastCurvesBegin; i < lists.forecastCurvesEnd; ++i)
        lists.diagram[i].hidden = !options.actualTaskLink;
}

void showSelection(DiagramLists& lists, int selectedTableRow, const Row* selected,
                   const DiagramOptions& options)
{
    DisplayItem& band = lists.diagram[lists.selectedRowView];
    band.hidden = selectedTableRow < 0;
    if (selectedTableRow >= 0)
        band.frame.moveTop(rowTop(selectedTableRow));

    lists.diagram.truncate(0);
    const auto& rows = lists.allShowingRows;
    const auto found = std::find(rows.begin(), rows.end(), selected);
    if (!selected || found == rows.end() || !lists.barsDrawn)
        return;
    const int s = int(found - rows.begin());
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

QRgb mouseLineColour()
{
    return rgb(0, 1, 0.5);
}

QRgb taskNameColour()
{
    return rgb(0, 1, 0.5);
}

} // namespace tarnel
