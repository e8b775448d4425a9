// The task table's model over the document's tree.
#include "table/TaskTableModel.h"

#include "platform/QtDay.h"
#include "document/text/NumberText.h"
#include "table/TaskColumns.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QMimeData>

#include <charconv>

namespace tarnel {

namespace {

// What a cell shows that is not quite what the task holds, said in its tooltip; none otherwise.
QVariant shownDifferentlyText(const Row& row, ColumnCode code)
{
    // The days cell shows at least 0.01.
    if (code != ColumnCode::Days || !(row.days < 0.01))
        return {};
    char digits[32];
    // std::to_chars writes the shortest digits that read back as the same number, so 0.004 stays
    // 0.004 in the tooltip. It adds no closing zero byte, which is why the length is taken from
    // `end`.
    const auto end = std::to_chars(digits, digits + sizeof digits, row.days).ptr;
    return QCoreApplication::translate("tarnel::TaskTableModel", "计划天数是 %1，小于 0.01，表中显示为 0.01。")
        .arg(QString::fromLatin1(digits, int(end - digits)));
}

const QColor markColor(Qt::red);

ColumnCode codeOf(const QModelIndex& index)
{
    return columnCodeAt(index.column());
}

} // namespace

// Only references are kept, so the document, the changes and the clock must outlive the model.
TaskTableModel::TaskTableModel(ProjectDocument& document, ProjectChanges& changes,
                               const Clock& clock, QObject* parent)
    : QAbstractItemModel(parent)
    , m_document(document)
    , m_changes(changes)
    , m_clock(clock)
{
}

// Every index this model makes carries its Row pointer, whatever the column. The pointer is not
// checked: an index kept past the removal of its task must be a QPersistentModelIndex, or it
// points at nothing.
Row* TaskTableModel::rowOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<Row*>(index.internalPointer()) : nullptr;
}

const RowList& TaskTableModel::childrenOf(const QModelIndex& parent) const
{
    const Row* row = rowOf(parent);
    return row ? row->children : m_document.project.rows;
}

QModelIndex TaskTableModel::index(int row, int column, const QModelIndex& parent) const
{
    // Between beginReplacingTasks() and reload() no index is given out, so a view cannot reach
    // rows that are being taken away. Children hang under column 0 alone, as Qt's views expect.
    if (m_replacing || column < 0 || column >= tarnel::columnCount || row < 0
        || (parent.isValid() && parent.column() != 0))
        return {};
    const RowList& list = childrenOf(parent);
    if (std::size_t(row) >= list.size())
        return {};
    return createIndex(row, column, list[std::size_t(row)].get());
}

QModelIndex TaskTableModel::parent(const QModelIndex& child) const
{
    const Row* row = rowOf(child);
    if (!row || !row->parent)
        return {};
    // `position` serves as the row number here and in indexOf(), so it has to equal the task's
    // place in its parent's list whenever a view may ask. Column 0 matches what index() accepts as
    // a parent.
    return createIndex(int(row->parent->position), 0, row->parent);
}

QModelIndex TaskTableModel::indexOf(const Row& row, int column) const
{
    return createIndex(int(row.position), column, const_cast<Row*>(&row));
}

int TaskTableModel::rowCount(const QModelIndex& parent) const
{
    if (m_replacing || (parent.isValid() && parent.column() != 0))
        return 0;
    return int(childrenOf(parent).size());
}

int TaskTableModel::columnCount(const QModelIndex&) const
{
    return tarnel::columnCount;
}

bool TaskTableModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant TaskTableModel::data(const QModelIndex& index, int role) const
{
    const Row* row = rowOf(index);
    if (!row)
        return {};
    const ColumnCode code = codeOf(index);
    switch (role) {
    case Qt::EditRole:
        return cellText(*row, code);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shownCellText(*row, code);
    case TagRole:
        if (taskColumn(code).kind != CellKind::Text || !taskColumn(code).editable)
            return {};
        // Task 12 in a column with code 3 gives 12003. The two parts stay separable while the
        // codes are below 1000.
        return QVariant::fromValue(row->no * 1000 + int(code));
    case DateRole:
        if (const auto date = cellDate(*row, code))
            return *date;
        return {};
    case CalendarStartRole:
        if (taskColumn(code).kind != CellKind::Date || !m_document.project.projStartDate)
            return {};
        return qDateOf(*m_document.project.projStartDate);
    case TodayRole:
        if (taskColumn(code).kind != CellKind::Date)
            return {};
        return qDateOf(m_clock.now().day);
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
        // Compared by the numbers of the codes: a column whose code comes after ActualEndTime
        // shows neither a mark nor a tooltip, so the order of the enum matters here.
        if (int(code) > int(ColumnCode::ActualEndTime))
            return {};
        const auto old = oldValueText(m_document.markers, *row, code);
        const bool isNew = hasNewTaskMark(m_document.markers, *row);
        // Without a mark the tooltip is free to explain a rounded days cell. With one, both kinds
        // of mark give the same colour, and an old value takes the tooltip before the note on a
        // new row.
        if (!old && !isNew)
            return role == Qt::ToolTipRole ? shownDifferentlyText(*row, code) : QVariant();
        if (role == Qt::ForegroundRole)
            return QBrush(markColor);
        if (old)
            return QCoreApplication::translate("tarnel::TaskTableModel", "Old Value: ") + *old;
        return QCoreApplication::translate("tarnel::TaskTableModel", "New Row Merged in");
    }
    default:
        return {};
    }
}

