// A scroll area that paints the visible part of a display list and answers tooltips and clicks by
// the topmost item under the pointer.
#pragma once

#include "diagram/DisplayList.h"

#include <QAbstractScrollArea>

#include <functional>
#include <optional>
#include <vector>

namespace tarnel {

// Paints only what the viewport shows, so its cost does not grow with the plan.
class DiagramCanvas : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit DiagramCanvas(QWidget* parent = nullptr);

    // The lists, painted in this order, are not owned; they must live until the next call or
    // until the canvas goes.
    void setLists(std::vector<const DisplayList*> lists, QSizeF documentSize);
    // Document y shown at the viewport's top when scrolled to the top.
    void setTopOffset(double offset);
    // The vertical scroll range reaches at least this far, so a taller neighbour can be followed.
    void setMinimumVerticalMaximum(int maximum);
    // Text for items whose tooltip is built on demand (a bar's).
    void setTooltipText(std::function<QString(const DisplayItem&)> tooltipText);
    // Painted over the list, in document coordinates, with the visible document rectangle and the
    // part of it being painted.
    void setOverlay(std::function<void(QPainter&, const QRectF&, const QRectF&)> overlay);
    // The vertical line that follows the pointer; none while disabled.
    void setMouseLineEnabled(bool enabled);

    QPointF origin() const;
    QRectF visibleRect() const;
    QPointF documentPoint(QPoint viewportPoint) const;
    // Repaints a document rectangle where it is visible.
    void updateDocumentRect(const QRectF& rect);

signals:
    void clicked(QPointF documentPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<const DisplayList*> m_lists;
    QSizeF m_documentSize;
    double m_topOffset = 0;
    int m_minimumVerticalMaximum = 0;
    std::function<QString(const DisplayItem&)> m_tooltipText;
    std::function<void(QPainter&, const QRectF&, const QRectF&)> m_overlay;
    bool m_mouseLineEnabled = false;
    std::optional<double> m_mouseLineX;

    void updateScrollRanges();
    void moveMouseLine(std::optional<double> x);
};

} // namespace tarnel
