// Taking user actions back and doing them again: random sequences of every kind of action on
// random projects come back byte for byte, each step keeps only what its action changed, and the
// table hears of every task that comes back or goes again.
#include "document/ChangeStep.h"

#include "FakeDocumentUi.h"
#include "RandomProjects.h"
#include "TestSupport.h"
#include "document/ChangeRecorder.h"
#include "document/FileNormalisation.h"
#include "document/Merge.h"
#include "document/ProjectChanges.h"
#include "document/StorageObject.h"
#include "document/StructureCommands.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>

namespace tarnel {
namespace {

using test::FakeDocumentUi;

struct ChangeStepTest : ::testing::Test {
    test::FixedClock clock{test::day("2024/03/01")};
    FakeDocumentUi ui;
    ProjectDocument document;
    ProjectChanges changes{document, ui, ui};
    StructureCommands structure{document, ui, ui};

    ChangeStepTest() { ui.documentLock = &document.lock; }

    // The project as a file: every value a user can change, and nothing computed.
    std::string fileText() const
    {
        const auto text = writeStorageObject(document.project, document.fileUuid);
        EXPECT_TRUE(text) << text.error().message;
        return text.value_or("");
    }

    // Opens the text as a project, with the identities and dates opening gives it.
    void open(const std::string& text)
    {
        auto read = readStorageObject(text);
        ASSERT_TRUE(read) << read.error().message;
        OpenedProject opened = adoptStorageObject(std::move(*read), clock);
        document.project = std::move(opened.project);
        document.fileUuid = opened.fileUuid;
        settle(0);
    }

    // Tasks "t1" … "tN" in a chain at the top level, each after the one before.
    void openChain(int count)
    {
        std::string tasks;
        for (int k = 1; k <= count; ++k)
            tasks += (k > 1 ? "," : "") + test::taskJson("U" + std::to_string(k), k, "t" + std::to_string(k),
                                                         k > 1 ? std::to_string(k - 1) : "");
        open(test::projectJson(tasks));
    }

    Row& taskNo(std::int64_t no) { return *document.project.noToRowMap.find(no); }

    // Recalculations as the window runs them, until one writes nothing: what they write over
    // entered values joins the step that led to the state they work on, the last of the first
    // `done`. Lists a recalculation corrects take effect in the next one, so a project may need
    // a few before it stops changing.
    void settle(std::size_t done)
    {
        for (int pass = 0; pass < 10; ++pass) {
            if (!recalculateIntoStep(document, done > 0 ? &ui.steps[done - 1] : nullptr))
                return;
        }
        ADD_FAILURE() << "the recalculations do not settle";
    }

    ChangeStep& lastStep()
    {
        EXPECT_FALSE(ui.steps.empty());
        return ui.steps.back();
    }
};

// Where two file texts part, for a message of readable size.
std::string difference(const std::string& actual, const std::string& expected)
{
    const auto at = std::size_t(std::ranges::mismatch(actual, expected).in1 - actual.begin());
    if (at == actual.size() && at == expected.size())
        return {};
    const std::size_t from = at > 80 ? at - 80 : 0;
    return "got …" + actual.substr(from, 200) + "\nnot …" + expected.substr(from, 200);
}

// Every task's parent and place agree with the list that holds it, and the numbers run 1, 2, 3,
// … depth-first and map back to their tasks.
void expectWellLinked(Project& project)
{
    std::int64_t expected = 1;
    forEachDepthFirst(project.rows, [&](Row& task) {
        const RowList& siblings = childrenOf(project.rows, task.parent);
        ASSERT_LT(task.position, siblings.size());
        EXPECT_EQ(siblings[task.position].get(), &task);
        EXPECT_EQ(task.no, expected++);
        EXPECT_EQ(project.noToRowMap.find(task.no), &task);
    });
}

// One random user action of any kind, on random tasks, places, texts and days.
class RandomActions {
public:
    RandomActions(ChangeStepTest& test, std::uint64_t seed)
        : m_test(test)
        , m_random(seed)
    {
    }

