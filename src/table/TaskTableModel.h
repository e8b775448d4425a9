// The task tree as a Qt item model: one row per task, children under their parent, seventeen
// columns. Edits go through the change road; a recalculation's new values arrive as changed data,
// never as a reset, so an open editor, the expansion and the selection survive them.
#pragma once

#include "document/Clock.h"
#include "document/ProjectDocument.h"
#include "document/editing/ProjectChanges.h"

#include <QAbstractItemModel>

#include <functional>

namespace tarnel {

class TaskTableModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Roles beyond Qt's: the task's day of a date cell (a QDate, or nothing when empty); the tag
    // of an editable text cell: the task's number × 1000 + the column code; and, for a date cell,
    // where an empty one starts: the project start for its calendar, today for "+3".
    enum Role { DateRole = Qt::UserRole + 1, TagRole, CalendarStartRole, TodayRole };

    // What a drag of a task row carries; only this table's own drags carry it.
    static constexpr QLatin1String taskRowMimeType{"application/x-tarnel-task-row"};

    TaskTableModel(ProjectDocument& document, ProjectChanges& changes, const Clock& clock,
                   QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    // Tasks drop only between rows, never onto one.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;

    // The task of an index; null for the invisible root.
    static Row* rowOf(const QModelIndex& index);
    QModelIndex indexOf(const Row& row, int column = 0) const;

    // Whether a view shows the children of a task's index.
    using ChildrenShown = std::function<bool(const QModelIndex&)>;

    // Before the tree is replaced or changes shape: the views let go of every task.
    void beginReplacingTasks();
    // After beginReplacingTasks(): the views take the new tree. Otherwise: every value anew.
    void reload(const ChildrenShown& childrenShown = {});
    // Every shown value anew, parent by parent, without touching the tree's shape. Children that
    // no view shows are left to the views' next look at them: announcing them costs a view a
    // search of its rows for each. Without `childrenShown`, every task's are announced.
    void refreshValues(const ChildrenShown& childrenShown = {});

    // Around one change of shape: the views move their rows, keeping expansion, selection and
    // scroll position of the rest of the table.
    void taskWillBeInserted(const Row* parent, std::size_t position);
    void taskInserted();
    void taskWillBeRemoved(const Row& task);
    void taskRemoved();
    void taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition);
    void taskMoved();

private:
    ProjectDocument& m_document;
    ProjectChanges& m_changes;
    const Clock& m_clock;
    bool m_replacing = false;

    const RowList& childrenOf(const QModelIndex& parent) const;
    QModelIndex indexOfParent(const Row* parent) const;
};

} // namespace tarnel
