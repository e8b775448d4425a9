// The diagram's time axis: zoom levels, fitting the plan to the view, going to a day.
#include "diagram/DiagramPane.h"

#include "document/ProjectDocument.h"
#include "engine/TaskTree.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tarnel {

void DiagramPane::setZoomLevel(ZoomLevel level, std::optional<int> anchor)
{
    if (level == m_zoom && m_scale == 0)
        return;
    // Before the first redraw there is nothing to keep in place.
    if (m_firstRedraw) {
        m_zoom = level;
        m_scale = 0;
        emit zoomChanged(level);
        return;
    }
    const int viewWidth = m_diagram->viewport()->width();
    const int at = anchor.value_or(viewWidth / 2);
    // Days from the axis start to the anchor, which keeps its place in the view.
    const double days = (m_diagram->horizontalScrollBar()->value() + at) / m_lists.timeline.dayWidth();
    m_zoom = level;
    m_scale = 0;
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

std::optional<ZoomLevel> DiagramPane::finerLevel() const
{
    // A fitted scale lies above its label level's own scale.
    if (m_zoom == finestZoom)
        return std::nullopt;
    return ZoomLevel(int(m_zoom) - 1);
}

std::optional<ZoomLevel> DiagramPane::coarserLevel() const
{
    if (m_scale > 0)
        return m_zoom;
    if (m_zoom == coarsestZoom)
        return std::nullopt;
    return ZoomLevel(int(m_zoom) + 1);
}

void DiagramPane::zoomIn()
{
    if (const auto level = finerLevel()) {
        setZoomLevel(*level, keyboardZoomAnchor());
        showSelectedBar();
    }
}

void DiagramPane::zoomOut()
{
    if (const auto level = coarserLevel()) {
        setZoomLevel(*level, keyboardZoomAnchor());
        showSelectedBar();
    }
}

void DiagramPane::showDays(Day first, Day last, double leftMargin)
{
    // The axis grows to hold them, and a view's width beyond.
    const Day projStart = m_document.project.projStartDate.value_or(m_today);
    const int viewDays = int(std::ceil(m_diagram->viewport()->width() / dayWidthAt(m_zoom, m_scale)));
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
                first = *start;
        for (const auto& end : {task.planningRealEndDate, task.predictEndDate})
            if (end && (!last || *end > *last))
                last = *end;
    });
    if (!first || !last)
        return;
    // A little room either side, so that the first and last bars do not touch the edges.
    const int viewWidth = m_diagram->viewport()->width();
    const double span = double((*last - *first).count() + 1);
    const double scale = std::clamp(0.9 * viewWidth / span, dayWidthAt(coarsestZoom), dayWidthAt(finestZoom));
    const ZoomLevel level = labelLevelAt(scale);
    const bool changed = level != m_zoom || scale != dayWidthAt(m_zoom, m_scale);
    m_zoom = level;
    m_scale = scale == dayWidthAt(level) ? 0 : scale;
    if (changed)
        m_lists.totalDays = 0;
    showDays(*first, *last, std::max(0.0, (viewWidth - span * scale) / 2));
    if (changed)
        emit zoomChanged(level);
}

void DiagramPane::goToToday()
{
    showDays(m_today, m_today, m_diagram->viewport()->width() / 2.0);
}

} // namespace tarnel