    void run()
    {
        ProjectDocument& document = m_test.document;
        switch (below(13)) {
        case 0: {
            const ColumnCode codes[] = {ColumnCode::Task, ColumnCode::Days, ColumnCode::PrevTasks,
                                        ColumnCode::PrevTasks, ColumnCode::PlanningStartTime,
                                        ColumnCode::ActualStartTime, ColumnCode::ActualEndTime,
                                        ColumnCode::ActualDelayDays};
            const char* texts[] = {"", "x", "3", "0.5", "1,2", "2,5,7", "-1", "99", "改名", "1e400", "4,,1"};
            if (Row* task = anyTask())
                m_test.changes.commitText(*task, codes[below(8)], texts[below(11)]);
            break;
        }
        case 1: {
            const ColumnCode codes[] = {ColumnCode::PlanningStartDate, ColumnCode::ActualStartDate,
                                        ColumnCode::ActualEndDate};
            if (Row* task = anyTask())
                m_test.changes.commitDate(*task, codes[below(3)], anyDay());
            break;
        }
        case 2: {
            const ProjectDate which[] = {ProjectDate::ProjStart, ProjectDate::MyStart,
                                         ProjectDate::ProjPlanningEnd};
            m_test.changes.setProjectDate(which[below(3)], anyDay());
            break;
        }
        case 3: {
            const char* names[] = {"", "张三", "李四,王五"};
            if (Row* task = anyTask())
                m_test.changes.commitResources(*task, names[below(3)]);
            break;
        }
        case 4:
            m_test.changes.setDayOnOff(dayText(), below(2) == 0, below(2) ? "" : "备注");
            break;
        case 5:
            m_test.changes.clearDaySetting(dayText());
            break;
        case 6:
            m_test.structure.addTask(anyTask());
            break;
        case 7:
            m_test.structure.addSubTask(anyTask());
            break;
        case 8:
            m_test.structure.removeTask(anyTask());
            break;
        case 9:
            m_test.structure.upLevel(anyTask());
            break;
        case 10:
            m_test.structure.downLevel(anyTask());
            break;
        case 11:
            if (Row* task = anyTask()) {
                Row* target = anyTask();
                const std::size_t places = childrenOf(document.project.rows, target).size() + 1;
                m_test.structure.drop(*task, target, std::size_t(below(int(places))));
            }
            break;
        default:
            mergeChangedCopy();
            break;
        }
    }

private:
    ChangeStepTest& m_test;
    std::mt19937_64 m_random;

    int below(int n) { return int(m_random() % std::uint64_t(n)); }

    // A task of the tree, or now and then none.
    Row* anyTask()
    {
        std::vector<Row*> tasks;
        forEachDepthFirst(m_test.document.project.rows, [&tasks](Row& task) { tasks.push_back(&task); });
        if (tasks.empty() || below(10) == 0)
            return nullptr;
        return tasks[std::size_t(below(int(tasks.size())))];
    }

    std::optional<Day> anyDay()
    {
        if (below(6) == 0)
            return std::nullopt;
        return test::day("2024/03/01") + std::chrono::days{below(20)};
    }

    std::string dayText() { return dayString(test::day("2024/03/01") + std::chrono::days{below(8)}); }

    // The project as a colleague might send it back: some names changed, some tasks new to us.
    void mergeChangedCopy()
    {
        auto read = readStorageObject(m_test.fileText());
        ASSERT_TRUE(read);
        forEachDepthFirst(read->rows, [this](Row& task) {
            if (below(4) == 0)
                task.task += "'";
            if (below(5) == 0)
                task.actualStartDate = "2024/03/05";
            if (below(6) == 0)
                task.uuid.reset();   // a task the open project does not have
        });
        mergeRows(m_test.document, m_test.ui, read->rows);
    }
};

TEST_F(ChangeStepTest, RandomActionsUndoAndRedoByteForByte)
{
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto text = writeStorageObject(test::randomProject(seed, {.maxTasks = 25, .maxDepth = 4}), "F");
        ASSERT_TRUE(text);
        open(*text);
        ui.steps.clear();
        RandomActions actions(*this, seed);

        // The file after each step: an action that hands over no step must have changed nothing.
        std::vector<std::string> files{fileText()};
        for (int k = 0; k < 40; ++k) {
            const std::size_t stepsBefore = ui.steps.size();
            actions.run();
            ASSERT_LE(ui.steps.size(), stepsBefore + 1);
            if (ui.steps.size() == stepsBefore) {
                ASSERT_EQ(difference(fileText(), files.back()), "") << "a change without a step, action " << k;
                continue;
            }
            settle(ui.steps.size());
            files.push_back(fileText());
        }

        for (std::size_t k = ui.steps.size(); k > 0; --k) {
            undoStep(document, ui, ui.steps[k - 1]);
            settle(k - 1);
            ASSERT_EQ(difference(fileText(), files[k - 1]), "") << "undoing " << k << " " << ui.steps[k - 1].text;
            expectWellLinked(document.project);
        }
        for (std::size_t k = 1; k <= ui.steps.size(); ++k) {
            redoStep(document, ui, ui.steps[k - 1]);
            settle(k);
            ASSERT_EQ(difference(fileText(), files[k]), "") << "redoing " << k << " " << ui.steps[k - 1].text;
            expectWellLinked(document.project);
        }
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ChangeStepTest, EachStepIsNamedForItsAction)
{
    struct Case {
        const char* text;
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
        openChain(3);
        ui.steps.clear();
        c.action(*this);
        ASSERT_EQ(ui.steps.size(), 1u);
        EXPECT_EQ(lastStep().text, c.text);
    }
}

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
    EXPECT_TRUE(ui.steps.empty());
}

TEST_F(ChangeStepTest, AStepKeepsWhatItsActionChangedNotTheProject)
{
    openChain(1000);
    changes.commitText(taskNo(500), ColumnCode::Task, "renamed");
    ASSERT_EQ(lastStep().edits.size(), 1u);
    const auto* values = std::get_if<ValuesEdit>(&lastStep().edits[0]);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->values->task, "t500");

