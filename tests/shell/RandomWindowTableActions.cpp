// What the random user does in the task table: edits, structure commands, drops, expanding, undo and redo.
#include "RandomWindowUser.h"

#include "engine/TaskTree.h"
#include "shell/window/TaskToolBar.h"
#include "table/TaskColumns.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QTest>
#include <QUndoStack>

namespace tarnel::test {

// Column and text are drawn independently, so a number column may be handed a name and a time
// column a list of predecessors.
void WindowUser::commitText()
{
    // PrevTasks stands twice among the ten entries, so it is drawn two times in ten and the others
    // once.
    const ColumnCode codes[] = {ColumnCode::Task, ColumnCode::Days, ColumnCode::PrevTasks,
                                ColumnCode::PlanningStartTime, ColumnCode::ActualStartTime,
                                ColumnCode::ActualEndTime, ColumnCode::ActualDelayDays,
                                ColumnCode::No, ColumnCode::PrevTasks, ColumnCode::PercentComplete};
    // The numbers probe limits: 1e400 is beyond the range of a double, while 1e300 fits a double
    // but no 64-bit integer. The lists hold an empty item (4,,1) and repeats (1,1,1).
    const char* texts[] = {"", "x", "3", "0.5", "1,2", "2,5,7", "-1", "99", "改名",
                           "1e400", "4,,1", "1000000000", "1e300", "0", "9999", "1,1,1",
                           "ｆｕｌｌ", "<b>", "2SS+1", "1FF-2,3SF", "3fs+0.5d", "1SS+999999",
                           "2SF-1000000", "1ss,1ff", "100", "50"};
    Row* task = anyTask();
    if (!task)
        return;
    const ColumnCode code = m_draw.pick(codes);
    const char* text = m_draw.pick(texts);
    log("commit " + std::to_string(task->no) + " column " + std::to_string(int(code)) + " '" + text + "'");
    // The result of setData is not checked: a refused text is as acceptable here as a changed
    // cell.
    view.model().setData(view.model().indexOf(*task, columnIndexOf(code)), QString::fromUtf8(text));
}

void WindowUser::commitDate()
{
    const ColumnCode codes[] = {ColumnCode::PlanningStartDate, ColumnCode::ActualStartDate,
                                ColumnCode::ActualEndDate};
    Row* task = anyTask();
    if (!task)
        return;
    const ColumnCode code = m_draw.pick(codes);
    // The date may be null. It is then logged as empty text and still handed to the model, whereas
    // dayDialog returns on it.
    const QDate date = anyDate();
    log("date " + std::to_string(task->no) + " column " + std::to_string(int(code)) + " "
        + date.toString(Qt::ISODate).toStdString());
    view.model().setData(view.model().indexOf(*task, columnIndexOf(code)), date);
}

void WindowUser::structureCommand()
{
    Row* task = m_draw.chance(90) ? anyTask() : nullptr;
    // One time in ten, and whenever the plan is empty, this clears the selection, so the commands
    // also run with no task to work on.
    select(task);
    // The five structure commands and the milestone command.
    const int command = m_draw.below(6);
    log("structure " + std::to_string(command) + " on " + (task ? std::to_string(task->no) : "none"));
    QList<QAction*> actions = view.taskCommands().actions();
    // The command is picked by its place in the list, so there must be at least six actions.
    // Reordering them changes what a seed replays.
    actions[command]->trigger();
}

void WindowUser::drop()
{
    Row* task = anyTask();
    if (!task)
        return;
    Row* parent = m_draw.chance(40) ? nullptr : anyTask();
    // A task cannot go under itself or one of its own descendants, as that would close a loop of
    // parents. Such a draw becomes a drop at the top level.
    if (parent && isInSubtree(*parent, *task))
        parent = nullptr;
    const auto& siblings = childrenOf(view.document().project.rows, parent);
    // The row may equal the number of siblings, meaning after the last one: three siblings give 0
    // to 3. A task moved within its own list is still counted there.
    const int row = m_draw.below(int(siblings.size()) + 1);
    log("drop " + std::to_string(task->no) + " under " + (parent ? std::to_string(parent->no) : "top")
        + " at " + std::to_string(row));
    // The signal is emitted directly, without a mouse drag, and an invalid index stands for the
    // top level.
    emit view.taskTree().taskDropped(view.model().indexOf(*task),
                                       parent ? view.model().indexOf(*parent) : QModelIndex(), row);
}

void WindowUser::resourceChooser()
{
    Row* task = anyTask();
    if (!task)
        return;
    log("resources of " + std::to_string(task->no));
    view.cellResourceButtonClicked(view.model().indexOf(*task, columnIndexOf(ColumnCode::Resource)));
}

void WindowUser::undoOrRedo()
{
    QUndoStack& history = view.history();
    // One to three steps, each drawn as undo or redo by itself. QUndoStack ignores a step past
    // either end of the history, so no check is needed.
    for (int times = 1 + m_draw.below(3); times > 0; --times) {
        const bool undo = m_draw.chance(60);
        log(undo ? "undo" : "redo");
        undo ? history.undo() : history.redo();
    }
}

void WindowUser::expandOrCollapse()
{
    TaskTreeView& table = view.taskTree();
    switch (m_draw.below(3)) {
    case 0:
        log("expand all");
        table.expandAll();
        break;
    case 1:
        log("collapse all");
        table.collapseAll();
        break;
    default:
        if (Row* task = anyTask()) {
            log("toggle " + std::to_string(task->no));
            const QModelIndex index = view.model().indexOf(*task);
            table.setExpanded(index, !table.isExpanded(index));
        }
    }
}

void WindowUser::typeInEditor()
{
    Row* task = anyTask();
    if (!task)
        return;
    const int column = m_draw.below(columnCount);
    const QModelIndex cell = view.model().indexOf(*task, column);
    // The column counts from 0 here while column codes count from 1, so adding one makes this
    // number agree with those that commitText and commitDate log.
    log("type into " + std::to_string(task->no) + " column " + std::to_string(column + 1));
    TaskTreeView& table = view.taskTree();
    table.setCurrentIndex(cell);
    table.edit(cell);
    // There is no widget when the cell did not open an editor, and then nothing is typed.
    // Otherwise half of the editors are still open when the current cell moves below.
    if (QWidget* editor = table.indexWidget(cell)) {
        QTest::keyClicks(editor, QStringLiteral("12"));
        if (m_draw.chance(50))
            view.commitOpenEditor();
    }
    // Moving on closes the editor, as a click elsewhere does.
    table.setCurrentIndex(view.model().index(0, 0));
}

} // namespace tarnel::test
