// The planned schedule: start rules, parents stretched over their subtasks, tasks left unplaced.
#include "engine/PlannedSchedule.h"
#include "engine/Recalculate.h"

#include "CapturedDiagnostics.h"
#include "TestTrees.h"
#include "reference/ReferenceSchedule.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::makeProject;
using test::rowNo;
using test::TaskSpec;

// A planned placement; no start day means the task is not placed.
struct Planned {
    // Days are compared as text in the year/month/day form that dayString gives; a null pointer
    // here switches the check to a row without dates.
    const char* startDay;
    // A fraction of the day, so 0.5 is noon. A start at the end of one day is expected as 0 on the
    // next day, while an end there stays at 1 on the same day.
    double startTime;
    const char* endDay;
    double endTime;
    // Length of the span with days off counted in: one day of work from Saturday 03/09 ends on
    // Monday 03/11 and gives 3.
    double calendarDays;
};
// The zeros are expected values too: expectPlanned compares the times and calendarDays even when
// there is no day.
constexpr Planned notPlaced{nullptr, 0, nullptr, 0, 0};

// Compares the computed fields of one row with an expectation. Only the dates depend on whether
// the task is placed; the three numbers are checked either way, so an unplaced row must have them
// at 0 and not at leftovers of an earlier calculation.
void expectPlanned(const Row& row, const Planned& expected)
{
    // The callers run through tables and loops, so a failure has to name the task it belongs to.
    SCOPED_TRACE("task " + std::to_string(row.no));
    if (expected.startDay) {
        EXPECT_EQ(dayString(row.planningRealStartDate), expected.startDay);
        EXPECT_EQ(dayString(row.planningRealEndDate), expected.endDay);
    } else {
        EXPECT_FALSE(row.planningRealStartDate);
        EXPECT_FALSE(row.planningRealEndDate);
    }
    EXPECT_DOUBLE_EQ(row.planningRealStartTime, expected.startTime);
    EXPECT_DOUBLE_EQ(row.planningRealEndTime, expected.endTime);
    EXPECT_DOUBLE_EQ(row.calendarDays, expected.calendarDays);
}

// Gives a row a fixed start as a user's text, without reading it. That lets the cases pass a
// one-digit month, a day that does not exist or plain words, and leaves the reading to
// plannedSchedule.
void fixStart(Row& row, const char* day, double time = 0)
{
    row.planningStartDate = day;
    row.planningStartTime = time;
}

using Case = test::TaskCase<Planned>;

// Supplies the two parts that are particular to the planned schedule: how to calculate a project
// and how to compare a row. The TaskIndex is made inside the call, from the rows of the very
// project being calculated.
void runCases(const std::vector<Case>& cases)
{
    test::runCases(cases, [](Project& project) { plannedSchedule(project, TaskIndex(project.rows)); },
                   expectPlanned);
}

