// Painting, tooltips, clicks and the mouse line over a display list.
#include "diagram/DiagramCanvas.h"

#include "diagram/DiagramPainter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace tarnel {

// Paints borrowed display lists through a scrolling viewport and turns pointer positions back into
// document coordinates. Both directions go through origin(), the scroll position plus the top
// offset: painting translates by its negative, while clicks, tooltips and the mouse line add it.
// New lists and viewport resizes work out the scroll ranges again. The mouse line is kept apart
// from the lists, so moving it repaints narrow strips instead of the whole view.
DiagramCanvas::DiagramCanvas(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    horizontalScrollBar()->setSingleStep(22);
    verticalScrollBar()->setSingleStep(22);
}

void DiagramCanvas::setLists(std::vector<const DisplayList*> lists, QSizeF documentSize)
{
    m_lists = std::move(lists);
    m_documentSize = documentSize;
    updateScrollRanges();
    viewport()->update();
}

void DiagramCanvas::setTopOffset(double offset)
{
    // The vertical scroll range depends on the offset too; it is worked out at the next
    // setLists(), setMinimumVerticalMaximum() or resize.
    m_topOffset = offset;
    viewport()->update();
}

void DiagramCanvas::setMinimumVerticalMaximum(int maximum)
{
    m_minimumVerticalMaximum = maximum;
    updateScrollRanges();
}

void DiagramCanvas::setTooltipText(std::function<QString(const DisplayItem&)> tooltipText)
{
    m_tooltipText = std::move(tooltipText);
}

void DiagramCanvas::setOverlay(std::function<void(QPainter&, const QRectF&, const QRectF&)> overlay)
{
    m_overlay = std::move(overlay);
}

void DiagramCanvas::setMouseLineEnabled(bool enabled)
{
    m_mouseLineEnabled = enabled;
    // Without this, a line already showing would stand still until the pointer left the viewport.
    if (!enabled)
        moveMouseLine(std::nullopt);
}

QPointF DiagramCanvas::origin() const
{
    return {double(horizontalScrollBar()->value()), verticalScrollBar()->value() + m_topOffset};
}

QRectF DiagramCanvas::visibleRect() const
{
    return QRectF(origin(), QSizeF(viewport()->size()));
}

QPointF DiagramCanvas::documentPoint(QPoint viewportPoint) const
{
    return origin() + QPointF(viewportPoint);
}

void DiagramCanvas::updateDocumentRect(const QRectF& rect)
{
    // toAlignedRect() rounds outwards, so pixels only partly covered by a fractional rectangle are
    // repainted too.
    viewport()->update(rect.translated(-origin()).toAlignedRect());
}

void DiagramCanvas::updateScrollRanges()
{
    const QSize shown = viewport()->size();
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_documentSize.width())) - shown.width()));
    verticalScrollBar()->setPageStep(shown.height());
    // The offset is already scrolled past at value 0, so it comes off the height: a document 500
    // high with offset 20 in a viewport of 300 scrolls to 180, or to 250 if that is the minimum
    // maximum.
    const int documentMaximum = int(std::ceil(m_documentSize.height() - m_topOffset)) - shown.height();
    verticalScrollBar()->setRange(0, std::max({0, documentMaximum, m_minimumVerticalMaximum}));
}

void DiagramCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

void DiagramCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPointF at = origin();
    painter.translate(-at);
    const QRectF area = QRectF(event->rect()).translated(at);
    for (const DisplayList* list : m_lists)
        paintItems(painter, *list, area, palette());
    if (m_overlay)
        m_overlay(painter, visibleRect(), area);
    // Drawn last, so that the line lies over both the lists and the overlay.
    if (m_mouseLineX) {
        painter.setOpacity(0.7);
        painter.fillRect(QRectF(*m_mouseLineX, area.top(), 1, area.height()),
                         QColor::fromRgba(mouseLineColour()));
    }
}

bool DiagramCanvas::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const DisplayItem* hit = nullptr;
        // The last list is painted on top, so the search runs backwards and stops at the first
        // hit.
        for (auto list = m_lists.rbegin(); list != m_lists.rend() && !hit; ++list)
            if (const int index = (*list)->hitTargetAt(documentPoint(help->pos())); index >= 0)
                hit = &(**list)[index];
        if (!hit) {
            QToolTip::hideText();
            return true;
        }
        const DisplayItem& item = *hit;
        // An item's own tooltip wins; the callback is asked only when that is empty.
        const QString text = item.tooltip.isEmpty() && m_tooltipText ? m_tooltipText(item) : item.tooltip;
        const QRect itemArea = item.frame.translated(-origin()).toAlignedRect();
        QToolTip::showText(help->globalPos(), text, viewport(), itemArea);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DiagramCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(documentPoint(event->position().toPoint()));
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void DiagramCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mouseLineEnabled)
        moveMouseLine(documentPoint(event->position().toPoint()).x());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void DiagramCanvas::leaveEvent(QEvent* event)
{
    moveMouseLine(std::nullopt);
    QAbstractScrollArea::leaveEvent(event);
}

// Only the two one-point strips the line leaves and enters are painted again.
void DiagramCanvas::moveMouseLine(std::optional<double> x)
{
    const auto strip = [this](double at) {
        // The line covers x to x + 1 and the strip one unit more on each side: a line at 100
        // repaints 99 to 102.
        return QRectF(at - 1, origin().y(), 3, viewport()->height());
    };
    if (m_mouseLineX)
        updateDocumentRect(strip(*m_mouseLineX));
    // The old strip has to be requested before this assignment, while the old position is still
    // known.
    m_mouseLineX = x;
    if (m_mouseLineX)
        updateDocumentRect(strip(*m_mouseLineX));
}

} // namespace tarnel
