// The task table's view.
#include "table/TaskTreeView.h"

#include "engine/Diagnostics.h"
#include "platform/NestedLoop.h"
#include "table/TaskCellDelegates.h"
#include "table/TaskColumns.h"
#include "table/TaskTableModel.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <string>

namespace tarnel {

// Several settings here carry code further down: the movable header sections are why moveCursor()
// works in visual order, and the row height and scroll mode are what shownRowOf() counts with.
TaskTreeView::TaskTreeView(QWidget* parent)
    : QTreeView(parent)
    , m_resourceDelegate(new ResourceCellDelegate(this))
{
    // Equal heights spare the view from measuring each row, and shownRowOf() relies on them when
    // it divides by taskRowHeight.
    setUniformRowHeights(true);
    // The current cell, not the whole row, shows where typing goes.
    setAllColumnsShowFocus(false);
    setTabKeyNavigation(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | SelectedClicked);
    // The scroll bar's value is then in pixels, not rows, as shownRowOf() needs when it adds it to
    // a cell's top.
    setVerticalScrollMode(ScrollPerPixel);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(DragDrop);
    // The default for the whole table; setTaskModel() puts other delegates over it for the date
    // and resource columns.
    setItemDelegate(new TextCellDelegate(this));
    setAccessibleName(tr("任务表"));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(true);

    connect(m_resourceDelegate, &ResourceCellDelegate::clicked, this,
            &TaskTreeView::resourceClicked);
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (diagnosticsEnabled())
            diag("doubleClickedTasksCell:::" + std::to_string(shownRowOf(index)) + "::"
                 + std::to_string(header()->visualIndex(index.column())));
    });
}

void TaskTreeView::setTaskModel(TaskTableModel* model)
{
    // The model comes first: the header has no sections to resize until it knows the columns.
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
    setTreePosition(columnIndexOf(ColumnCode::Task));
    header()->resizeSection(columnIndexOf(ColumnCode::No), 60);
    header()->resizeSection(columnIndexOf(ColumnCode::Task), 240);
    // Every title shows whole, in whichever language.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header()) + 8;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // A section only grows here: the task column stays at 240 if its title needs 70, while a
        // narrower one widens to fit its title.
        header()->resizeSection(column, std::max(header()->sectionSize(column),
                                                 header()->fontMetrics().horizontalAdvance(title) + margins));
    }
}

QSet<QString> TaskTreeView::expandedTaskUuids() const
{
    QSet<QString> expanded;
    const std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        for (int row = 0, rows = model()->rowCount(parent); row < rows; ++row) {
            const QModelIndex task = model()->index(row, 0, parent);
            // A closed task ends the walk down its branch, so an open task below a closed one is
            // not noted. A task without a uuid is not noted either, but its children are still
            // visited.
            if (!isExpanded(task))
                continue;
            if (const Row* shown = TaskTableModel::rowOf(task); shown && shown->uuid)
                expanded.insert(QString::fromUtf8(*shown->uuid));
            visit(task);
        }
    };
    if (model())
        visit({});
    return expanded;
}

void TaskTreeView::expandTasks(const QSet<QString>& taskUuids)
{
    if (taskUuids.isEmpty() || !model())
        return;
    // Each expansion is only noted until the one layout that follows.
    scheduleDelayedItemsLayout();
    const std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        for (int row = 0, rows = model()->rowCount(parent); row < rows; ++row) {
            const QModelIndex task = model()->index(row, 0, parent);
            const Row* shown = TaskTableModel::rowOf(task);
            // Tasks are opened from the top down, and a branch is left at its first task that is
            // not in the set. Uuids that match no task are simply never met.
            if (!shown || !shown->uuid || shown->children.empty()
                || !taskUuids.contains(QString::fromUtf8(*shown->uuid)))
                continue;
            setExpanded(task, true);
            visit(task);
        }
    };
    visit({});
}

TaskTableModel::ChildrenShown TaskTreeView::childrenShown() const
{
    // Expansion is read at each call, not when the function is made. It holds `this`, so it must
    // not be used after the view is gone.
    return [this](const QModelIndex& index) { return isExpanded(index); };
}

void TaskTreeView::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    // For a cell being edited, indexWidget() gives its editor. commitData() then has the delegate
    // write to the model without closing it.
    if (QWidget* editor = indexWidget(currentIndex()))
        commitData(editor);
}

void TaskTreeView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex pressed = indexAt(event->position().toPoint());
    const TaskColumn* column = taskColumnAt(pressed.column());
    // A press on any other cell clears the remembered one, so a drag begun there ends at the first
    // check in startDrag().
    m_pressedNumberCell = column && column->code == ColumnCode::No ? pressed : QModelIndex();
    QTreeView::mousePressEvent(event);
}