bool TaskTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Row* row = rowOf(index);
    if (!row || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QPersistentModelIndex cell(index);
    const TaskColumn& column = taskColumn(codeOf(index));
    if (column.kind == CellKind::Date) {
        m_changes.commitDate(*row, column.code, dayOf(value.toDate()));
    } else {
        // The cell's text arrives as its formatter shows it, as it would on screen; but 0 days
        // make a milestone of a task without subtasks, where the formatter would show 0.01.
        QString text = value.toString();
        const bool milestone = column.code == ColumnCode::Days && row->children.empty()
                               && readNumber(text.toStdString()) == 0.0;
        if (column.formatter && !milestone)
            text = column.formatter->stringForObjectValue(text);
        m_changes.commitText(*row, column.code, text.toStdString());
    }
    // A commit that told the user something ran an event loop, under which the plan may have
    // been replaced: the cell is announced only if it is still there.
    if (cell.isValid())
        emit dataChanged(cell, cell);
    // True even when the cell has gone meanwhile: the value was handed to the changes either way.
    return true;
}

Qt::ItemFlags TaskTableModel::flags(const QModelIndex& index) const
{
    const TaskColumn* column = taskColumnAt(index.column());
    // The root takes drops because a drop between top-level rows has the root as its parent, and
    // Qt's view asks the parent's flags before it allows one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (!rowOf(index) || !column)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // A summary's % complete is its subtasks'.
    if (column->editable && !(column->code == ColumnCode::PercentComplete && !rowOf(index)->children.empty()))
        flags |= Qt::ItemIsEditable;
    // A task is dragged by its number.
    if (column->code == ColumnCode::No)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList TaskTableModel::mimeTypes() const
{
    return {QString(taskRowMimeType)};
}

Qt::DropActions TaskTableModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool TaskTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                     const QModelIndex&) const
{
    // Qt passes row -1 for a drop onto an item or into the empty area, so `row >= 0` leaves just
    // the gaps between rows.
    return row >= 0 && action == Qt::MoveAction && data->hasFormat(taskRowMimeType);
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const TaskColumn* column = taskColumnAt(section);
    if (orientation != Qt::Horizontal || !column || role != Qt::DisplayRole)
        return {};
    return QCoreApplication::translate("tarnel::TaskTableModel", column->identifier);
}

QModelIndex TaskTableModel::indexOfParent(const Row* parent) const
{
    return parent ? indexOf(*parent) : QModelIndex();
}

// Call this before the task enters the list and taskInserted() right after. Qt requires each begin
// to be closed by its end, with only the announced change between them.
void TaskTableModel::taskWillBeInserted(const Row* parent, std::size_t position)
{
    beginInsertRows(indexOfParent(parent), int(position), int(position));
}

void TaskTableModel::taskInserted()
{
    endInsertRows();
}

// The task must still be in its place: its parent and position are read here, and taskRemoved()
// follows once it is out.
void TaskTableModel::taskWillBeRemoved(const Row& task)
{
    beginRemoveRows(indexOfParent(task.parent), int(task.position), int(task.position));
}

void TaskTableModel::taskRemoved()
{
    endRemoveRows();
}

void TaskTableModel::taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition)
{
    // The views count the destination among the rows before the move: further down the same
    // list it lies one row later.
    std::size_t destination = newPosition;
    // `newPosition` is the place after the move. Moving task 1 to place 3 of its own list gives
    // destination 4; moving task 3 up to place 1 keeps 1. The new place must differ from the old
    // one, since beginMoveRows() refuses a move to where the row already lies and endMoveRows()
    // needs one begun.
    if (newParent == task.parent && newPosition > task.position)
        ++destination;
    beginMoveRows(indexOfParent(task.parent), int(task.position), int(task.position),
                  indexOfParent(newParent), int(destination));
}

void TaskTableModel::taskMoved()
{
    endMoveRows();
}

void TaskTableModel::beginReplacingTasks()
{
    // A second call before reload() does nothing, so one beginResetModel() is matched by one
    // endResetModel().
    if (m_replacing)
        return;
    beginResetModel();
    m_replacing = true;
}

void TaskTableModel::reload(const ChildrenShown& childrenShown)
{
    if (!m_replacing) {
        refreshValues(childrenShown);
        return;
    }
    // Cleared before endResetModel(), because the views ask for rows as soon as the reset ends and
    // would otherwise find the table empty.
    m_replacing = false;
    endResetModel();
}

void TaskTableModel::refreshValues(const ChildrenShown& shown)
{
    const int lastColumn = tarnel::columnCount - 1;
    const auto childrenShown = [this, &shown](const Row& row) {
        // With no callback given, every task that has children counts as shown open.
        return !row.children.empty() && (!shown || shown(indexOf(row)));
    };
    // Runs of rows in the order the views show them, each ending at a task whose children are
    // shown: a view then looks at each of its rows once, and finds each run next to the last.
    struct Place {
        const RowList* list;
        std::size_t next;
    };
    // A stack of places stands in for recursion. For A, B (open, with B1 and B2) and C, the
    // signals cover A to B, then B1 to B2, then C. An empty list is popped without a signal.
    std::vector<Place> pending{{&m_document.project.rows, 0}};
    while (!pending.empty()) {
        const RowList& list = *pending.back().list;
        const std::size_t first = pending.back().next;
        if (first == list.size()) {
            pending.pop_back();
            continue;
        }
        std::size_t last = first;
        while (last + 1 < list.size() && !childrenShown(*list[last]))
            ++last;
        emit dataChanged(indexOf(*list[first]), indexOf(*list[last], lastColumn));
        // The place to go on from is stored before the children are pushed; afterwards
        // `pending.back()` would be the children's entry.
        pending.back().next = last + 1;
        if (childrenShown(*list[last]))
            pending.push_back({&list[last]->children, 0});
    }
}

} // namespace tarnel