    // The removal holds the removed subtree; the only other edit is the one list that named it.
    structure.addSubTask(&taskNo(999));
    structure.removeTask(&taskNo(999));
    const ChangeStep& removal = lastStep();
    ASSERT_EQ(removal.edits.size(), 2u);
    const auto* presence = std::get_if<PresenceEdit>(&removal.edits[0]);
    ASSERT_NE(presence, nullptr);
    ASSERT_TRUE(presence->held);
    EXPECT_EQ(presence->held->task, "t999");
    EXPECT_EQ(presence->held->children.size(), 1u);
    EXPECT_NE(std::get_if<ListEdit>(&removal.edits[1]), nullptr);
}

TEST_F(ChangeStepTest, TheTableHearsOfEachTaskThatComesBackOrGoesAgain)
{
    openChain(3);
    structure.removeTask(&taskNo(2));
    Row* removed = lastStep().task;
    ui.tableNotices.clear();
    EXPECT_EQ(undoStep(document, ui, lastStep()), removed);
    EXPECT_EQ(ui.tableNotices, (std::vector<std::string>{"insert under top at 1", "inserted", "reload"}));
    EXPECT_EQ(ui.recalculationRequests.back().focusTask, removed);

    ui.tableNotices.clear();
    EXPECT_EQ(redoStep(document, ui, lastStep()), nullptr);
    EXPECT_EQ(ui.tableNotices, (std::vector<std::string>{"remove t2", "removed", "reload"}));

    structure.downLevel(&taskNo(2));
    ui.tableNotices.clear();
    undoStep(document, ui, lastStep());
    EXPECT_EQ(ui.tableNotices, (std::vector<std::string>{"move t3 under top at 1", "moved", "reload"}));
    EXPECT_EQ(ui.taskReplacements, 0);
}

TEST_F(ChangeStepTest, AMergeIsOneStepWithItsMarks)
{
    openChain(2);
    const std::string before = fileText();
    auto other = readStorageObject(test::projectJson(
        test::taskJson("U1", 1, "t1 changed") + "," + test::taskJson("N1", 2, "new one") + ","
        + test::taskJson("N2", 3, "new two", "", test::taskJson("N3", 4, "new three"))));
    ASSERT_TRUE(other);
    mergeRows(document, ui, other->rows);
    ASSERT_EQ(ui.steps.size(), 1u);
    EXPECT_EQ(lastStep().text, "合入项目文件");
    const std::string merged = fileText();
    Row& added = *document.markers.uuidToNewRowMap.at("N3");

    // Many tasks come back at once: the table shows the tree anew.
    const int replacements = ui.taskReplacements;
    undoStep(document, ui, lastStep());
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(document.markers.uuidToNewRowMap.empty());
    EXPECT_EQ(ui.taskReplacements, replacements + 1);

    redoStep(document, ui, lastStep());
    EXPECT_EQ(fileText(), merged);
    EXPECT_EQ(document.markers.uuidToNewRowMap.at("N3"), &added);
    EXPECT_EQ(document.markers.uuidToNewTaskNameMap.at("U1"), "t1 changed");

    // A merged-in task removed and brought back keeps its mark.
    structure.removeTask(&added);
    EXPECT_FALSE(document.markers.uuidToNewRowMap.contains("N3"));
    undoStep(document, ui, lastStep());
    EXPECT_EQ(document.markers.uuidToNewRowMap.at("N3"), &added);
}

} // namespace
} // namespace tarnel
