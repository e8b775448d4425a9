// The recalculation: every step in its order, lists corrected for the next pass, results reset.
#include "engine/Recalculate.h"

#include "CapturedDiagnostics.h"
#include "TestTrees.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnel {
namespace {

using test::makeProject;
using test::rowNo;

std::vector<std::int64_t> numbersOf(const std::vector<Row*>& rows)
{
    std::vector<std::int64_t> numbers;
    for (const Row* row : rows)
        numbers.push_back(row->no);
    return numbers;
}

std::vector<std::int64_t> keyRouteOf(const Project& project)
{
    std::vector<std::int64_t> marked;
    for (const Row* row : test::flatten(project.rows))
        if (row->isOnKeyRoute)
            marked.push_back(row->no);
    return marked;
}

TEST(Recalculate, SchedulesWithTheListsItCorrectsUntilItSettles)
{
    // A pass schedules with the lists as they were and corrects them for the next pass: task 5
    // waits for task 9 in the first pass and is placed in the second.
    auto project = makeProject({{"1"}, {"2"}, {"3"}, {"4", "3,3,1"}, {"5", "9,2"}});
    EXPECT_EQ(recalculate(project), 2);
    EXPECT_EQ(rowNo(project, 4).prevTasks, "1,3");
    EXPECT_EQ(rowNo(project, 5).prevTasks, "2");
    EXPECT_EQ(dayString(rowNo(project, 5).planningRealStartDate), "2024/03/05");
    EXPECT_EQ(dayString(rowNo(project, 5).predictStartDate), "2024/03/05");
    EXPECT_EQ(recalculate(project), 1);
}

TEST(Recalculate, AParentStretchedOverItsSubtasksIsSettledByTheSamePass)
{
    // The parent's new days place it exactly where the stretch put it: a second pass would write
    // the same, and none is run.
    auto project = makeProject({{"parent", "", {{"a", "", {}, 2}, {"b", "2", {}, 3}}, 1}});
    EXPECT_EQ(recalculate(project), 1);
    const Row& parent = rowNo(project, 1);
    EXPECT_EQ(parent.days, 5);
    EXPECT_EQ(dayString(parent.planningRealEndDate), "2024/03/08");
    EXPECT_EQ(parent.planningRealEndDate, rowNo(project, 3).planningRealEndDate);
    const double calendarDays = parent.calendarDays;
    EXPECT_EQ(recalculate(project), 1);
    EXPECT_EQ(parent.days, 5);
    EXPECT_EQ(parent.calendarDays, calendarDays);
}

TEST(Recalculate, ALoopIsBrokenAndTheTasksPlaced)
{
    auto project = makeProject({{"1", "2"}, {"2", "1"}});
    recalculate(project);
    EXPECT_EQ(rowNo(project, 1).prevTasks, "2");
    EXPECT_EQ(rowNo(project, 2).prevTasks, "");
    EXPECT_EQ(dayString(rowNo(project, 1).planningRealStartDate), "2024/03/05");
    EXPECT_EQ(dayString(project.projEndDate), "2024/03/05");
}

TEST(Recalculate, AnEmptyProjectHasNoResults)
{
    Project project;
    project.projStartDate = dateOf("2024/03/04");
    test::CapturedDiagnostics diagnostics;
    recalculate(project);
    EXPECT_FALSE(project.projEndDate);
    EXPECT_FALSE(project.projPredictEndDate);
    EXPECT_EQ(project.projPredictEndTime, 0);
    EXPECT_TRUE(project.currentKeyRows.empty());
    EXPECT_EQ(diagnostics.lines, std::vector<std::string>{"calc finished"});
}

TEST(Recalculate, SchedulesForecastsAndMarksTheKeyRoute)
{
    // Design (2 days) leads to build (3 days); test (1 day) waits for build and docs (4 days).
    auto project = makeProject({{"design", "", {}, 2},
                                {"build", "1", {}, 3},
                                {"docs", "", {}, 4},
                                {"test", "2,3", {}, 1}});
    rowNo(project, 2).actualStartDate = "2024/03/08";   // planned for 2024/03/06
    recalculate(project);

    EXPECT_EQ(dayString(project.projEndDate), "2024/03/11");
    EXPECT_EQ(dayString(rowNo(project, 4).planningRealEndDate), "2024/03/11");
    EXPECT_EQ(dayString(rowNo(project, 4).predictEndDate), "2024/03/13");
    EXPECT_DOUBLE_EQ(rowNo(project, 4).actualDelayDays, 2);
    EXPECT_EQ(dayString(project.projPredictEndDate), "2024/03/13");
    EXPECT_EQ(project.projPredictEndTime, 1);
    EXPECT_EQ(numbersOf(project.currentKeyRows), std::vector<std::int64_t>{4});
    // Docs ends before build, so it is not on the route.
    EXPECT_EQ(keyRouteOf(project), (std::vector<std::int64_t>{1, 2, 4}));
}

TEST(Recalculate, ALoopThroughASubtaskLeavesItsTasksUnplacedOnceSettled)
{
    // As read from a file: subtask 2 does not carry its parent's predecessor 3. The first pass
    // schedules without it; its check adds it, closing a loop 3 -> 4 -> 2 -> 3 through the subtask
    // that ends task 3, which no list check can break.
    auto project = makeProject({{"1", "3", {{"2"}}}, {"3", "", {{"4", "2"}}}});
    EXPECT_EQ(recalculate(project), 2);
    EXPECT_EQ(rowNo(project, 2).prevTasks, "3");
    EXPECT_FALSE(project.projEndDate);
    EXPECT_TRUE(project.currentKeyRows.empty());
    EXPECT_TRUE(keyRouteOf(project).empty());
}

TEST(Recalculate, ClearsWhatThePreviousPassComputed)
{
    auto project = makeProject({{"a", "", {}, 2}, {"b", "1"}});
    recalculate(project);
    ASSERT_TRUE(rowNo(project, 2).isOnKeyRoute);

    project.projStartDate.reset();
    recalculate(project);
    for (const Row* row : test::flatten(project.rows)) {
        EXPECT_FALSE(row->planningRealEndDate);
        EXPECT_FALSE(row->predictEndDate);
        EXPECT_FALSE(row->isOnKeyRoute);
    }
    EXPECT_FALSE(project.projEndDate);
    EXPECT_FALSE(project.projPredictEndDate);
    EXPECT_TRUE(project.currentKeyRows.empty());
}

TEST(Recalculate, WritesCalcFinishedLast)
{
    auto project = makeProject({{"a"}, {"b", "1"}});
    test::CapturedDiagnostics diagnostics;
    recalculate(project);
    ASSERT_FALSE(diagnostics.lines.empty());
    EXPECT_EQ(diagnostics.lines.back(), "calc finished");
    EXPECT_EQ(std::count(diagnostics.lines.begin(), diagnostics.lines.end(), "2:::true"), 2);
}

} // namespace
} // namespace tarnel
