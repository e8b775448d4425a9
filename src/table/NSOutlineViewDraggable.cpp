// The task table's view.
#include "table/NSOutlineViewDraggable.h"

#include "engine/Diagnostics.h"
#include "table/TaskCellDelegates.h"
#include "table/TaskColumns.h"
#include "table/TaskTableModel.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>

#include <string>

namespace tarnel {

// Shows the task tree as an outline and lets a task be dragged by its number cell alone. A drag
// passes from the mouse press through startDrag and the drag events to dropEvent, linked by
// m_pressedNumberCell and then m_draggingRow, which is set only while the drag runs. The view
// moves nothing itself: a drop emits taskDropped with the new parent and position, and the
// receiver does the work.
NSOutlineViewDraggable::NSOutlineViewDraggable(QWidget* parent)
    : QTreeView(parent)
    , m_resourceDelegate(new ResourceCellDelegate(this))
{
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | SelectedClicked);
    // Makes the scroll bar's value a pixel offset, which shownRowOf adds to a row's top.
    setVerticalScrollMode(ScrollPerPixel);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(DragDrop);
    setItemDelegate(new TextCellDelegate(this));
    setAccessibleName(tr("任务表"));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(true);

    connect(m_resourceDelegate, &ResourceCellDelegate::clicked, this,
            &NSOutlineViewDraggable::resourceClicked);
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (diagnosticsEnabled())
            diag("doubleClickedTasksCell:::" + std::to_string(shownRowOf(index)) + "::"
                 + std::to_string(header()->visualIndex(index.column())));
    });
}

void NSOutlineViewDraggable::setTaskModel(TaskTableModel* model)
{
    // The model goes in first: until then the header has no sections to resize.
    setModel(model);
    for (int column = 0; column < model->columnCount(); ++column) {
        switch (taskColumnAt(column)->kind) {
        case CellKind::Date:
            setItemDelegateForColumn(column, new DateCellDelegate(this));
            // Room for the date field and its clear button while editing.
            header()->resizeSection(column, 140);
            break;
        case CellKind::Resource:
            setItemDelegateForColumn(column, m_resourceDelegate);
            break;
        case CellKind::Text:
            break;
        }
    }
    // Names are indented by level; numbers stay in one straight column.
    setTreePosition(int(ColumnCode::Task) - 1);
    // The column codes are one above the model's column indexes, hence the - 1.
    header()->resizeSection(int(ColumnCode::No) - 1, 60);
    header()->resizeSection(int(ColumnCode::Task) - 1, 240);
}

// The returned function asks the view each time it is called, so it sees the current expansion and
// must not outlive the view.
TaskTableModel::ChildrenShown NSOutlineViewDraggable::childrenShown() const
{
    return [this](const QModelIndex& index) { return isExpanded(index); };
}

void NSOutlineViewDraggable::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    // During editing the current index's widget is its editor; commitData writes its value through
    // the delegate without closing it.
    if (QWidget* editor = indexWidget(currentIndex()))
        commitData(editor);
}

void NSOutlineViewDraggable::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex pressed = indexAt(event->position().toPoint());
    const TaskColumn* column = taskColumnAt(pressed.column());
    // Set before the base class handles the press, and cleared by a press in another column, so an
    // earlier number cell cannot start a drag.
    m_pressedNumberCell = column && column->code == ColumnCode::No ? pressed : QModelIndex();
    QTreeView::mousePressEvent(event);
}

void NSOutlineViewDraggable::startDrag(Qt::DropActions)
{
    if (!m_pressedNumberCell.isValid())
        return;
    diag("beginDragging");
    m_draggingRow = m_pressedNumberCell;
    auto* data = new QMimeData;
    // The data is empty: its format only marks the drag, and the dropped row is read from
    // m_draggingRow.
    data->setData(TaskTableModel::taskRowMimeType, {});
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The move itself happens at the drop; nothing is removed here afterwards.
    drag->exec(Qt::MoveAction);
    m_draggingRow = QPersistentModelIndex();
}

bool NSOutlineViewDraggable::isOwnDrag(const QDropEvent* event) const
{
    // The source is checked too, since another view's drag may carry the same format while
    // m_draggingRow names a row of this one.
    return event->source() == this && m_draggingRow.isValid()
           && event->mimeData()->hasFormat(TaskTableModel::taskRowMimeType);
}

void NSOutlineViewDraggable::dragEnterEvent(QDragEnterEvent* event)
{
    if (isOwnDrag(event))
        QTreeView::dragEnterEvent(event);
    else
        event->ignore();
}

void NSOutlineViewDraggable::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class works out the drop indicator's position here, which dropEvent relies on.
    if (isOwnDrag(event))
        QTreeView::dragMoveEvent(event);
    else
        event->ignore();
}

void NSOutlineViewDraggable::dropEvent(QDropEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (!isOwnDrag(event) || !target.isValid()) {
        event->ignore();
        return;
    }
    const QModelIndex row = target.siblingAtColumn(0);
    // The position counts the target's siblings with the dragged row still in place: below row 4
    // gives 5. A drop on a row is refused, so it never nests a task.
    switch (dropIndicatorPosition()) {
    case AboveItem:
        emit taskDropped(m_draggingRow, row.parent(), row.row());
        break;
    case BelowItem:
        emit taskDropped(m_draggingRow, row.parent(), row.row() + 1);
        break;
    case OnItem:
    case OnViewport:
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The base dropEvent is not called, so its clearing up is done here: scrolling stops, the
    // dragging state ends and the indicator is painted away.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

int NSOutlineViewDraggable::shownRowOf(const QModelIndex& index) const
{
    const QRect rect = visualRect(index);
    // A row under a closed parent has no rectangle and gives -1. Otherwise, with rows 22 pixels
    // high, a top of 22 in a view scrolled by 44 gives 66 / 22 = 3.
    if (!rect.isValid())
        return -1;
    return (rect.top() + verticalScrollBar()->value()) / taskRowHeight;
}

} // namespace tarnel
