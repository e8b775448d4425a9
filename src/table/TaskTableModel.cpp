// The task table's model over the document's tree.
#include "table/TaskTableModel.h"

#include "table/TaskColumns.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>

namespace tarnel {

namespace {

const QColor markColor(Qt::red);

ColumnCode codeOf(const QModelIndex& index)
{
    return ColumnCode(index.column() + 1);
}

std::optional<Day> dayOf(const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    return Day(std::chrono::year_month_day{std::chrono::year(date.year()),
                                           std::chrono::month(unsigned(date.month())),
                                           std::chrono::day(unsigned(date.day()))});
}

} // namespace

TaskTableModel::TaskTableModel(ProjectDocument& document, ProjectChanges& changes, QObject* parent)
    : QAbstractItemModel(parent)
    , m_document(document)
    , m_changes(changes)
{
}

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
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return cellText(*row, code);
    case TagRole:
        if (taskColumn(code).kind != CellKind::Text || !taskColumn(code).editable)
            return {};
        return QVariant::fromValue(row->no * 1000 + int(code));
    case DateRole:
        if (const auto date = cellDate(*row, code))
            return *date;
        return {};
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
        if (int(code) > int(ColumnCode::ActualEndTime))
            return {};
        const auto old = oldValueText(m_document.markers, *row, code);
        const bool isNew = hasNewTaskMark(m_document.markers, *row);
        if (!old && !isNew)
            return {};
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
    const TaskColumn& column = taskColumn(codeOf(index));
    if (column.kind == CellKind::Date) {
        m_changes.commitDate(*row, column.code, dayOf(value.toDate()));
    } else {
        // The cell's text arrives as its formatter shows it, as it would on screen.
        QString text = value.toString();
        if (column.formatter)
            text = column.formatter->stringForObjectValue(text);
        m_changes.commitText(*row, column.code, text.toStdString());
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TaskTableModel::flags(const QModelIndex& index) const
{
    const TaskColumn* column = taskColumnAt(index.column());
    if (!rowOf(index) || !column)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (column->editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const TaskColumn* column = taskColumnAt(section);
    if (orientation != Qt::Horizontal || !column || role != Qt::DisplayRole)
        return {};
    return QCoreApplication::translate("tarnel::TaskTableModel", column->identifier);
}

void TaskTableModel::beginReplacingTasks()
{
    if (m_replacing)
        return;
    beginResetModel();
    m_replacing = true;
}

void TaskTableModel::reload()
{
    if (!m_replacing) {
        refreshValues();
        return;
    }
    m_replacing = false;
    endResetModel();
}

void TaskTableModel::refreshValues()
{
    const RowList& rows = m_document.project.rows;
    if (rows.empty())
        return;
    const int lastColumn = tarnel::columnCount - 1;
    emit dataChanged(index(0, 0), index(int(rows.size()) - 1, lastColumn));
    forEachDepthFirst(rows, [&](const Row& row) {
        if (!row.children.empty())
            emit dataChanged(indexOf(*row.children.front()),
                             indexOf(*row.children.back(), lastColumn));
    });
}

} // namespace tarnel