// The project starts on Monday 2024/03/04.
TEST(PlannedSchedule, ChoosesTheStartFromFixedStartsAndPredecessorEnds)
{
    // Tasks are numbered depth first from 1, and a spec holds name, predecessors, subtasks and
    // days, with 1 day when none is given. In the case of two predecessors, a takes 2 days and
    // ends on 03/05 at 1, b takes 1.5 and ends on 03/05 at 0.5, so c starts after a, on 03/06 at
    // 0.
    runCases({
        {"nothing to wait for: the project start", {{"a"}}, {}, 1,
         {"2024/03/04", 0, "2024/03/04", 1, 1}},
        {"a fixed start at the end of Friday is Saturday's start", {{"a"}},
         [](Project& p) { fixStart(rowNo(p, 1), "2024/03/08", 1); }, 1,
         {"2024/03/09", 0, "2024/03/11", 1, 3}},
        {"a predecessor ending at noon", {{"a", "", {}, 0.5}, {"b", "1"}}, {}, 2,
         {"2024/03/04", 0.5, "2024/03/05", 0.5, 1}},
        {"a predecessor ending at the end of a day", {{"a"}, {"b", "1"}}, {}, 2,
         {"2024/03/05", 0, "2024/03/05", 1, 1}},
        {"the later of two predecessor ends", {{"a", "", {}, 2}, {"b", "", {}, 1.5}, {"c", "1,2"}},
         {}, 3, {"2024/03/06", 0, "2024/03/06", 1, 1}},
        {"the later end wins in either list order",
         {{"a", "", {}, 1.5}, {"b", "", {}, 2}, {"c", "2,1"}}, {}, 3,
         {"2024/03/06", 0, "2024/03/06", 1, 1}},
        {"a later fixed start wins over the predecessors",
         {{"a", "", {}, 2}, {"b", "", {}, 1.5}, {"c", "1,2"}},
         [](Project& p) { fixStart(rowNo(p, 3), "2024/03/07"); }, 3,
         {"2024/03/07", 0, "2024/03/07", 1, 1}},
        {"a later predecessor wins over the fixed start", {{"a", "", {}, 3}, {"b", "1"}},
         [](Project& p) { fixStart(rowNo(p, 2), "2024/03/05", 0.5); }, 2,
         {"2024/03/07", 0, "2024/03/07", 1, 1}},
        {"a subtask takes its ancestor's fixed start", {{"g", "", {{"p", "", {{"c"}}}}}},
         [](Project& p) { fixStart(rowNo(p, 1), "2024/03/06", 0.25); }, 3,
         {"2024/03/06", 0.25, "2024/03/07", 0.25, 1}},
        {"the nearest ancestor with a fixed start", {{"g", "", {{"p", "", {{"c"}}}}}},
         [](Project& p) {
             // Both ancestors have a fixed start, on different days. The subtask must land on
             // 03/07, the day of its parent; 03/06 would mean that the search went on to the
             // outermost ancestor.
             fixStart(rowNo(p, 1), "2024/03/06");
             fixStart(rowNo(p, 2), "2024/03/07");
         },
         3, {"2024/03/07", 0, "2024/03/07", 1, 1}},
        {"its own fixed start before its ancestor's", {{"p", "", {{"c"}}}},
         [](Project& p) {
             // The ancestor's day is the later one, which shows that the subtask's own fixed start
             // replaces it and that the two are not compared for the later.
             fixStart(rowNo(p, 1), "2024/03/06");
             fixStart(rowNo(p, 2), "2024/03/05");
         },
         2, {"2024/03/05", 0, "2024/03/05", 1, 1}},
        // A stored time above 1 lets two different starts name the same moment; the fixed start
        // is kept and then moved by the 0.999 rule.
        {"an equal predecessor end keeps the fixed start", {{"a", "", {}, 2.5}, {"b", "1"}},
         [](Project& p) { fixStart(rowNo(p, 2), "2024/03/05", 1.5); }, 2,
         {"2024/03/06", 0, "2024/03/06", 1, 1}},
        {"a one-digit month in a fixed start", {{"a"}},
         [](Project& p) { fixStart(rowNo(p, 1), "2024/3/6"); }, 1,
         {"2024/03/06", 0, "2024/03/06", 1, 1}},
    });
}

