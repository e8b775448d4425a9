// Taking user actions back and doing them again: each step is named for its action, keeps only what
// the action changed, and the table hears of every task that comes back or goes again.
#include "document/editing/ChangeStep.h"

#include "ChangeStepFixture.h"
#include "document/editing/Merge.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnel {
namespace {

using test::ChangeStepTest;

// Runs each action on a fresh chain of three tasks and expects one step carrying the Chinese text
// of the case.
TEST_F(ChangeStepTest, EachStepIsNamedForItsAction)
{
    struct Case {
        const char* text;
        // The action receives the fixture as an argument, so the table can be built once and each
        // lambda looks up its tasks only when it runs. A `Row` found earlier would be gone after
        // the project is reopened.
        std::function<void(ChangeStepTest&)> action;
    };
    const Case cases[] = {
        {"修改任务名称", [](auto& t) { t.changes.commitText(t.taskNo(2), ColumnCode::Task, "new"); }},
        {"修改计划天数", [](auto& t) { t.changes.commitText(t.taskNo(2), ColumnCode::Days, "4"); }},
        {"修改前置任务", [](auto& t) { t.changes.commitText(t.taskNo(3), ColumnCode::PrevTasks, "1"); }},
        {"修改实际结束日期",
         [](auto& t) { t.changes.commitDate(t.taskNo(1), ColumnCode::ActualEndDate, test::day("2024/03/08")); }},
        {"修改计划结束日期",
         [](auto& t) { t.changes.setProjectDate(ProjectDate::ProjPlanningEnd, std::nullopt); }},
        {"修改资源", [](auto& t) { t.changes.commitResources(t.taskNo(1), "张三"); }},
        {"设为休息日", [](auto& t) { t.changes.setDayOnOff("2024/03/05", false, ""); }},
        {"清除日期设置", [](auto& t) { t.changes.clearDaySetting("2024/03/06"); }},
        {"添加任务", [](auto& t) { t.structure.addTask(&t.taskNo(1)); }},
        {"添加子任务", [](auto& t) { t.structure.addSubTask(&t.taskNo(1)); }},
        {"删除任务", [](auto& t) { t.structure.removeTask(&t.taskNo(2)); }},
        {"降低层级", [](auto& t) { t.structure.downLevel(&t.taskNo(2)); }},
        {"移动任务", [](auto& t) { t.structure.drop(t.taskNo(3), nullptr, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Opened again for each case, so that task numbers such as 2 and 3 mean the same tasks
        // whatever the case before did.
        openChain(3);
        ui.steps.clear();
        c.action(*this);
        ASSERT_EQ(ui.steps.size(), 1u);
        EXPECT_EQ(lastStep().text, c.text);
    }
}

// Each action asks for what is already so or cannot be: a memo equal to the stored one, a commit
// to a computed column, a first top-level task moved up or dropped at its own place. The day
// settings and `MyStart` count as unchanged only because the project from `projectJson` already
// holds these values, so a change there affects this test.
TEST_F(ChangeStepTest, ActionsThatChangeNothingHandOverNoStep)
{
    openChain(3);
    const std::function<void()> actions[] = {
        [&] { changes.commitResources(taskNo(1), ""); },
        [&] { changes.clearDaySetting("2024/03/05"); },
        [&] { changes.setDayOnOff("2024/03/06", false, "memo"); },
        [&] { changes.setProjectDate(ProjectDate::MyStart, test::day("2024/03/04")); },
        [&] { changes.commitText(taskNo(1), ColumnCode::PredictDays, "7"); },
        [&] { structure.upLevel(&taskNo(1)); },
        [&] { structure.drop(taskNo(1), nullptr, 0); },
    };
    for (const auto& action : actions)
        action();
    // Opening settles with no step done and so leaves `ui.steps` empty; anything in it would come
    // from the actions.
    EXPECT_TRUE(ui.steps.empty());
}

TEST_F(ChangeStepTest, AStepKeepsWhatItsActionChangedNotTheProject)
{
    // A large project makes the point: renaming one task of 1000 must give one edit, not a copy of
    // the rest.
    openChain(1000);
    changes.commitText(taskNo(500), ColumnCode::Task, "renamed");
    ASSERT_EQ(lastStep().edits.size(), 1u);
    // After the action the edit holds the value from before it, "t500", which is what undoing puts
    // back.
    const auto* values = std::get_if<ValuesEdit>(&lastStep().edits[0]);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->values->task, "t500");

    // The removal holds the removed subtree; the only other edit is the one list that named it.
    structure.addSubTask(&taskNo(999));
    // Task 999 now has the new task 1000 below it, and "t1000" has become number 1001. Its list
    // named 999, so removing that task changes the list as well.
    structure.removeTask(&taskNo(999));
    const ChangeStep& removal = lastStep();
    ASSERT_EQ(removal.edits.size(), 2u);
    // The order of the edits is checked too: the removed task first, the changed list second.
    const auto* presence = std::get_if<PresenceEdit>(&removal.edits[0]);
    ASSERT_NE(presence, nullptr);
    // The step owns the removed task together with its children, so undoing can bring back the
    // same objects.
    ASSERT_TRUE(presence->held);
    EXPECT_EQ(presence->held->task, "t999");
    EXPECT_EQ(presence->held->children.size(), 1u);
    EXPECT_NE(std::get_if<ListEdit>(&removal.edits[1]), nullptr);
}

TEST_F(ChangeStepTest, TheTableHearsOfEachTaskThatComesBackOrGoesAgain)
{
    openChain(3);
    structure.removeTask(&taskNo(2));
    // Read before undoing, while the step still holds the removed row. The comparison below shows
    // that the very same object returns, not a copy.
    Row* removed = lastStep().task;
    ui.tableNotices.clear();
    EXPECT_EQ(undoStep(document, ui, lastStep()), removed);
    // The notices come in pairs around the change, one before and one after, followed by a single
    // reload.
    EXPECT_EQ(ui.tableNotices, (std::vector<std::string>{"insert under top at 1", "inserted", "reload"}));
    EXPECT_EQ(ui.recalculationRequests.back().focusTask, removed);

    ui.tableNotices.clear();
    // No task is returned, because redoing the removal leaves none to focus.
    EXPECT_EQ(redoStep(document, ui, lastStep()), nullptr);
    EXPECT_EQ(ui.tableNotices, (std::vector<std::string>{"remove t2", "removed", "reload"}));

    // With "t2" gone, "t3" has number 2, so this moves "t3" below "t1" and undoing brings it back
    // to the top level at place 1.
    structure.downLevel(&taskNo(2));
    ui.tableNotices.clear();
    undoStep(document, ui, lastStep());
    EXPECT_EQ(ui.tableNotices, (std::vector<std::string>{"move t3 under top at 1", "moved", "reload"}));
    // Single insertions, removals and moves are announced one by one and do not make the table
    // replace its tree.
    EXPECT_EQ(ui.taskReplacements, 0);
}

TEST_F(ChangeStepTest, AMergeIsOneStepWithItsMarks)
{
    openChain(2);
    const std::string before = fileText();
    auto other = readStorageObject(test::projectJson(
        test::taskJson("U1", 1, "t1 changed") + "," + test::taskJson("N1", 2, "new one") + ","
        + test::taskJson("N2", 3, "new two", "", test::taskJson("N3", 4, "new three"))));
    // The other file renames "U1", lacks "U2" and brings three new tasks, "N3" being a child of
    // "N2".
    ASSERT_TRUE(other);
    mergeRows(document, ui, other->rows);
    ASSERT_EQ(ui.steps.size(), 1u);
    EXPECT_EQ(lastStep().text, "合入项目文件");
    const std::string merged = fileText();
    // The reference is used after undo and redo, which works only if the step keeps the row itself
    // while it is out of the tree.
    Row& added = *document.markers.uuidToNewRowMap.at("N3");

    // Many tasks come back at once: the table shows the tree anew.
    const int replacements = ui.taskReplacements;
    undoStep(document, ui, lastStep());
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(document.markers.uuidToNewRowMap.empty());
    // One replacement stands for all three tasks that leave.
    EXPECT_EQ(ui.taskReplacements, replacements + 1);

    redoStep(document, ui, lastStep());
    EXPECT_EQ(fileText(), merged);
    // Compares addresses: the mark must point to the row that is in the tree again, since a new
    // object would leave other steps pointing to the old one.
    EXPECT_EQ(document.markers.uuidToNewRowMap.at("N3"), &added);
    EXPECT_EQ(document.markers.uuidToNewTaskNameMap.at("U1"), "t1 changed");

    // A merged-in task removed and brought back keeps its mark.
    structure.removeTask(&added);
    // A mark must not outlive its task in the tree, or the map would point to a row that only the
    // history holds.
    EXPECT_FALSE(document.markers.uuidToNewRowMap.contains("N3"));
    undoStep(document, ui, lastStep());
    EXPECT_EQ(document.markers.uuidToNewRowMap.at("N3"), &added);
}

} // namespace
} // namespace tarnel