void TaskTreeView::startDrag(Qt::DropActions)
{
    if (!m_pressedNumberCell.isValid())
        return;
    diag("beginDragging");
    m_draggingRow = m_pressedNumberCell;
    auto* data = new QMimeData;
    // The format name alone marks the drag, so the data is empty; dropEvent() takes the task from
    // `m_draggingRow`.
    data->setData(TaskTableModel::taskRowMimeType, {});
    auto* drag = new QDrag(this);
    // The drag takes over the data, and Qt deletes the drag itself once it is over, so neither is
    // deleted here.
    drag->setMimeData(data);
    // The move itself happens at the drop; nothing is removed here afterwards.
    {
        const NestedLoop dragging;
        drag->exec(Qt::MoveAction);
    }
    // exec() returns only after the drop, so dropEvent() has already run with the row still set.
    // Clearing it makes isOwnDrag() refuse whatever comes later.
    m_draggingRow = QPersistentModelIndex();
}

bool TaskTreeView::isOwnDrag(const QDropEvent* event) const
{
    // source() is null for a drag from another application. The row turns invalid if its task is
    // removed during the drag, and the drop is then refused.
    return event->source() == this && m_draggingRow.isValid()
           && event->mimeData()->hasFormat(TaskTableModel::taskRowMimeType);
}

void TaskTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (isOwnDrag(event))
        QTreeView::dragEnterEvent(event);
    else
        event->ignore();
}

void TaskTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (isOwnDrag(event))
        QTreeView::dragMoveEvent(event);
    else
        event->ignore();
}

void TaskTreeView::dropEvent(QDropEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (!isOwnDrag(event) || !target.isValid()) {
        event->ignore();
        return;
    }
    // The cell under the pointer may be in any column; column 0 stands for the task.
    const QModelIndex row = target.siblingAtColumn(0);
    switch (dropIndicatorPosition()) {
    case AboveItem:
        emit taskDropped(m_draggingRow, row.parent(), row.row());
        break;
    case BelowItem:
        // The row counts the dragged task as still in its place. With task 1 dropped below task 3
        // of the same list this gives 4, whereas TaskTableModel::taskWillMove() would take 3 for
        // the same move.
        emit taskDropped(m_draggingRow, row.parent(), row.row() + 1);
        break;
    case OnItem:
    case OnViewport:
        event->ignore();
        return;
    }
    // The base class's dropEvent(), which would pass the data on to the model, is not called, so
    // its tidying up is done here: scrolling stops, the dragging state ends and the drop indicator
    // is painted over. After the signal `target` and `row` may be out of date and are not used
    // again.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

namespace {

// The cells whose values the user enters: name to actual end time, resources included.
bool isEnteredCell(const QModelIndex& index)
{
    // A range over the numbers of the codes, so a column code added between these two counts as
    // entered by the user.
    const TaskColumn* column = taskColumnAt(index.column());
    return column && int(column->code) >= int(ColumnCode::Task)
           && int(column->code) <= int(ColumnCode::ActualEndTime);
}

bool isPrintable(const QKeyEvent* event)
{
    const QString text = event->text();
    // Shift is allowed, since capitals and many signs need it; with Ctrl, Alt or Meta the key is a
    // command, not text.
    return !text.isEmpty() && text.front().isPrint()
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

QModelIndex TaskTreeView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QTreeView::moveCursor(action, modifiers);
    const int visual = header()->visualIndex(current.column());
    const int columns = header()->count();
    switch (action) {
    case MoveLeft:
    case MoveRight: {
        // Steps go by visual place because the user can move columns about, and hidden columns are
        // passed over. At the edge of the table the current cell stays.
        for (int v = visual + (action == MoveLeft ? -1 : 1); v >= 0 && v < columns;
             v += action == MoveLeft ? -1 : 1) {
            const int column = header()->logicalIndex(v);
            if (!isColumnHidden(column))
                return current.siblingAtColumn(column);
        }
        return current;
    }
    case MoveNext:
    case MovePrevious: {
        // Cell after cell in the order shown, on to the next row after the last one.
        const bool forward = action == MoveNext;
        QModelIndex row = current;
        int v = visual;
        // The limit ends the search when no entered column is shown. Every row has the same
        // columns, so the rest of this row and one whole further row are enough to find a cell:
        // with 17 columns the loop makes up to 37 steps, more than two rows.
        for (int steps = 0; steps <= columns * 2 + 2; ++steps) {
            v += forward ? 1 : -1;
            if (v < 0 || v >= columns) {
                // indexBelow() and indexAbove() follow the rows as shown, so subtasks of closed
                // tasks are passed over.
                QModelIndex next = forward ? indexBelow(row) : indexAbove(row);
                // Past the last row the first follows, and before the first the last: Tab stays
                // in the table, and Ctrl+Tab leaves it.
                if (!next.isValid())
                    next = forward ? model()->index(0, 0) : lastShownRow();
                if (!next.isValid())
                    return current;
                row = next;
                v = forward ? 0 : columns - 1;
            }
            const QModelIndex cell = row.siblingAtColumn(header()->logicalIndex(v));
            if (!isColumnHidden(cell.column()) && isEnteredCell(cell))
                return cell;
        }
        return current;
    }
    default:
        return QTreeView::moveCursor(action, modifiers);
    }
}

void TaskTreeView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (state() == EditingState || !current.isValid()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const TaskColumn* column = taskColumnAt(current.column());
    const bool resourceCell = column && column->kind == CellKind::Resource;
    // The keypad modifier is ignored, so Enter on the number pad works like Return.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        if (const QModelIndex below = indexBelow(current); below.isValid())
            setCurrentIndex(below.siblingAtColumn(current.column()));
        return;
    }
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        // Named with its class to get past QAbstractItemView's own version, which with Tab
        // navigation on would turn the call into a Tab key for this table.
        QAbstractScrollArea::focusNextPrevChild(true);
        return;
    }
    const bool arrow = event->key() == Qt::Key_Right || event->key() == Qt::Key_Left;
    // When openOrClose() has nothing to do the key goes on to the base class: Right on a task
    // without subtasks then moves to the next column through moveCursor().
    if (arrow && (event->modifiers() == Qt::ControlModifier || (plain && column && column->code == ColumnCode::Task))
        && openOrClose(current, event->key() == Qt::Key_Right))
        return;
    // Tested before typing, so * opens the branch on an editable cell too instead of starting an
    // edit.
    if (event->key() == Qt::Key_Asterisk) {
        expandRecursively(current.siblingAtColumn(0));
        return;
    }
    // Has to come before the test for typing, as a space counts as printable text.
    if (resourceCell && (event->key() == Qt::Key_Space || event->key() == Qt::Key_F2)) {
        emit resourceClicked(current);
        return;
    }
    // What is typed replaces the cell's text, as in a spreadsheet. On a cell that takes no text,
    // +, - and * open and close subtasks as in any outline.
    if (isPrintable(event) && (model()->flags(current) & Qt::ItemIsEditable)) {
        if (!edit(current, AllEditTriggers, nullptr))
            return;
        if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(current))) {
            // Emptied first, then sent the same key, which had gone to the view: typing 7 over 12
            // leaves 7, not 127.
            editor->clear();
            QCoreApplication::sendEvent(editor, event);
        }
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool TaskTreeView::openOrClose(const QModelIndex& current, bool open)
{
    const QModelIndex task = current.siblingAtColumn(0);
    // Left on an open task closes it, and a second Left goes to its parent. On a closed top-level
    // task nothing is left to do, and the result is false.
    if (model()->hasChildren(task) && isExpanded(task) != open) {
        setExpanded(task, open);
        return true;
    }
    // Left on a task that shows no subtasks goes to its parent, as in any tree.
    if (!open && task.parent().isValid()) {
        setCurrentIndex(task.parent().siblingAtColumn(current.column()));
        return true;
    }
    return false;
}