// A parent's end comes from its own duration or from its last subtask, whichever is later. Its
// start stays its own when it has a fixed one or begins before its subtasks.
TEST(PlannedSchedule, StretchesAParentOverItsSubtasks)
{
    // In the first case a fills Monday and Tuesday and b Wednesday to Friday, so a parent of 1 day
    // grows to 03/08 and 5 calendar days. In the phase case dev's own 18 working days run from
    // 2026/12/16 to 2027/01/08, which is 24 calendar days. Its subtasks run from 12/30 to 01/22,
    // also 24, so comparing lengths alone would miss the later end.
    runCases({
        {"subtasks need more than the parent's own day",
         {{"parent", "", {{"a", "", {}, 2}, {"b", "2", {}, 3}}}}, {}, 1,
         {"2024/03/04", 0, "2024/03/08", 1, 5}},
        {"the weekend inside the span is not working time",
         {{"parent", "", {{"a", "", {}, 2}, {"b", "2", {}, 2}}}},
         [](Project& p) { fixStart(rowNo(p, 1), "2024/03/07"); }, 1,
         {"2024/03/07", 0, "2024/03/12", 1, 6}},
        {"the parent's own duration covers the subtasks", {{"parent", "", {{"a", "", {}, 2}}, 10}},
         {}, 1, {"2024/03/04", 0, "2024/03/15", 1, 12}},
        {"subtasks spanning the parent's own calendar days but ending later end it",
         {{"parent", "", {{"a", "", {}, 2}}, 2}},
         [](Project& p) { fixStart(rowNo(p, 2), "2024/03/06"); }, 1,
         {"2024/03/04", 0, "2024/03/07", 1, 2}},
        {"a phase that starts before its subtasks still ends with the last of them",
         {{"design", "", {}, 10}, {"dev", "", {{"backend", "1", {}, 10}, {"frontend", "3", {}, 8}}, 18}},
         [](Project& p) { p.projStartDate = dateOf("2026/12/16"); }, 2,
         {"2026/12/16", 0, "2027/01/22", 1, 24}},
        {"a parent's own end past its subtasks' end is kept",
         {{"parent", "", {{"a", "", {}, 2}}, 3}},
         [](Project& p) { fixStart(rowNo(p, 2), "2024/03/05"); }, 1,
         {"2024/03/04", 0, "2024/03/06", 1, 3}},
        {"the parent's fixed start replaces an earlier subtask start",
         {{"parent", "", {{"a", "", {}, 2}}, 0.25}},
         [](Project& p) {
             // The subtask works on Friday 03/01 and Monday 03/04. The parent keeps 03/04 at 0.5
             // instead of moving back to Friday, and its own end at 0.75 gives way to the
             // subtask's end at 1, which leaves half a day.
             fixStart(rowNo(p, 1), "2024/03/04", 0.5);
             fixStart(rowNo(p, 2), "2024/03/01");
         },
         1, {"2024/03/04", 0.5, "2024/03/04", 1, 0.5}},
        {"the parent's fixed start time replaces a start on the same day",
         {{"parent", "", {{"a"}}, 0.25}},
         [](Project& p) {
             // Here the two starts share a day and differ only in the time, so a comparison of
             // days alone would not tell them apart. The parent's 0.5 must win over the subtask's
             // 0.
             fixStart(rowNo(p, 1), "2024/03/04", 0.5);
             fixStart(rowNo(p, 2), "2024/03/04");
         },
         1, {"2024/03/04", 0.5, "2024/03/04", 1, 0.5}},
        {"a later subtask start is measured from the subtask", {{"parent", "", {{"a", "", {}, 3}}}},
         [](Project& p) {
             // The subtask runs from 03/06 to the end of 03/08. The parent still starts on 03/04
             // at 0.5, but calendarDays is the subtask's span of 3 and not the 4.5 days from the
             // parent's start.
             fixStart(rowNo(p, 1), "2024/03/04", 0.5);
             fixStart(rowNo(p, 2), "2024/03/06");
         },
         1, {"2024/03/04", 0.5, "2024/03/08", 1, 3}},
    });
}

