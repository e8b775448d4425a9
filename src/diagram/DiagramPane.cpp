// The diagram pane: its parts, redraw placement, selection and clicks.
#include "diagram/DiagramPane.h"

#include "diagram/DiagramOptionsBar.h"
#include "diagram/DiagramPainter.h"
#include "diagram/DiagramTexts.h"
#include "document/ProjectDocument.h"
#include "engine/Row.h"
#include "engine/TaskTree.h"

#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tarnel {

namespace {

// Scrolling close to either end of the axis grows it once the scrolling has rested this long.
constexpr int growthDelayMs = 231;
// Two clicks on a day label this close are one double click; a single one waits a little longer.
constexpr qint64 doubleClickMs = 230;
// One more than doubleClickMs, so that the timer is due after the double-click window has closed.
// A shorter delay would let one double click emit dayClicked twice.
constexpr int singleClickDelayMs = 231;
// Neither side of the splitter may get narrower than this.
constexpr int minimumPaneWidth = 160;

} // namespace

// The tree and the options bar are only referred to and must outlive the pane's use of them. The
// tree needs its model before this runs, because the selection model is connected here.
DiagramPane::DiagramPane(ProjectDocument& document, QTreeView& taskTree,
                         std::function<const Row*(const QModelIndex&)> rowOf,
                         const DiagramOptionsBar& optionsBar, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_taskTree(taskTree)
    , m_rowOf(std::move(rowOf))
    , m_optionsBar(optionsBar)
    , m_header(new DiagramCanvas)
    , m_diagram(new DiagramCanvas)
{
    buildCanvases();
    connectOptionsAndClicks();
    scrollTogether();
    setUpTimers();
    // The lists exist from the start, for the rows shown so far: input that comes before the
    // first redraw (a plan handed over as the window starts) reads them as it reads any.
    m_lists = redrawPass(redrawInput(m_today, QSizeF()));
}

void DiagramPane::buildCanvases()
{
    m_header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setFixedHeight(headerRowsHeight);
    m_header->setTopOffset(monthRowStartY);
    m_diagram->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so that the viewport's height does not change with the width of the plan.
    m_diagram->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_diagram->setMouseLineEnabled(true);
    m_diagram->setTooltipText([this](const DisplayItem& item) {
        // A row that can no longer be found gives an empty text, and so no tooltip.
        const Row* row = m_lists.shownRow(item.tooltipRow);
        return row ? DiagramTexts::barTooltip(*row) : QString();
    });
    // The lists are read at paint time, so the overlay follows each redraw without being set
    // again.
    m_diagram->setOverlay([this](QPainter& painter, const QRectF& visible, const QRectF& area) {
        tarnel::paintTaskNames(painter, m_lists, visible, area);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_diagram, 1);
    setMinimumWidth(minimumPaneWidth);
    m_taskTree.setMinimumWidth(minimumPaneWidth);
}

void DiagramPane::connectOptionsAndClicks()
{
    connect(&m_optionsBar, &DiagramOptionsBar::redrawNeeded, this,
            [this] { emit recalculationRequested(std::nullopt); });
    connect(&m_optionsBar, &DiagramOptionsBar::linksToggled, this, [this] {
        // The lists are changed in place, without a new redraw pass; showSelection() then marks
        // the selection again and requests the repaint.
        tarnel::showLinks(m_lists, m_optionsBar.options());
        showSelection();
    });
    connect(&m_optionsBar, &DiagramOptionsBar::cleanDiagramClicked, this, &DiagramPane::cleanDiagram);

    connect(m_diagram, &DiagramCanvas::clicked, this, &DiagramPane::diagramClicked);
    connect(m_header, &DiagramCanvas::clicked, this, &DiagramPane::dayHeaderClicked);
    // This listens to the selection model the tree has now. A later setModel() on the tree would
    // bring a new one that this connection does not hear.
    connect(m_taskTree.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        showSelection();
        showSelectedBar();
    });
}

void DiagramPane::setUpTimers()
{
    m_growthTimer.setSingleShot(true);
    m_growthTimer.setInterval(growthDelayMs);
    connect(&m_growthTimer, &QTimer::timeout, this, &DiagramPane::growAxis);
    m_singleClickTimer.setSingleShot(true);
    m_singleClickTimer.setInterval(singleClickDelayMs);
    // The day is read when the timer fires, so m_clickedDay must be set before the timer starts.
    connect(&m_singleClickTimer, &QTimer::timeout, this, [this] { emit dayClicked(m_clickedDay); });
}

std::vector<const Row*> DiagramPane::shownRows() const
{
    std::vector<const Row*> rows;
    const QAbstractItemModel* model = m_taskTree.model();
    if (!model)
        return rows;
    // indexBelow() walks the rows as the tree shows them, leaving out children of collapsed rows,
    // so a row's position in the result is its position in the table.
    for (QModelIndex index = model->index(0, 0); index.isValid();
         index = m_taskTree.indexBelow(index))
        rows.push_back(m_rowOf(index));
    return rows;
}

RedrawInput DiagramPane::redrawInput(Day today, QSizeF frame) const
{
    return {.project = m_document.project,
            .shownRows = shownRows(),
            .today = today,
            .prevDays = m_prevDays,
            .nextDays = m_nextDays,
            .totalDays = m_lists.totalDays,
            .diagramFrame = frame,
            .options = options(),
            .zoom = m_zoom,
            .scale = m_scale};
}

DiagramOptions DiagramPane::options() const
{
    return m_optionsBar.options();
}

void DiagramPane::redraw(Day today, std::optional<double> scrollPosition, const Row* focusTask)
{
    // Kept because draw() takes no day of its own and builds its input from this one.
    m_today = today;
    draw(scrollPosition, focusTask, false);
}

// Rebuilds the lists, hands them to the canvases and then picks the scroll position. The first
// redraw starts after the leading days, for example at 220 for 10 days of width 22, whatever the
// caller asked for. Later a planned bar of the focus task goes before scrollPosition, and with
// neither the view stays where it is.
void DiagramPane::draw(std::optional<double> scrollPosition, const Row* focusTask, bool viewOnly)
{
    // The input is read before the old lists lend their storage to the new ones.
    RedrawInput input = redrawInput(m_today, QSizeF(m_diagram->viewport()->size()));
    input.sameLinks = viewOnly;
    m_lists = redrawPass(input, std::move(m_lists));
    // The canvases keep pointers to these members of m_lists, which stay in place when new lists
    // are moved in. They are set again for the new document size and the repaint.
    m_header->setLists({&m_lists.columns.header}, QSizeF(m_lists.documentSize.width(), dayRowBottom));
    // Painted in this order, with the bars on top; tooltips search it from the end.
    m_diagram->setLists({&m_lists.stripes, &m_lists.columns.dayOffStrips, &m_lists.diagram},
                        m_lists.documentSize);
    // The selection is marked inside the lists, so fresh lists need it marked again.
    showSelection();
    alignWithTable();

    const auto& rows = m_lists.allShowingRows;
    const auto focus = std::find(rows.begin(), rows.end(), focusTask);
    std::optional<double> x = scrollPosition;
    if (m_firstRedraw)
        x = m_prevDays * m_lists.timeline.dayWidth();
    else if (const auto bar = m_lists.plannedBar(int(focus - rows.begin())); focusTask && bar)
        x = bar->x();
    m_firstRedraw = false;
    // A scroll bar clamps to its range, so this must come after setLists() has set the range for
    // the new document.
    if (x)
        m_diagram->horizontalScrollBar()->setValue(int(std::lround(*x)));
    showColumnsInView(true);
}

void DiagramPane::forgetRows()
{
    m_lists.forgetRows();
    m_diagram->viewport()->update();
}

void DiagramPane::cleanDiagram()
{
    resetExtraDays();
    m_document.project.projEndDate.reset();
    // The same rule as on the first redraw: the view starts after the leading days. The project's
    // end date is cleared before the request, so the recalculation no longer sees it.
    emit recalculationRequested(defaultPrevDays * m_lists.timeline.dayWidth());
}

void DiagramPane::showSelection()
{
    const QItemSelectionModel* selection = m_taskTree.selectionModel();
    QModelIndex selected = m_taskTree.currentIndex();
    // The current index outlives clearSelection(), so it counts only while its row is selected;
    // otherwise the first selected row stands in.
    if (!selected.isValid() || !selection->isRowSelected(selected.row(), selected.parent())) {
        const QModelIndexList rows = selection->selectedRows();
        selected = rows.isEmpty() ? QModelIndex() : rows.front();
    }
    const QRect rect = selected.isValid() ? m_taskTree.visualRect(selected) : QRect();
    // The row number comes from pixels, which relies on equal row heights and a table that scrolls
    // by pixels. With rows 22 high, a top of -44 and a scroll value of 110 give 66 / 22 = row 3. A
    // selected row hidden in a collapsed branch has no valid rectangle and gives -1.
    const int tableRow = rect.isValid()
                             ? int((rect.top() + m_taskTree.verticalScrollBar()->value())
                                   / taskRowHeightForDiagram)
                             : -1;
    // The qualified name reaches the free function; plain showSelection would find this member.
    tarnel::showSelection(m_lists, tableRow, rect.isValid() ? m_rowOf(selected) : nullptr,
                          m_optionsBar.options());
    m_diagram->viewport()->update();
}

void DiagramPane::diagramClicked(QPointF point)
{
    const int row = rowAt(point.y());
    // Cleared first, so a click above the rows or below the last one leaves nothing selected.
    m_taskTree.clearSelection();
    if (row < 0)
        return;
    // Row k of the table stands beside band k, so it is found where the table shows it.
    const int tableY = int(rowTop(row) - taskRowStartY) - m_taskTree.verticalScrollBar()->value()
                       + int(taskRowHeightForDiagram / 2);
    // The point lies mid-row, away from the borders: a row top 110 below taskRowStartY, a table
    // scrolled by 66 and rows 22 high give 110 - 66 + 11 = 55.
    const QModelIndex index = m_taskTree.indexAt(QPoint(1, tableY));
    // Whole rows are selected because isRowSelected(), used by the selection methods here, needs
    // every column. The change then runs showSelection() and showSelectedBar() through the
    // connection.
    if (index.isValid())
        m_taskTree.selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void DiagramPane::dayHeaderClicked(QPointF point)
{
    const DisplayList& header = m_lists.columns.header;
    const int index = header.hitTargetAt(point);
    // Only labels in the weekday row react. The comparison is exact, so those labels must be
    // placed at weekdayRowStartY itself.
    if (index < 0 || header[index].kind != ItemKind::Label || header[index].frame.y() != weekdayRowStartY)
        return;
    // The timer is invalid until the first click, which therefore never counts as a double one.
    const bool doubleClick = m_sinceLastDayClick.isValid()
                             && m_sinceLastDayClick.elapsed() < doubleClickMs;
    m_sinceLastDayClick.start();
    // Drops the waiting single click, so that a double click is reported once.
    m_singleClickTimer.stop();
    // Above weeks, months and quarters a double click looks closer there; only a day opens the
    // day's dialog.
    if (m_zoom != ZoomLevel::Day || m_scale > 0) {
        // setZoomLevel() is given the pointer's place in the viewport here, as from the wheel, so
        // the scroll value is taken off the document x.
        if (const auto finer = finerLevel(); doubleClick && finer)
            setZoomLevel(*finer, int(point.x()) - m_header->horizontalScrollBar()->value());
        return;
    }
    // The label's centre is used because its edges are shared with the neighbouring days.
    const Day day = m_lists.timeline.dayAt(m_lists.timeline.dayIndexAt(header[index].frame.center().x()));
    if (doubleClick) {
        emit dayClicked(day);
        return;
    }
    m_clickedDay = day;
    m_singleClickTimer.start();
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
    // Whatever opens above either pane (the find bar, a taller header) moves it as a whole.
    if ((watched == m_taskTree.viewport() || watched == &m_taskTree || watched == m_diagram)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        alignWithTable();
    // Ctrl and the wheel over the diagram or its header zoom around the pointer.
    if (event->type() == QEvent::Wheel && watched != m_taskTree.viewport()) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A purely horizontal wheel turn gives 0 and no zoom.
            const int steps = wheel->angleDelta().y();
            const int at = int(wheel->position().x());
            if (const auto level = steps > 0 ? finerLevel() : steps < 0 ? coarserLevel() : std::nullopt)
                setZoomLevel(*level, at);
            // Swallowed even at the finest or coarsest level, so Ctrl and the wheel never scroll
            // instead.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<QRectF> DiagramPane::selectedBar() const
{
    const QModelIndex current = m_taskTree.currentIndex();
    if (!current.isValid() || !m_taskTree.selectionModel()->isRowSelected(current.row(), current.parent()))
        return std::nullopt;
    const Row* task = m_rowOf(current);
    const auto& rows = m_lists.allShowingRows;
    // The lists date from the last redraw, so a row shown in the table since then may be absent
    // from them.
    const auto found = std::find(rows.begin(), rows.end(), task);
    if (!task || found == rows.end())
        return std::nullopt;
    const int row = int(found - rows.begin());
    // The planned bar is preferred; the forecast bar serves when there is none.
    return m_lists.plannedBar(row) ? m_lists.plannedBar(row) : m_lists.forecastBar(row);
}

void DiagramPane::showSelectedBar()
{
    const auto bar = selectedBar();
    const QRectF visible = m_diagram->visibleRect();
    // Scrolls only when the bar lies wholly outside the view sideways. With 200 to 1000 visible, a
    // bar from 900 to 1100 stays put, while one from 1200 to 1300 is scrolled so that its start
    // meets the left edge.
    if (!bar || (bar->right() >= visible.left() && bar->left() <= visible.right()))
        return;
    m_diagram->horizontalScrollBar()->setValue(int(std::lround(bar->x())));
}

} // namespace tarnel
