// Random sequences of every kind of action on random projects, undone and redone byte for byte.
#include "document/editing/ChangeStep.h"

#include "ChangeStepFixture.h"
#include "RandomProjects.h"
#include "document/editing/Merge.h"
#include "engine/TaskTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tarnel {
namespace {

using test::ChangeStepTest;

// Where two file texts part, for a message of readable size.
std::string difference(const std::string& actual, const std::string& expected)
{
    // `mismatch` stops at the first differing character or at the end of the shorter text, so `at`
    // is the length of the common start.
    const auto at = std::size_t(std::ranges::mismatch(actual, expected).in1 - actual.begin());
    // Reaching both ends means the texts are equal, and the assertions compare the result with "".
    // A text that is only the beginning of the other reaches one end and is still reported.
    if (at == actual.size() && at == expected.size())
        return {};
    // The test comes before the subtraction because an unsigned value would wrap: a difference at
    // 100 starts the excerpt at 20, one at 30 starts it at 0. `from` is at most `at`, which lies
    // within both texts, so `substr` cannot throw.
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
        // Guards the index on the next line. A failure here leaves only the lambda, so the walk
        // goes on with the next task; the caller looks for fatal failures itself.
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
        // Draws 0 to 13. Cases 0 to 12 have their own branch, so the default, a merge, is drawn
        // for 13 alone.
        switch (below(14)) {
        case 0: {
            // `PrevTasks` stands twice to be drawn twice as often as the other columns. The bounds
            // 9 and 16 in the call below are the sizes of these two arrays and must change with
            // them.
            const ColumnCode codes[] = {ColumnCode::Task, ColumnCode::Days, ColumnCode::PrevTasks,
                                        ColumnCode::PrevTasks, ColumnCode::PlanningStartTime,
                                        ColumnCode::ActualStartTime, ColumnCode::ActualEndTime,
                                        ColumnCode::ActualDelayDays, ColumnCode::PercentComplete};
            const char* texts[] = {"", "x", "3", "0.5", "1,2", "2,5,7", "-1", "99", "改名", "1e400", "4,,1",
                                   "2SS+1", "1FF-2,3SF", "3fs+0.5d", "0", "40"};
            // The commit takes a reference, so a draw of no task does nothing here. The test
            // accepts that as an action without a step.
            if (Row* task = anyTask())
                m_test.changes.commitText(*task, codes[below(9)], texts[below(16)]);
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
            // The structure commands take a pointer, so the null that `anyTask` sometimes returns
            // is passed on to test them without a task.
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
        case 12:
            if (Row* task = anyTask())
                m_test.changes.toggleMilestone(*task);
            break;
        case 11:
            if (Row* task = anyTask()) {
                Row* target = anyTask();
                // One place more than there are children, so that dropping behind the last one is
                // possible: three children give the places 0 to 3. A null target stands for the
                // top level, and the target may also be the task itself or one below it.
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

    // `n` must be above 0, since it is the divisor. Everything random in an action comes from this
    // one generator, so the seed in the trace message identifies the run.
    int below(int n) { return int(m_random() % std::uint64_t(n)); }

    // A task of the tree, or now and then none.
    Row* anyTask()
    {
        // Collected anew for each draw, because earlier actions add, remove and move tasks and a
        // kept pointer could be out of date.
        std::vector<Row*> tasks;
        forEachDepthFirst(m_test.document.project.rows, [&tasks](Row& task) { tasks.push_back(&task); });
        if (tasks.empty() || below(10) == 0)
            return nullptr;
        return tasks[std::size_t(below(int(tasks.size())))];
    }

    std::optional<Day> anyDay()
    {
        // One draw in six gives no day, which clears a date; the others fall on the 20 days from
        // 2024/03/01.
        if (below(6) == 0)
            return std::nullopt;
        return test::day("2024/03/01") + std::chrono::days{below(20)};
    }

    // Only eight days, 2024/03/01 to 2024/03/08, so that 40 actions often hit a day that already
    // has a setting.
    std::string dayText() { return dayString(test::day("2024/03/01") + std::chrono::days{below(8)}); }

    // The project as a colleague might send it back: some names changed, some tasks new to us.
    void mergeChangedCopy()
    {
        // Goes through the file text to get separate rows with the same identities, which can be
        // altered without touching the open project.
        auto read = readStorageObject(m_test.fileText());
        ASSERT_TRUE(read);
        forEachDepthFirst(read->rows, [this](Row& task) {
            if (below(4) == 0)
                task.task = task.task.str() + "'";
            if (below(5) == 0)
                task.actualStartDate = "2024/03/05";
            if (below(6) == 0)
                task.uuid.reset();   // a task the open project does not have
            if (below(7) == 0)
                task.percentComplete = 60;
            // Empties the links but leaves `prevTasks` as it is, so the merge meets the same
            // predecessors with other links.
            if (below(9) == 0 && !task.prevLinks.empty())
                task.prevLinks = CompactText();
        });
        mergeRows(m_test.document, m_test.ui, read->rows);
    }
};

// The parameter says whether the random projects are made with typed links.
class RandomActionsTest : public ChangeStepTest, public testing::WithParamInterface<bool> {};

TEST_P(RandomActionsTest, UndoAndRedoByteForByte)
{
    const bool typedLinks = GetParam();
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The random project is written and opened as text, so it starts with the identities and
        // dates that opening gives it.
        auto text = writeStorageObject(
            test::randomProject(seed, {.maxTasks = 25, .maxDepth = 4, .typedLinks = typedLinks}), "F");
        ASSERT_TRUE(text);
        open(*text);
        // Steps of the previous seed must go, because `files` is matched to the steps by index:
        // `files[k]` is the text after the first k steps, and `files[0]` the text before any.
        ui.steps.clear();
        RandomActions actions(*this, seed);

        // The file after each step: an action that hands over no step must have changed nothing.
        std::vector<std::string> files{fileText()};
        for (int k = 0; k < 40; ++k) {
            const std::size_t stepsBefore = ui.steps.size();
            actions.run();
            // An action may hand over one step at most; two would need two undos for one user
            // action.
            ASSERT_LE(ui.steps.size(), stepsBefore + 1);
            if (ui.steps.size() == stepsBefore) {
                // Compared without settling first, so that a change made by the action itself is
                // not mixed with what a recalculation writes.
                ASSERT_EQ(difference(fileText(), files.back()), "") << "a change without a step, action " << k;
                continue;
            }
            // Settling comes before the text is kept, so what the recalculations overwrite belongs
            // to the new step and `files` holds states at rest.
            settle(ui.steps.size());
            files.push_back(fileText());
        }

        for (std::size_t k = ui.steps.size(); k > 0; --k) {
            undoStep(document, ui, ui.steps[k - 1]);
            // After step k is undone, the state is the one step k - 1 led to, so further writes
            // join that step. For k = 1 nothing is done any more and they join none.
            settle(k - 1);
            ASSERT_EQ(difference(fileText(), files[k - 1]), "") << "undoing " << k << " " << ui.steps[k - 1].text;
            expectWellLinked(document.project);
        }
        // Redoing runs forward over the steps just undone, and after step k the text must be
        // `files[k]` again.
        for (std::size_t k = 1; k <= ui.steps.size(); ++k) {
            redoStep(document, ui, ui.steps[k - 1]);
            settle(k);
            ASSERT_EQ(difference(fileText(), files[k]), "") << "redoing " << k << " " << ui.steps[k - 1].text;
            expectWellLinked(document.project);
        }
        // An ASSERT inside `expectWellLinked` does not leave this test, so the first broken seed
        // is caught here and the remaining ones are not run.
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, RandomActionsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The name becomes part of the test's name, where GoogleTest allows
                             // no spaces and needs each to be different.
                             return info.param ? "WithLinksMilestonesAndProgress" : "OfEveryOtherKind";
                         });

} // namespace
} // namespace tarnel
