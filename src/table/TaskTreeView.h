// The task table: an outline of the task tree with a row per shown task, 22 pixels high so that it
// lines up with the diagram's bands.
#pragma once

#include "table/TaskTableModel.h"

#include <QPersistentModelIndex>
#include <QSet>
#include <QString>
#include <QTreeView>

namespace tarnel {

class ResourceCellDelegate;

class TaskTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit TaskTreeView(QWidget* parent = nullptr);

    // Takes the model and gives each column the delegate of its kind of cell.
    void setTaskModel(TaskTableModel* model);

    // Which tasks' children this view shows, for the model's refreshes.
    TaskTableModel::ChildrenShown childrenShown() const;

    // Writes what an open cell editor holds; the editor stays open.
    void commitOpenEditor();

    // The row's position among the rows on screen, from 0 at the top of the whole outline.
    int shownRowOf(const QModelIndex& index) const;

    // The tasks shown with their subtasks open, by identity, and opening those of a set again:
    // what a plan looked like when it was last open.
    QSet<QString> expandedTaskUuids() const;
    void expandTasks(const QSet<QString>& taskUuids);

    // Makes the cell current and opens it for typing, as after adding a task.
    void editCell(const QModelIndex& cell);

signals:
    // The resource cell of a task was clicked.
    void resourceClicked(const QModelIndex& index);
    // A task dragged by its number in this table was dropped between rows: under `parent` (the
    // root for the top level) before its child `row`.
    void taskDropped(const QModelIndex& dragged, const QModelIndex& parent, int row);

protected:
    // The keyboard works as in a spreadsheet: arrows move the current cell, Tab and Shift+Tab go
    // to the next and previous cell the user fills in, round the table, Return moves down, and
    // typing starts editing the current cell with what was typed. On the 任务 column Right and
    // Left open and close a task's subtasks, as in any tree, and Ctrl+Right and Ctrl+Left do
    // so in every column; * opens everything under the task; Ctrl+Tab goes on to the next pane.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // The current cell has a 2-pixel frame in the highlight colour, plain in any palette.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ResourceCellDelegate* m_resourceDelegate;

    // Opens or closes the task's subtasks, or goes to its parent; whether the key did anything.
    bool openOrClose(const QModelIndex& current, bool open);
    QModelIndex lastShownRow() const;
    // The number cell under the last press: the only place a drag may start.
    QPersistentModelIndex m_pressedNumberCell;
    // The task being dragged, while a drag from this table is under way; a removal clears it.
    QPersistentModelIndex m_draggingRow;

    // Only drags that started here, carrying a task of this table, may drop.
    bool isOwnDrag(const QDropEvent* event) const;
};

} // namespace tarnel
