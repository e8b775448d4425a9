// The window's undo history: the 编辑 menu names each step, takes it back and does it again, the
// unsaved mark follows the saved state, keys in a cell being edited stay the editor's, and a new
// project starts an empty history.
#include "shell/MainWindowTest.h"

#include "document/TestSupport.h"
#include "platform/EmptyableDateEdit.h"
#include "table/TaskTreeView.h"
#include "table/TaskTableModel.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

class HistoryTest : public MainWindowTest {
protected:
    QUndoStack& history = view.history();
    TaskTableModel& model = view.model();

    QAction* editAction(int which)
    {
        for (QAction* menu : window.menuBar()->actions())
            if (menu->text() == "编辑(&E)")
                return menu->menu()->actions().value(which);
        return nullptr;
    }
    QAction* undoAction() { return editAction(0); }
    QAction* redoAction() { return editAction(1); }

    // A cell of the task, committed as the table commits a typed text.
    void commit(const Row& task, ColumnCode code, const char* text)
    {
        ASSERT_TRUE(model.setData(model.indexOf(task, columnIndexOf(code)), QString::fromUtf8(text)));
    }

    // Top-level tasks added and named through the window's own commands.
    void addTasks(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            view.taskCommands().addTask();
            commit(*view.taskCommands().selectedTask(), ColumnCode::Task, name);
        }
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        forEachDepthFirst(view.document().project.rows, [&found](const Row& task) { found.push_back(task.task.str()); });
        return found;
    }

    std::string title() const { return window.windowTitle().toStdString(); }
};

TEST_F(HistoryTest, TheEditMenuNamesEachStepAndTakesItBackAndDoesItAgain)
{
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    addTasks({"A", "B", "C"});
    ASSERT_NE(undoAction(), nullptr);
    EXPECT_EQ(undoAction()->text(), "撤销(&U) 修改任务名称");
    EXPECT_FALSE(redoAction()->isEnabled());

    view.taskTree().setCurrentIndex(model.indexOf(*view.document().project.rows[1]));
    Row* removed = view.taskCommands().selectedTask();
    view.taskCommands().removeTask();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(undoAction()->text(), "撤销(&U) 删除任务");

    undoAction()->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(view.taskCommands().selectedTask(), removed);
    EXPECT_EQ(redoAction()->text(), "重做(&R) 删除任务");
    EXPECT_TRUE(redoAction()->isEnabled());

    redoAction()->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));

    // Back to the empty project and forward to the end, one step at a time.
    while (history.canUndo())
        undoAction()->trigger();
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(undoAction()->text(), "撤销(&U)");
    while (history.canRedo())
        redoAction()->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(HistoryTest, TheUnsavedMarkFollowsTheSavedState)
{
    test::TempFolder folder;
    addTasks({"A"});
    view.document().savedFilePath = (folder / "plan.trl").string();
    view.commands().save();
    EXPECT_EQ(title(), "Tarnel - plan.trl");

    commit(*view.document().project.rows[0], ColumnCode::Task, "renamed");
    EXPECT_EQ(title(), "Tarnel - plan.trl（未保存）");
    undoAction()->trigger();
    EXPECT_EQ(title(), "Tarnel - plan.trl");
    EXPECT_FALSE(view.document().unsavedChanges);
    redoAction()->trigger();
    EXPECT_EQ(title(), "Tarnel - plan.trl（未保存）");
    EXPECT_TRUE(view.document().unsavedChanges);

    // Undoing past the saved state leaves something to save as well.
    undoAction()->trigger();
    undoAction()->trigger();
    EXPECT_TRUE(view.document().unsavedChanges);
}

// A value typed again as it stands changes nothing: no step, nothing to save.
TEST_F(HistoryTest, ARetypedUnchangedValueLeavesThePlanSaved)
{
    test::TempFolder folder;
    addTasks({"A"});
    view.document().savedFilePath = (folder / "plan.trl").string();
    view.commands().save();
    const int steps = history.count();

    commit(*view.document().project.rows[0], ColumnCode::Task, "A");
    EXPECT_FALSE(view.document().unsavedChanges);
    EXPECT_EQ(title(), "Tarnel - plan.trl");
    EXPECT_EQ(history.count(), steps);
}

