// The diagram's time axis: zoom levels, fitting the plan to the view, going to a day.
#include "diagram/DiagramPane.h"

#include "document/ProjectDocument.h"
#include "engine/TaskTree.h"

#include <QScrollBar>

#include <cmath>

namespace tarnel {

void DiagramPane::setZoomLevel(ZoomLevel level, std::optional<int> anchor)
{
    if (level == m_zoom)
        return;
    // Before the first redraw there is nothing to keep in place.
    if (m_firstRedraw) {
        m_zoom = level;
        emit zoomChanged(level);
        return;
    }
    const int viewWidth = m_diagram->viewport()->width();
    const int at = anchor.value_or(viewWidth / 2);
    // Days from the axis start to the anchor, which keeps its place in the view.
    const double days = (m_diagram->horizontalScrollBar()->value() + at) / m_lists.timeline.dayWidth();
    m_zoom = level;
    const double dayWidth = dayWidthAt(level);
    // Near the axis start, zoomed out, the anchor could only keep its place left of the axis:
    // the axis starts earlier instead.
    const int earlier = std::max(0, int(std::ceil((at - days * dayWidth) / dayWidth)));
    m_prevDays += earlier;
    // The axis is measured again at the new scale, and reaches a view past the anchor.
    m_lists.totalDays = std::max(1, int(std::ceil(days + earlier + viewWidth / dayWidth))
                                        - m_prevDays - m_nextDays);
    draw((days + earlier) * dayWidth - at, nullptr, true);
    emit zoomChanged(level);
}

std::optional<int> DiagramPane::keyboardZoomAnchor() const
{
    const auto bar = selectedBar();
    const QRectF visible = m_diagram->visibleRect();
    if (!bar || bar->left() < visible.left() || bar->left() > visible.right())
        return std::nullopt;
    return int(bar->left() - visible.left());
}

void DiagramPane::zoomIn()
{
    if (m_zoom == finestZoom)
        return;
    setZoomLevel(ZoomLevel(int(m_zoom) - 1), keyboardZoomAnchor());
    showSelectedBar();
}

void DiagramPane::zoomOut()
{
    if (m_zoom == coarsestZoom)
        return;
    setZoomLevel(ZoomLevel(int(m_zoom) + 1), keyboardZoomAnchor());
    showSelectedBar();
}

void DiagramPane::showDays(Day first, Day last, double leftMargin)
{
    // The axis grows to hold them, and a view's width beyond.
    const Day projStart = m_document.project.projStartDate.value_or(m_today);
    const int viewDays = int(std::ceil(m_diagram->viewport()->width() / dayWidthAt(m_zoom)));
    m_prevDays = std::max(m_prevDays, int((projStart - first).count()) + viewDays);
    m_lists.totalDays = std::max(m_lists.totalDays, int((last - projStart).count()) + viewDays);
    draw(std::nullopt, nullptr, true);
    m_diagram->horizontalScrollBar()->setValue(int(std::lround(m_lists.timeline.x(first, 0) - leftMargin)));
}

void DiagramPane::fitToWindow()
{
    std::optional<Day> first;
    std::optional<Day> last;
    forEachDepthFirst(m_document.project.rows, [&](const Row& task) {
        for (const auto& start : {task.planningRealStartDate, task.predictStartDate})
            if (start && (!first || *start < *first))
                first = start;
        for (const auto& end : {task.planningRealEndDate, task.predictEndDate})
            if (end && (!last || *end > *last))
                last = end;
    });
    if (!first || !last)
        return;
    const int viewWidth = m_diagram->viewport()->width();
    const double span = double((*last - *first).count() + 1);
    ZoomLevel level = finestZoom;
    while (level != coarsestZoom && span * dayWidthAt(level) > viewWidth)
        level = ZoomLevel(int(level) + 1);
    const bool changed = level != m_zoom;
    m_zoom = level;
    if (changed)
        m_lists.totalDays = 0;
    showDays(*first, *last, 0);
    if (changed)
        emit zoomChanged(level);
}

void DiagramPane::goToToday()
{
    showDays(m_today, m_today, m_diagram->viewport()->width() / 2.0);
}

} // namespace tarnel