// Stretching changes an input of the row as well as its results: the parent's days become the
// working days of the new span. Only task 1, the parent, is checked here.
TEST(PlannedSchedule, StretchingRewritesAParentsDays)
{
    struct DaysCase {
        const char* name;
        std::vector<TaskSpec> tasks;
        // Changes the project before it is calculated; an empty one leaves the project as the
        // specs describe it.
        test::SetUp setUp;
        // The value expected in the parent's days after the calculation, not the one it was given.
        double days;
    };
    // In the second case the span runs from Thursday 03/07 to Tuesday 03/12: 6 calendar days, less
    // Saturday and Sunday, is 4.
    const DaysCase cases[] = {
        {"working days of the span", {{"parent", "", {{"a", "", {}, 2}, {"b", "2", {}, 3}}}}, {}, 5},
        {"days off inside the span are left out",
         {{"parent", "", {{"a", "", {}, 2}, {"b", "2", {}, 2}}}},
         [](Project& p) { fixStart(rowNo(p, 1), "2024/03/07"); }, 4},
        // From Saturday at 0.25 to the end of Tuesday: 3.75 days, less 0.75 of Saturday and Sunday.
        {"the rest of a first day off is left out",
         {{"parent", "", {{"a"}, {"b"}}}},
         [](Project& p) {
             // The first subtask has no start of its own and takes this Saturday. The second is
             // fixed on Tuesday and so sets the end of the span, leaving Monday and Tuesday as the
             // 2 working days.
             fixStart(rowNo(p, 1), "2024/03/09", 0.25);
             fixStart(rowNo(p, 3), "2024/03/12");
         },
         2},
        {"a parent that covers its subtasks keeps its days", {{"parent", "", {{"a", "", {}, 2}}, 10}},
         {}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = makeProject(c.tasks, c.setUp);
        plannedSchedule(project, TaskIndex(project.rows));
        EXPECT_DOUBLE_EQ(rowNo(project, 1).days, c.days);
    }
}

// A task that cannot be placed holds back its parent and the tasks waiting for it, but not its
// siblings or unrelated tasks. The calculation must still come to an end, also when tasks wait for
// each other.
TEST(PlannedSchedule, LeavesTasksThatCannotBePlacedCleared)
{
    struct UnplacedCase {
        const char* name;
        std::vector<TaskSpec> tasks;
        test::SetUp setUp;
        // Numbers of the tasks that must get dates in spite of the fault elsewhere in the project.
        std::vector<std::int64_t> placed;
        // Numbers of the tasks that must end up without dates and with zero times and calendar
        // days.
        std::vector<std::int64_t> unplaced;
    };
    // In the first case a (2) waits for task 9, which does not exist. That leaves its parent p (1)
    // unplaced, and with it c (4), which waits for a; the sibling b (3) and the separate d (5) are
    // placed. In the last case the end of 9999/12/31 would mean the start of a day past the last
    // one.
    const UnplacedCase cases[] = {
        {"a number of no task, and everything waiting for it",
         {{"p", "", {{"a", "9"}, {"b"}}}, {"c", "2"}, {"d"}}, {}, {3, 5}, {1, 2, 4}},
        {"a loop the check has not broken yet", {{"a", "2"}, {"b", "1"}, {"c"}}, {}, {3}, {1, 2}},
        {"a fixed start that cannot be read",
         {{"p", "", {{"a"}, {"b"}}}, {"c", "2"}},
         [](Project& p) { fixStart(rowNo(p, 2), "2024/02/30"); }, {3}, {1, 2, 4}},
        {"an ancestor's fixed start that cannot be read", {{"p", "", {{"a"}}}, {"b"}},
         [](Project& p) { fixStart(rowNo(p, 1), "someday"); }, {3}, {1, 2}},
        {"no project start date", {{"a"}, {"b", "1"}, {"c"}},
         [](Project& p) {
             // Only tasks that need the project start suffer from its absence: a has a fixed
             // start, b follows the end of a, and c has nothing to start from.
             p.projStartDate.reset();
             fixStart(rowNo(p, 1), "2024/03/05");
         },
         {1, 2}, {3}},
        {"a duration that runs past the year 9999", {{"a", "", {}, 1e9}, {"b", "1"}, {"c"}}, {},
         {3}, {1, 2}},
        {"a start after the last day there is", {{"a"}},
         [](Project& p) { fixStart(rowNo(p, 1), "9999/12/31", 1); }, {}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = makeProject(c.tasks, c.setUp);
        plannedSchedule(project, TaskIndex(project.rows));
        for (auto n : c.placed) {
            SCOPED_TRACE("placed " + std::to_string(n));
            // An end date is enough to show that the task was placed; the exact days are covered
            // by the tables above.
            EXPECT_TRUE(rowNo(project, n).planningRealEndDate);
        }
        for (auto n : c.unplaced)
            expectPlanned(rowNo(project, n), notPlaced);
    }
}

// Unplaced tasks have no end to offer, so they are passed over, and a project in which nothing is
// placed gets no end date.
TEST(PlannedSchedule, ProjectEndIsTheLatestPlannedEnd)
{
    // Task a ends last, on Wednesday 03/06, though b comes after it in the list; c waits for a
    // task that does not exist and must not disturb the result.
    auto project = makeProject({{"a", "", {}, 3}, {"b", "", {}, 1}, {"c", "9"}});
    plannedSchedule(project, TaskIndex(project.rows));
    EXPECT_EQ(dayString(project.projEndDate), "2024/03/06");

    // The two tasks wait for each other, so neither is placed.
    auto unplaced = makeProject({{"a", "2"}, {"b", "1"}});
    plannedSchedule(unplaced, TaskIndex(unplaced.rows));
    EXPECT_FALSE(unplaced.projEndDate);
}

// A fixed start day without a time counts as the start of that day, and the calculation writes the
// 0 back into the row that holds the day.
TEST(PlannedSchedule, UsedFixedStartTimesBecomeZero)
{
    auto project = makeProject({{"p", "", {{"c"}}}, {"other"}});
    rowNo(project, 1).planningStartDate = "2024/03/05";
    // An absent time differs from 0 here, which is why the test resets it after setting the day.
    rowNo(project, 1).planningStartTime.reset();
    rowNo(project, 3).planningStartTime.reset();
    plannedSchedule(project, TaskIndex(project.rows));
    EXPECT_EQ(rowNo(project, 1).planningStartTime, 0.0);
    EXPECT_FALSE(rowNo(project, 3).planningStartTime);   // no fixed start day: the time is unused
    // The subtask inherits the day and reads the absent time as 0 too.
    expectPlanned(rowNo(project, 2), {"2024/03/05", 0, "2024/03/05", 1, 1});
}

// Pins the exact diagnostics and their order. Task 3 comes before its parent 1, which can be
// placed only once its subtasks are; task 4 waits for the unknown 9 and is reported once, as
// false. Task 2 can be placed straight away and has no line.
TEST(PlannedSchedule, ReportsEachPendingTaskOnceWhenPlacedOrLeftWaiting)
{
    auto project = makeProject({{"parent", "", {{"a", "", {}, 2}, {"b", "2", {}, 3}}}, {"lost", "9"}});
    // Must exist before plannedSchedule is called, or the lines written during the calculation
    // would not be in it.
    test::CapturedDiagnostics diagnostics;
    plannedSchedule(project, TaskIndex(project.rows));
    EXPECT_EQ(diagnostics.lines,
              (std::vector<std::string>{"dateString:::2024/03/04", "3:::true", "1:::true",
                                        "dateString:::2024/03/04", "4:::false"}));
}

// Passing reference::placeAll swaps the way tasks are placed within the same calculation. It goes
// over the tasks repeatedly, so a task that has to wait is reported in each round.
TEST(PlannedSchedule, PlainSweepsReportEachPendingTaskInEachSweep)
{
    auto project = makeProject({{"parent", "", {{"a", "", {}, 2}, {"b", "2", {}, 3}}}});
    test::CapturedDiagnostics diagnostics;
    plannedSchedule(project, TaskIndex(project.rows), reference::placeAll);
    // Parent 1 is tried first and fails because task 3 is not placed yet. Task 3 then succeeds,
    // and the next sweep places the parent, hence two lines for task 1.
    EXPECT_EQ(diagnostics.lines,
              (std::vector<std::string>{"dateString:::2024/03/04", "1:::false", "3:::true",
                                        "1:::true", "dateString:::2024/03/04"}));
}

TEST(PlannedSchedule, AMilestoneOnADayOffAddsNoWorkingDayToItsSummary)
{
    // A works Monday 03/04 to Friday 03/08; the milestone after it starts on Saturday. The summary
    // spans Monday to Saturday but holds 5 working days, and what follows it starts Monday 03/11.
    auto project = makeProject({{"summary", "", {{"A", "", {}, 5}, {"milestone", "2", {}, 0}}}, {"after", "1"}});
    // The flag is separate from the duration of 0 in the spec, so the case sets both.
    rowNo(project, 3).milestone = true;
    // Runs the whole recalculation rather than plannedSchedule alone, so the summary's days are
    // checked as they stand at the end.
    recalculate(project);
    EXPECT_EQ(rowNo(project, 1).days, 5);
    EXPECT_EQ(dayString(*rowNo(project, 1).planningRealEndDate), "2024/03/09");
    // The last task lasts one day, so an end on 03/11 also proves its start on that Monday.
    EXPECT_EQ(dayString(*rowNo(project, 4).planningRealEndDate), "2024/03/11");
}

} // namespace
} // namespace tarnel