TEST_F(HistoryTest, WhatTheRecalculationStretchedGoesBackWithTheStep)
{
    view.taskCommands().addTask();
    view.taskCommands().addSubTask();
    Row& parent = *view.document().project.rows[0];
    Row& child = *parent.children[0];
    waitForRedraw();
    ASSERT_EQ(parent.days, 1);

    commit(child, ColumnCode::Days, "5");
    waitForRedraw();
    EXPECT_EQ(parent.days, 5);
    undoAction()->trigger();
    waitForRedraw();
    EXPECT_EQ(child.days, 1);
    EXPECT_EQ(parent.days, 1);
    redoAction()->trigger();
    waitForRedraw();
    EXPECT_EQ(parent.days, 5);

    // Two actions in one burst: the rename starts before the wait after the longer child is over.
    const int steps = history.count();
    commit(child, ColumnCode::Days, "9");
    commit(parent, ColumnCode::Task, "renamed");
    waitForRedraw();
    EXPECT_EQ(parent.days, 9);
    // What the recalculations wrote joined the two steps instead of making steps of their own.
    EXPECT_EQ(history.count(), steps + 2);
    undoAction()->trigger();
    waitForRedraw();
    EXPECT_EQ(parent.task, "（新的任务）");
    EXPECT_EQ(parent.days, 9);
    undoAction()->trigger();
    waitForRedraw();
    EXPECT_EQ(child.days, 5);
    EXPECT_EQ(parent.days, 5);
}

TEST_F(HistoryTest, EachConfirmedDateIsOneStepAndEscapeTakesTypingBack)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const std::optional<Day> before = view.document().project.projPlanningEndDate;
    EmptyableDateEdit& end = view.projPlanningEndDateEdit();
    end.setFocus();
    const auto retype = [&end](const char* text, Qt::Key key) {
        end.selectAll();
        QTest::keyClicks(&end, QString::fromUtf8(text));
        QTest::keyClick(&end, key);
    };
    retype("2024/05/01", Qt::Key_Return);
    retype("2024/05/15", Qt::Key_Return);
    retype("2024/06/30", Qt::Key_Escape);
    EXPECT_EQ(end.text(), "2024/05/15");
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(undoAction()->text(), "撤销(&U) 修改计划结束日期");
    undoAction()->trigger();
    EXPECT_EQ(view.document().project.projPlanningEndDate, test::day("2024/05/01"));
    undoAction()->trigger();
    EXPECT_EQ(view.document().project.projPlanningEndDate, before);

    // A date cell: Escape leaves it as it was, Return writes it as one step and moves down.
    addTasks({"A", "B"});
    const int steps = history.index();
    TaskTreeView& table = view.taskTree();
    const Row& first = *view.document().project.rows[0];
    const QModelIndex cell = model.indexOf(first, columnIndexOf(ColumnCode::ActualStartDate));
    // Keys go where the keyboard is, as the user types them.
    const auto type = [](const char* keys) {
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(QApplication::focusWidget(), *key);
    };
    table.setFocus();
    table.setCurrentIndex(cell);
    type("2024/3/5");
    ASSERT_NE(qobject_cast<EmptyableDateEdit*>(QApplication::focusWidget()), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(first.actualStartDate);
    EXPECT_EQ(table.currentIndex(), cell);
    type("2024/3/5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();   // the table closes an editor on Return a moment later
    EXPECT_EQ(first.actualStartDate, "2024/03/05");
    EXPECT_EQ(history.index(), steps + 1);
    EXPECT_EQ(table.currentIndex(), model.indexOf(*view.document().project.rows[1], cell.column()));
}

TEST_F(HistoryTest, KeysInACellBeingEditedAreTheEditors)
{
    addTasks({"A"});
    undoAction()->trigger();   // a step to redo as well as steps to undo
    const int steps = history.index();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QModelIndex cell = model.indexOf(*view.document().project.rows[0], columnIndexOf(ColumnCode::Task));
    view.taskTree().setCurrentIndex(cell);
    view.taskTree().edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view.taskTree().indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, "xy");

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "（新的任务）");   // the typing taken back
    for (const QKeyCombination keys : {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y})
        QTest::keyClick(editor, keys.key(), keys.keyboardModifiers());
    EXPECT_EQ(history.index(), steps);
    EXPECT_TRUE(history.canRedo());
    EXPECT_EQ(view.taskTree().indexWidget(cell), editor);

    // Out of the editor, the same key takes the last step back.
    editor->selectAll();
    QTest::keyClicks(editor, "B");
    view.commitOpenEditor();
    EXPECT_EQ(history.index(), steps + 1);
    view.taskTree().setFocus();
    QTest::keyClick(&view.taskTree(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(history.index(), steps);
    EXPECT_EQ(names(), (std::vector<std::string>{"（新的任务）"}));
}

TEST_F(HistoryTest, ANewProjectStartsAnEmptyHistory)
{
    addTasks({"A", "B"});
    ASSERT_TRUE(history.canUndo());
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "确定")
                return button->click();
        FAIL() << "no button 确定";
    });
    view.commands().newProject();
    EXPECT_EQ(history.count(), 0);
    EXPECT_FALSE(undoAction()->isEnabled());
    EXPECT_EQ(title(), "Tarnel - 未命名.trl");
}

} // namespace
} // namespace tarnel
