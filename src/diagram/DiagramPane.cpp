// The diagram pane: redraw placement, scrolling with the table and the header, axis growth,
// selection and the check boxes.
#include "diagram/DiagramPane.h"

#include "diagram/DiagramPainter.h"
#include "diagram/DiagramTexts.h"
#include "document/ProjectDocument.h"
#include "engine/Row.h"
#include "engine/TaskTree.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tarnel {

namespace {

// Scrolling closer than this to either end of the axis grows it, by so many days, once the
// scrolling has rested this long.
constexpr int edgeDistance = 134;
constexpr int growthColumns = 29;
constexpr int growthDelayMs = 231;
// Two clicks on a day label this close are one double click; a single one waits a little longer.
constexpr qint64 doubleClickMs = 230;
constexpr int singleClickDelayMs = 231;
// Neither side of the splitter may get narrower than this.
constexpr int minimumPaneWidth = 160;
constexpr int dayRowBottom = int(taskRowStartY);
constexpr int headerRowsHeight = int(taskRowStartY - monthRowStartY);

} // namespace

DiagramPane::DiagramPane(ProjectDocument& document, QTreeView& tasksOutline,
                         std::function<const Row*(const QModelIndex&)> rowOf, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_tasksOutline(tasksOutline)
    , m_rowOf(std::move(rowOf))
    , m_controls(new QWidget(this))
    , m_chkDisplayPlanningTasks(new QCheckBox(tr("计划任务")))
    , m_chkDisplayActualTasks(new QCheckBox(tr("预估任务")))
    , m_chkDisplayTaskLink(new QCheckBox(tr("计划关联")))
    , m_chkDisplayActualTaskLink(new QCheckBox(tr("预估关联")))
    , m_chkDisplayKeyRouteRows(new QCheckBox(tr("关键路线")))
    , m_btnCleanDiagram(new QPushButton(tr("清理图表")))
    , m_header(new DiagramCanvas)
    , m_diagram(new DiagramCanvas)
{
    auto* controlsLayout = new QHBoxLayout(m_controls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* box : {m_chkDisplayPlanningTasks, m_chkDisplayActualTasks, m_chkDisplayTaskLink,
                           m_chkDisplayActualTaskLink, m_chkDisplayKeyRouteRows}) {
        box->setChecked(true);
        controlsLayout->addWidget(box);
    }
    controlsLayout->addWidget(m_btnCleanDiagram);

    m_header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setFixedHeight(headerRowsHeight);
    m_header->setTopOffset(monthRowStartY);
    m_diagram->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_diagram->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_diagram->setMouseLineEnabled(true);
    m_diagram->setTooltipText([this](const DisplayItem& item) {
        const Row* row = m_lists.shownRow(item.tooltipRow);
        return row ? DiagramTexts::barTooltip(*row) : QString();
    });
    m_diagram->setOverlay([this](QPainter& painter, const QRectF& visible, const QRectF& area) {
        tarnel::paintTaskNames(painter, m_lists, visible, area);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_diagram, 1);
    setMinimumWidth(minimumPaneWidth);
    m_tasksOutline.setMinimumWidth(minimumPaneWidth);

    const auto couple = [this](QCheckBox* bars, QCheckBox* links) {
        connect(bars, &QCheckBox::toggled, this, [this, links](bool on) {
            links->setChecked(on);
            links->setEnabled(on);
            emit recalculationRequested(std::nullopt);
        });
        connect(links, &QCheckBox::toggled, this, [this] {
            tarnel::showLinks(m_lists, options());
            showSelection();
        });
    };
    couple(m_chkDisplayPlanningTasks, m_chkDisplayTaskLink);
    couple(m_chkDisplayActualTasks, m_chkDisplayActualTaskLink);
    connect(m_chkDisplayKeyRouteRows, &QCheckBox::toggled, this,
            [this] { emit recalculationRequested(std::nullopt); });
    connect(m_btnCleanDiagram, &QPushButton::clicked, this, &DiagramPane::clickedCleanDiagram);

    connect(m_diagram, &DiagramCanvas::clicked, this, &DiagramPane::clickedDiagram);
    connect(m_header, &DiagramCanvas::clicked, this, &DiagramPane::clickedHeader);
    connect(m_tasksOutline.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        showSelection();
        showSelectedBar();
    });

    // The three scroll together: the table and the diagram vertically, the header and the diagram
    // horizontally. Only scrolling in the diagram itself grows the axis.
    QScrollBar* tableBar = m_tasksOutline.verticalScrollBar();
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
        m_tasksOutline.verticalScrollBar()->setValue(value - verticalOffset());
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
    m_tasksOutline.viewport()->installEventFilter(this);
    m_diagram->viewport()->installEventFilter(this);
    m_header->viewport()->installEventFilter(this);

    scrollAddingColTimer.setSingleShot(true);
    scrollAddingColTimer.setInterval(growthDelayMs);
    connect(&scrollAddingColTimer, &QTimer::timeout, this, &DiagramPane::growAxis);
    doubleClickTimer.setSingleShot(true);
    doubleClickTimer.setInterval(singleClickDelayMs);
    connect(&doubleClickTimer, &QTimer::timeout, this, [this] { emit dayClicked(m_clickedDay); });
}

DiagramPane::~DiagramPane()
{
    delete m_controls;
}

DiagramOptions DiagramPane::options() const
{
    return {m_chkDisplayPlanningTasks->isChecked(), m_chkDisplayActualTasks->isChecked(),
            m_chkDisplayTaskLink->isChecked(), m_chkDisplayActualTaskLink->isChecked(),
            m_chkDisplayKeyRouteRows->isChecked()};
}

std::vector<const Row*> DiagramPane::shownRows() const
{
    std::vector<const Row*> rows;
    const QAbstractItemModel* model = m_tasksOutline.model();
    if (!model)
        return rows;
    for (QModelIndex index = model->index(0, 0); index.isValid();
         index = m_tasksOutline.indexBelow(index))
        rows.push_back(m_rowOf(index));
    return rows;
}

RedrawInput DiagramPane::redrawInput(Day today, QSizeF frame) const
{
    return {.project = m_document.project,
            .shownRows = shownRows(),
            .today = today,
            .prevDays = m_document.prevDays,
            .nextDays = m_document.nextDays,
            .totalDays = m_lists.totalDays,
            .diagramFrame = frame,
            .options = options(),
            .zoom = m_zoom};
}

DiagramLists DiagramPane::paperLists(Day today) const
{
    // No frame height: the lists end with the last task row, and nothing is selected.
    return redrawPass(redrawInput(today, QSizeF(m_diagram->viewport()->width(), 0)));
}

void DiagramPane::redraw(Day today, std::optional<double> scrollPosition, const Row* focusTask)
{
    m_today = today;
    draw(scrollPosition, focusTask, false);
}

void DiagramPane::draw(std::optional<double> scrollPosition, const Row* focusTask, bool viewOnly)
{
    // The input is read before the old lists lend their storage to the new ones.
    RedrawInput input = redrawInput(m_today, QSizeF(m_diagram->viewport()->size()));
    input.sameLinks = viewOnly;
    m_lists = redrawPass(input, std::move(m_lists));
    m_header->setLists({&m_lists.columns.header}, QSizeF(m_lists.documentSize.width(), dayRowBottom));
    m_diagram->setLists({&m_lists.stripes, &m_lists.columns.dayOffStrips, &m_lists.diagram},
                        m_lists.documentSize);
    showSelection();
    alignWithTable();

    const auto& rows = m_lists.allShowingRows;
    const auto focus = std::find(rows.begin(), rows.end(), focusTask);
    std::optional<double> x = scrollPosition;
    if (isFirstTimeRedraw)
        x = m_document.prevDays * m_lists.timeline.dayWidth();
    else if (const auto bar = m_lists.plannedBar(int(focus - rows.begin())); focusTask && bar)
        x = bar->x();
    isFirstTimeRedraw = false;
    if (x)
        m_diagram->horizontalScrollBar()->setValue(int(std::lround(*x)));
    showColumnsInView(true);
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

void DiagramPane::forgetRows()
{
    m_lists.forgetRows();
    m_diagram->viewport()->update();
}

void DiagramPane::clickedCleanDiagram()
{
    m_document.prevDays = m_document.nextDays = defaultPrevDays;
    m_document.project.projEndDate.reset();
    emit recalculationRequested(defaultPrevDays * m_lists.timeline.dayWidth());
}

void DiagramPane::showSelection()
{
    const QItemSelectionModel* selection = m_tasksOutline.selectionModel();
    QModelIndex selected = m_tasksOutline.currentIndex();
    if (!selected.isValid() || !selection->isRowSelected(selected.row(), selected.parent())) {
        const QModelIndexList rows = selection->selectedRows();
        selected = rows.isEmpty() ? QModelIndex() : rows.front();
    }
    const QRect rect = selected.isValid() ? m_tasksOutline.visualRect(selected) : QRect();
    const int tableRow = rect.isValid()
                             ? int((rect.top() + m_tasksOutline.verticalScrollBar()->value())
                                   / taskRowHeightForDiagram)
                             : -1;
    tarnel::showSelection(m_lists, tableRow, rect.isValid() ? m_rowOf(selected) : nullptr, options());
    m_diagram->viewport()->update();
}

void DiagramPane::clickedDiagram(QPointF point)
{
    const int row = rowAt(point.y());
    m_tasksOutline.clearSelection();
    if (row < 0)
        return;
    // Row k of the table stands beside band k, so it is found where the table shows it.
    const int tableY = int(rowTop(row) - taskRowStartY) - m_tasksOutline.verticalScrollBar()->value()
                       + int(taskRowHeightForDiagram / 2);
    const QModelIndex index = m_tasksOutline.indexAt(QPoint(1, tableY));
    if (index.isValid())
        m_tasksOutline.selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void DiagramPane::clickedHeader(QPointF point)
{
    const DisplayList& header = m_lists.columns.header;
    const int index = header.hitTargetAt(point);
    if (index < 0 || header[index].kind != ItemKind::Label || header[index].frame.y() != weekdayRowStartY)
        return;
    const bool doubleClick = m_sinceLastDayClick.isValid()
                             && m_sinceLastDayClick.elapsed() < doubleClickMs;
    m_sinceLastDayClick.start();
    doubleClickTimer.stop();
    // Above weeks, months and quarters a double click looks closer there; only a day opens the
    // day's dialog.
    if (m_zoom != ZoomLevel::Day) {
        if (doubleClick && m_zoom != finestZoom)
            setZoomLevel(ZoomLevel(int(m_zoom) - 1), int(point.x()) - m_header->horizontalScrollBar()->value());
        return;
    }
    const Day day = m_lists.timeline.dayAt(m_lists.timeline.dayIndexAt(header[index].frame.center().x()));
    if (doubleClick) {
        emit dayClicked(day);
        return;
    }
    m_clickedDay = day;
    doubleClickTimer.start();
}

void DiagramPane::scrolledMainDiagram()
{
    const int x = m_diagram->horizontalScrollBar()->value();
    const double end = m_lists.documentSize.width() - (x + m_diagram->viewport()->width());
    if (x < edgeDistance || end < edgeDistance) {
        m_growAtStart = x < edgeDistance;
        scrollAddingColTimer.start();
    }
}

void DiagramPane::growAxis()
{
    // 29 columns, whatever a column stands for.
    const double dayWidth = m_lists.timeline.dayWidth();
    const int days = int(std::lround(growthColumns * dayColWidth / dayWidth));
    if (m_growAtStart) {
        m_document.prevDays += days;
        // The axis will start that much earlier: the same dates stay under the view.
        emit recalculationRequested(m_diagram->horizontalScrollBar()->value() + days * dayWidth);
    } else {
        m_document.nextDays += days;
        emit recalculationRequested(std::nullopt);
    }
}

void DiagramPane::setZoomLevel(ZoomLevel level, std::optional<int> anchor)
{
    if (level == m_zoom)
        return;
    // Before the first redraw there is nothing to keep in place.
    if (isFirstTimeRedraw) {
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
    m_document.prevDays += earlier;
    // The axis is measured again at the new scale, and reaches a view past the anchor.
    m_lists.totalDays = std::max(1, int(std::ceil(days + earlier + viewWidth / dayWidth))
                                        - m_document.prevDays - m_document.nextDays);
    draw((days + earlier) * dayWidth - at, nullptr, true);
    emit zoomChanged(level);
}

void DiagramPane::zoomIn()
{
    if (m_zoom != finestZoom)
        setZoomLevel(ZoomLevel(int(m_zoom) - 1));
}

void DiagramPane::zoomOut()
{
    if (m_zoom != coarsestZoom)
        setZoomLevel(ZoomLevel(int(m_zoom) + 1));
}

void DiagramPane::showDays(Day first, Day last, double leftMargin)
{
    // The axis grows to hold them, and a view's width beyond.
    const Day projStart = m_document.project.projStartDate.value_or(m_today);
    const int viewDays = int(std::ceil(m_diagram->viewport()->width() / dayWidthAt(m_zoom)));
    m_document.prevDays = std::max(m_document.prevDays, int((projStart - first).count()) + viewDays);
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

int DiagramPane::verticalOffset() const
{
    const QWidget* window = this->window();
    const int diagramTop = m_diagram->viewport()->mapTo(window, QPoint(0, 0)).y();
    const int tableTop = m_tasksOutline.viewport()->mapTo(window, QPoint(0, 0)).y();
    return dayRowBottom + diagramTop - tableTop;
}

// The header stands as high as the table's tool bar and column titles, so that the diagram's
// first band starts where the table's first row does.
void DiagramPane::alignWithTable()
{
    const QWidget* window = this->window();
    const int tableTop = m_tasksOutline.viewport()->mapTo(window, QPoint(0, 0)).y();
    const int height = std::max(headerRowsHeight, tableTop - mapTo(window, QPoint(0, 0)).y());
    m_header->setFixedHeight(height);
    m_header->setTopOffset(dayRowBottom - height);
    const int offset = verticalOffset();
    m_diagram->setMinimumVerticalMaximum(m_tasksOutline.verticalScrollBar()->maximum() + offset);
    m_following = true;
    m_diagram->verticalScrollBar()->setValue(m_tasksOutline.verticalScrollBar()->value() + offset);
    m_following = false;
}

void DiagramPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    alignWithTable();
}

void DiagramPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alignWithTable();
    showColumnsInView(false);
    // Stripes and day-off strips reach only as far down as the view was at the last redraw.
    if (rowTop(0) + m_diagram->viewport()->height() > m_lists.documentSize.height())
        emit recalculationRequested(std::nullopt);
}

bool DiagramPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tasksOutline.viewport()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        alignWithTable();
    // Ctrl and the wheel over the diagram or its header zoom around the pointer.
    if (event->type() == QEvent::Wheel && watched != m_tasksOutline.viewport()) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y();
            const int at = int(wheel->position().x());
            if (steps > 0 && m_zoom != finestZoom)
                setZoomLevel(ZoomLevel(int(m_zoom) - 1), at);
            else if (steps < 0 && m_zoom != coarsestZoom)
                setZoomLevel(ZoomLevel(int(m_zoom) + 1), at);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DiagramPane::showSelectedBar()
{
    const QModelIndex current = m_tasksOutline.currentIndex();
    if (!current.isValid() || !m_tasksOutline.selectionModel()->isRowSelected(current.row(), current.parent()))
        return;
    const Row* task = m_rowOf(current);
    const auto& rows = m_lists.allShowingRows;
    const auto found = std::find(rows.begin(), rows.end(), task);
    const int row = int(found - rows.begin());
    const auto bar = m_lists.plannedBar(row) ? m_lists.plannedBar(row) : m_lists.forecastBar(row);
    const QRectF visible = m_diagram->visibleRect();
    if (!task || found == rows.end() || !bar || (bar->right() >= visible.left() && bar->left() <= visible.right()))
        return;
    m_diagram->horizontalScrollBar()->setValue(int(std::lround(bar->x())));
}

} // namespace tarnel