QModelIndex TaskTreeView::lastShownRow() const
{
    // In an empty table the row is -1, index() gives an invalid index and that is returned;
    // moveCursor() then stays where it is.
    QModelIndex last = model()->index(model()->rowCount() - 1, 0);
    while (last.isValid() && isExpanded(last) && model()->hasChildren(last))
        last = model()->index(model()->rowCount(last) - 1, 0, last);
    return last;
}

void TaskTreeView::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the frame lies on top of the cells.
    QTreeView::paintEvent(event);
    const QRect cell = visualRect(currentIndex());
    if (!cell.isValid())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen paints 1 pixel to each side of its line. Moved in by 1, the frame of a cell
    // from 0 to 100 covers 0 to 2 and 98 to 100, and does not spill onto its neighbours.
    painter.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
}

void TaskTreeView::keyboardSearch(const QString&)
{
    // Typing edits the current cell instead of jumping to a row that starts with the text.
}

void TaskTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    // Return confirms and moves down, as in a spreadsheet: once, however often the editor is closed.
    if (editor->property(closedByReturnProperty).toBool()) {
        editor->setProperty(closedByReturnProperty, false);
        const QModelIndex current = currentIndex();
        // On the last row shown there is nothing below, and the current cell stays.
        if (const QModelIndex below = indexBelow(current); below.isValid())
            setCurrentIndex(below.siblingAtColumn(current.column()));
    }
}

void TaskTreeView::editCell(const QModelIndex& cell)
{
    setFocus();
    // Made current before editing because commitOpenEditor() looks for the editor at the current
    // index; scrolling comes before edit() so that the editor opens in view.
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(cell);
    edit(cell);
}

int TaskTreeView::shownRowOf(const QModelIndex& index) const
{
    const QRect rect = visualRect(index);
    // A task under a closed parent has no rectangle on screen and gives -1.
    if (!rect.isValid())
        return -1;
    // The cell's top is measured from the visible area, so the scrolled distance is added back: a
    // row at -14 with 80 pixels scrolled is at 66, and 66 / 22 makes it row 3.
    return (rect.top() + verticalScrollBar()->value()) / taskRowHeight;
}

} // namespace tarnel
