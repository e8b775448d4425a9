// The structure commands' tool bar.
#include "shell/window/TaskToolBar.h"

#include "document/ProjectDocument.h"
#include "engine/TaskTree.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QAction>

#include <algorithm>

namespace tarnel {

// Offers the structure commands as actions and shows in the table what each one did. A triggered
// action first commits the open cell editor, then runs its command on selectedTask(), which may be
// null. The level and add commands return a StructureResult that showResult turns into focus,
// expansion and selection; removal works out its own result, and the milestone command goes
// through the project changes instead. The bar keeps references only, so the document, the
// commands, the model and the table must outlive its use.
TaskToolBar::TaskToolBar(ProjectDocument& document, StructureCommands& structure, ProjectChanges& changes,
                         TaskTableModel& model, TaskTreeView& taskTree, QWidget* parent)
    : QToolBar(parent)
    , m_document(document)
    , m_structure(structure)
    , m_changes(changes)
    , m_model(model)
    , m_taskTree(taskTree)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setAccessibleName(tr("任务命令"));
    // The menu's text carries the menu's key; the button shows the short text.
    const auto add = [this](const char* icon, const QString& text, const QString& menuText, const QString& tip,
                            QList<QKeySequence> keys, void (TaskToolBar::*command)()) {
        QAction* action = addAction(QIcon::fromTheme(QString::fromLatin1(icon)), menuText);
        action->setIconText(text);
        action->setToolTip(tip);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, command] {
            // Text still being typed has to reach the plan before the command changes the tree
            // around that cell.
            m_taskTree.commitOpenEditor();
            (this->*command)();
        });
        return action;
    };
    add("list-add", tr("添加任务"), tr("添加任务(&A)"), tr("在选中的任务之后添加同级任务"),
        {Qt::Key_Insert, Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}, &TaskToolBar::addTask);
    add("go-down", tr("添加子任务"), tr("添加子任务(&S)"), tr("在选中的任务之下添加子任务"),
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Return, Qt::CTRL | Qt::SHIFT | Qt::Key_Enter},
        &TaskToolBar::addSubTask);
    QAction* remove = add("list-remove", tr("删除任务"), tr("删除任务(&R)"), tr("删除选中的任务及其所有子任务"),
                          {Qt::Key_Delete}, &TaskToolBar::removeTask);
    // Delete belongs to the table: elsewhere, and in a cell being edited, it deletes text.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_taskTree.addAction(remove);
    add("format-indent-less", tr("提高层级"), tr("提高层级(&O)"), tr("把选中的任务移到上一层级"),
        {Qt::ALT | Qt::SHIFT | Qt::Key_Left}, &TaskToolBar::upLevel);
    add("format-indent-more", tr("降低层级"), tr("降低层级(&I)"), tr("把选中的任务移入上一个同级任务之下"),
        {Qt::ALT | Qt::SHIFT | Qt::Key_Right}, &TaskToolBar::downLevel);
    add("flag", tr("里程碑"), tr("设为或取消里程碑(&M)"), tr("把选中的任务设为 0 天的里程碑，或取消"),
        {Qt::CTRL | Qt::SHIFT | Qt::Key_M}, &TaskToolBar::toggleMilestone);
}

// The current cell counts only if its row is selected, since Qt lets the two differ. Otherwise the
// first selected row is taken, and null means that nothing is selected.
Row* TaskToolBar::selectedTask() const
{
    const QItemSelectionModel* selection = m_taskTree.selectionModel();
    const QModelIndex current = m_taskTree.currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return TaskTableModel::rowOf(current);
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? nullptr : TaskTableModel::rowOf(rows.front());
}

void TaskToolBar::showResult(const StructureResult& result)
{
    // The keyboard goes on in the table, whatever had it before the command.
    m_taskTree.setFocus();
    // Opened before the selection moves, so that a task inside this parent can be scrolled to.
    if (result.expanded)
        m_taskTree.expand(m_model.indexOf(*result.expanded));
    if (!result.selected)
        return;
    // The cell of the same column in the task's row stays current.
    const int column = std::max(0, m_taskTree.currentIndex().column());
    // Without a current cell the column is -1, which is raised to 0, the first column.
    const QModelIndex index = m_model.indexOf(*result.selected, column);
    m_taskTree.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_taskTree.scrollTo(index);
}

void TaskToolBar::addTask()
{
    editNewTask(m_structure.addTask(selectedTask()));
}

void TaskToolBar::addSubTask()
{
    editNewTask(m_structure.addSubTask(selectedTask()));
}

// Typing starts in the Task column, whichever column was current. If nothing was added, only what
// showResult does remains.
void TaskToolBar::editNewTask(const StructureResult& added)
{
    showResult(added);
    if (added.selected)
        m_taskTree.editCell(m_model.indexOf(*added.selected, columnIndexOf(ColumnCode::Task)));
}

void TaskToolBar::removeTask()
{
    Row* selected = selectedTask();
    // The row that moves into the removed one's place: the next one after its subtree.
    Row* next = nullptr;
    // Searched before the removal, while the row's parent and position can still be read. For the
    // last of three siblings, 2 + 1 < 3 fails and the search climbs to the parent; if that is the
    // first of two, 0 + 1 < 2 holds and its sibling at position 1 is next. If every level ends
    // there, next stays null and showResult selects nothing.
    for (Row* task = selected; task && !next; task = task->parent) {
        const RowList& siblings = childrenOf(m_document.project.rows, task->parent);
        if (task->position + 1 < siblings.size())
            next = siblings[task->position + 1].get();
    }
    m_structure.removeTask(selected);
    if (selected)
        showResult({next, nullptr});
}

void TaskToolBar::upLevel()
{
    showResult(m_structure.upLevel(selectedTask()));
}

void TaskToolBar::downLevel()
{
    showResult(m_structure.downLevel(selectedTask()));
}

void TaskToolBar::toggleMilestone()
{
    Row* selected = selectedTask();
    if (!selected)
        return;
    // No row moves, so the selection can stay and only the focus has to return to the table.
    m_changes.toggleMilestone(*selected);
    m_taskTree.setFocus();
}


} // namespace tarnel
