// The diagram scrolling with the table and its header, and its axis growing at the edges.
#include "diagram/DiagramPane.h"

#include "document/ProjectDocument.h"

#include <QScrollBar>
#include <QTreeView>

#include <cmath>

namespace tarnel {

namespace {

// Scrolling closer than this to either end of the axis grows it, by so many columns.
constexpr int edgeDistance = 134;
constexpr int growthColumns = 29;

} // namespace

// The three scroll together: the table and the diagram vertically, the header and the diagram
// horizontally. Only scrolling in the diagram itself grows the axis.
void DiagramPane::scrollTogether()
{
    QScrollBar* tableBar = m_taskTree.verticalScrollBar();
    connect(tableBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_following)
            return;
        m_following = true;
        m_diagram->verticalScrollBar()->setValue(value + verticalOffset());
        m_following = false;
    });
    connect(tableBar, &QScrollBar::rangeChanged, this, &DiagramPane::alignWithTable);
    connect(m_diagram->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_following)
            return;
        m_following = true;
        m_taskTree.verticalScrollBar()->setValue(value - verticalOffset());
        m_following = false;
    });
    connect(m_diagram->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        showColumnsInView(false);
        m_header->horizontalScrollBar()->setValue(value);
        if (!m_following)
            scrolledMainDiagram();
    });
    connect(m_header->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_following)
            return;
        m_following = true;
        m_diagram->horizontalScrollBar()->setValue(value);
        m_following = false;
    });
    m_taskTree.installEventFilter(this);
    m_taskTree.viewport()->installEventFilter(this);
    m_diagram->installEventFilter(this);
    m_diagram->viewport()->installEventFilter(this);
    m_header->viewport()->installEventFilter(this);
}

void DiagramPane::scrolledMainDiagram()
{
    const int x = m_diagram->horizontalScrollBar()->value();
    const double end = m_lists.documentSize.width() - (x + m_diagram->viewport()->width());
    if (x < edgeDistance || end < edgeDistance) {
        m_growAtStart = x < edgeDistance;
        m_growthTimer.start();
    }
}

void DiagramPane::growAxis()
{
    // 29 columns, whatever a column stands for.
    const double dayWidth = m_lists.timeline.dayWidth();
    const int days = int(std::lround(growthColumns * dayColWidth / dayWidth));
    if (m_growAtStart) {
        m_prevDays += days;
        // The axis will start that much earlier: the same dates stay under the view.
        emit recalculationRequested(m_diagram->horizontalScrollBar()->value() + days * dayWidth);
    } else {
        m_nextDays += days;
        emit recalculationRequested(std::nullopt);
    }
}

void DiagramPane::showColumnsInView(bool rebuild)
{
    const QRectF visible = m_diagram->visibleRect();
    const auto [first, end] = daysBetween(m_lists, visible.left(), visible.right());
    const ColumnLists& built = m_lists.columns;
    if (!rebuild && first >= built.first && end <= built.end)
        return;
    // A view's width more on either side: scrolling rebuilds them seldom.
    const int margin = end - first;
    m_lists.columns = columnLists(m_lists, first - margin, end + margin, std::move(m_lists.columns));
    m_header->viewport()->update();
    m_diagram->viewport()->update();
}

int DiagramPane::verticalOffset() const
{
    const QWidget* window = this->window();
    const int diagramTop = m_diagram->viewport()->mapTo(window, QPoint(0, 0)).y();
    const int tableTop = m_taskTree.viewport()->mapTo(window, QPoint(0, 0)).y();
    return dayRowBottom + diagramTop - tableTop;
}

// The header stands as high as the table's tool bar and column titles, so that the diagram's
// first band starts where the table's first row does.
void DiagramPane::alignWithTable()
{
    const QWidget* window = this->window();
    const int tableTop = m_taskTree.viewport()->mapTo(window, QPoint(0, 0)).y();
    const int height = std::max(headerRowsHeight, tableTop - mapTo(window, QPoint(0, 0)).y());
    m_header->setFixedHeight(height);
    m_header->setTopOffset(dayRowBottom - height);
    const int offset = verticalOffset();
    m_diagram->setMinimumVerticalMaximum(m_taskTree.verticalScrollBar()->maximum() + offset);
    m_following = true;
    m_diagram->verticalScrollBar()->setValue(m_taskTree.verticalScrollBar()->value() + offset);
    m_following = false;
}

} // namespace tarnel
