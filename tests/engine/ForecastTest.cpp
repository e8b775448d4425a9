// The forecast: starts from actual progress, the three ways to an end, delays, and the tasks that
// end the project.
#include "engine/Forecast.h"

#include "engine/PlannedSchedule.h"
#include "TestTrees.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::makeProject;
using test::rowNo;
using test::TaskSpec;

// As the recalculation runs them.
void schedule(Project& project)
{
    // Delays are measured against the planned ends, so the plan has to be computed before the
    // forecast. Both passes share one index, built once the old results are cleared.
    clearComputedFields(project.rows);
    const TaskIndex index(project.rows);
    plannedSchedule(project, index);
    forecast(project, index);
}

// What a case expects of one task. Times are fractions of a day, so an end at 1 is the end of that
// day. The field days counts working time and calendarDays all time: Friday at 0 to the following
// Monday at 1 is 2 and 4.
struct Forecast {
    const char* startDay;
    double startTime;
    const char* endDay;
    double endTime;
    double days;
    double calendarDays;
};

void expectForecast(const Row& row, const Forecast& expected)
{
    SCOPED_TRACE("task " + std::to_string(row.no));
    EXPECT_EQ(dayString(row.predictStartDate), expected.startDay);
    EXPECT_DOUBLE_EQ(row.predictStartTime, expected.startTime);
    EXPECT_EQ(dayString(row.predictEndDate), expected.endDay);
    EXPECT_DOUBLE_EQ(row.predictEndTime, expected.endTime);
    EXPECT_DOUBLE_EQ(row.predictDays, expected.days);
    EXPECT_DOUBLE_EQ(row.predictCalendarDays, expected.calendarDays);
}

// The default time 0 is the start of the day, as the default 1 in endActually is its end, so a
// span of whole days needs only its two dates.
void startActually(Row& row, const char* day, double time = 0)
{
    row.actualStartDate = day;
    row.actualStartTime = time;
}

void endActually(Row& row, const char* day, double time = 1)
{
    row.actualEndDate = day;
    row.actualEndTime = time;
}

using Case = test::TaskCase<Forecast>;

// Each case gives a name, the tasks, a set-up for the project, the number of the task to look at
// and the forecast expected for it.
void runCases(const std::vector<Case>& cases)
{
    test::runCases(cases, schedule, expectForecast);
}

// The project starts on Monday 2024/03/04.
TEST(Forecast, StartsFromTheFirstStartThatApplies)
{
    // Tasks are numbered depth first: g is 1, p is 2 and c is 3. The cases set starts on any of
    // them and mostly read the result on c, which takes one day.
    const std::vector<TaskSpec> grandchild{{"g", "", {{"p", "", {{"c"}}}}}};
    // The cases fix an order: own actual start, nearest ancestor's actual start, own fixed start,
    // ancestor's fixed start, project start. A predecessor's later end overrides an ancestor's
    // actual start but not the task's own. In the last case Friday 03/08 at 1 is the same moment
    // as Saturday 03/09 at 0; the one day of work falls on Monday 03/11, giving 1 working and 3
    // calendar days.
    runCases({
        {"its own actual start", {{"a", "", {}, 2}},
         [](Project& p) {
             // Both starts are set and the actual one wins: two days from Wednesday 03/06 end on
             // 03/07, where the fixed start would have given 03/06.
             startActually(rowNo(p, 1), "2024/03/06");
             rowNo(p, 1).planningStartDate = "2024/03/05";
         },
         1, {"2024/03/06", 0, "2024/03/07", 1, 2, 2}},
        {"its own actual start, whatever its predecessors", {{"a", "", {}, 5}, {"b", "1", {}, 2}},
         [](Project& p) { startActually(rowNo(p, 2), "2024/03/06"); }, 2,
         {"2024/03/06", 0, "2024/03/07", 1, 2, 2}},
        {"the nearest ancestor with an actual start", grandchild,
         [](Project& p) { startActually(rowNo(p, 1), "2024/03/05", 0.5); }, 3,
         {"2024/03/05", 0.5, "2024/03/06", 0.5, 1, 1}},
        {"the nearer of two ancestors with actual starts", grandchild,
         [](Project& p) {
             startActually(rowNo(p, 1), "2024/03/05");
             startActually(rowNo(p, 2), "2024/03/06");
         },
         3, {"2024/03/06", 0, "2024/03/06", 1, 1, 1}},
        {"an ancestor's actual start before its own fixed start", grandchild,
         [](Project& p) {
             // The inherited actual start wins although c's own fixed start is later, so c is
             // placed on 03/05 and not on 03/07.
             startActually(rowNo(p, 1), "2024/03/05");
             rowNo(p, 3).planningStartDate = "2024/03/07";
         },
         3, {"2024/03/05", 0, "2024/03/05", 1, 1, 1}},
        {"its own fixed start before its ancestor's", grandchild,
         [](Project& p) {
             rowNo(p, 1).planningStartDate = "2024/03/06";
             rowNo(p, 3).planningStartDate = "2024/03/07";
         },
         3, {"2024/03/07", 0, "2024/03/07", 1, 1, 1}},
        {"its ancestor's fixed start", grandchild,
         [](Project& p) { rowNo(p, 1).planningStartDate = "2024/03/06"; }, 3,
         {"2024/03/06", 0, "2024/03/06", 1, 1, 1}},
        {"the project start", grandchild, {}, 3, {"2024/03/04", 0, "2024/03/04", 1, 1, 1}},
        {"a later predecessor end after an ancestor's actual start",
         {{"a", "", {}, 3}, {"p", "", {{"c", "1"}}}},
         [](Project& p) { startActually(rowNo(p, 2), "2024/03/04"); }, 3,
         {"2024/03/07", 0, "2024/03/07", 1, 1, 1}},
        {"an actual start at the end of Friday", {{"a"}},
         [](Project& p) { startActually(rowNo(p, 1), "2024/03/08", 1); }, 1,
         {"2024/03/09", 0, "2024/03/11", 1, 1, 3}},
    });
}

// An actual end comes first, then the latest end among the subtasks, and a task's own days count
// only when it has neither.
TEST(Forecast, EndsAtTheActualEndOrTheLastSubtaskOrAfterItsDays)
{
    // In the parent case, subtask b starts on Wednesday 03/13 and its 2.5 days end on Friday 03/15
    // at 0.5. The parent takes that end and ignores its own 20 days: 9.5 working days from 03/04,
    // or 11.5 with the weekend.
    runCases({
        {"an actual end", {{"a", "", {}, 4}},
         [](Project& p) {
             startActually(rowNo(p, 1), "2024/03/04");
             endActually(rowNo(p, 1), "2024/03/08", 0.5);
         },
         1, {"2024/03/04", 0, "2024/03/08", 0.5, 4.5, 4.5}},
        {"an actual end at the start of a day is the end of the day before", {{"a", "", {}, 4}},
         [](Project& p) { endActually(rowNo(p, 1), "2024/03/08", 0); }, 1,
         {"2024/03/04", 0, "2024/03/07", 1, 4, 4}},
        {"an actual end without a time ends at 1", {{"a"}},
         [](Project& p) {
             // With only a day recorded, the end counts as the end of that day: Monday 03/04 to
             // Friday 03/08 is 5 days, not 4.
             rowNo(p, 1).actualEndDate = "2024/03/08";
             rowNo(p, 1).actualEndTime.reset();
         },
         1, {"2024/03/04", 0, "2024/03/08", 1, 5, 5}},
        {"a weekend inside an actual span is no working time", {{"a"}},
         [](Project& p) {
             // Friday and Monday are worked, which makes 2 working days; Saturday and Sunday bring
             // the calendar days to 4.
             startActually(rowNo(p, 1), "2024/03/08");
             endActually(rowNo(p, 1), "2024/03/11");
         },
         1, {"2024/03/08", 0, "2024/03/11", 1, 2, 4}},
        {"a parent ends with its last subtask, whatever its days",
         {{"p", "", {{"a", "", {}, 7}, {"b", "", {}, 2.5}}, 20}},
         [](Project& p) { rowNo(p, 3).planningStartDate = "2024/03/13"; }, 1,
         {"2024/03/04", 0, "2024/03/15", 0.5, 9.5, 11.5}},
        {"a grandchild ending after its parent's actual end",
         {{"g", "", {{"p", "", {{"c", "", {}, 5}}}}}},
         [](Project& p) {
             // Task 2 actually ended on 03/05, but its subtask runs five days to 03/08. Task 1 has
             // to end on 03/08, so looking at the ends of its direct subtasks is not enough.
             startActually(rowNo(p, 2), "2024/03/04");
             endActually(rowNo(p, 2), "2024/03/05");
         },
         1, {"2024/03/04", 0, "2024/03/08", 1, 5, 5}},
        {"a parent's own actual end before its subtasks'", {{"p", "", {{"a", "", {}, 5}}}},
         [](Project& p) { endActually(rowNo(p, 1), "2024/03/06"); }, 1,
         {"2024/03/04", 0, "2024/03/06", 1, 3, 3}},
    });
}

// Delay is counted in calendar days and is negative for an early end. Starting on Monday 03/11,
// the four days end on Thursday 03/14 instead of 03/07: 7 days, weekend included.
TEST(Forecast, DelayIsTheForecastEndLessThePlannedEnd)
{
    struct DelayCase {
        const char* name;
        test::SetUp setUp;
        double delay;
    };
    const DelayCase cases[] = {
        {"no actual data", {}, 0},
        {"ended half a day late",
         [](Project& p) {
             startActually(rowNo(p, 1), "2024/03/04");
             endActually(rowNo(p, 1), "2024/03/08", 0.5);
         },
         0.5},
        {"ended early", [](Project& p) { endActually(rowNo(p, 1), "2024/03/06"); }, -1},
        {"started after the weekend", [](Project& p) { startActually(rowNo(p, 1), "2024/03/11"); },
         7},
        {"the moment of the plan's end, shown as the day before",
         [](Project& p) { endActually(rowNo(p, 1), "2024/03/08", 0); }, 0},
        {"no planned end without a project start",
         [](Project& p) {
             // Without a project start the task has no planned end to compare with. The actual
             // start still places it in the forecast, and the delay stays 0.
             p.projStartDate.reset();
             startActually(rowNo(p, 1), "2024/03/04");
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = makeProject({{"a", "", {}, 4}}, c.setUp);   // planned to end 2024/03/07 at 1
        schedule(project);
        // Several cases expect a delay of 0, which a task the forecast never placed could show as
        // well, so the end must exist first.
        EXPECT_TRUE(rowNo(project, 1).predictEndDate);
        EXPECT_DOUBLE_EQ(rowNo(project, 1).actualDelayDays, c.delay);
    }
}

TEST(Forecast, WithoutActualDataFollowsThePlan)
{
    auto project = makeProject({{"a", "", {}, 2.5},
                                {"b", "1", {}, 3},
                                {"c", "", {}, 0.5},
                                {"d", "2,3", {}, 4},
                                {"e", "", {}, 0}});
    // The holiday falls inside b, which runs from 03/06 at 0.5 and, skipping Friday and the
    // weekend, ends on 03/12 at 0.5.
    project.holidayMap["2024/03/08"] = "";
    // This makes c the predecessor that decides d's start: half a day from 0.75 runs over into
    // 03/14 at 0.25, later than b's end.
    rowNo(project, 3).planningStartDate = "2024/03/13";
    rowNo(project, 3).planningStartTime = 0.75;
    // A task of no days fixed on a Saturday: plan and forecast must agree on how a day off is
    // shown here too.
    rowNo(project, 5).planningStartDate = "2024/03/09";
    schedule(project);
    for (Row* row : test::flatten(project.rows)) {
        SCOPED_TRACE(row->task);
        // The comparisons are exact, without a tolerance, so both passes must arrive at the very
        // same fractions.
        EXPECT_EQ(row->predictStartDate, row->planningRealStartDate);
        EXPECT_EQ(row->predictStartTime, row->planningRealStartTime);
        EXPECT_EQ(row->predictEndDate, row->planningRealEndDate);
        EXPECT_EQ(row->predictEndTime, row->planningRealEndTime);
        EXPECT_EQ(row->predictDays, row->days);
        EXPECT_EQ(row->predictCalendarDays, row->calendarDays);
        EXPECT_EQ(row->actualDelayDays, 0);
    }
}

// Ends are compared in the order tasks are placed. A later end, even by less than 0.001, starts
// the list afresh; an end less than 0.001 below the latest joins it. So 1 then 0.9995 keeps both
// tasks, while 0.9995 then 1 keeps only the second. A parent is placed after its subtasks and
// therefore follows them in the list.
TEST(Forecast, KeyRowsAreTheTasksEndingLast)
{
    struct KeyCase {
        const char* name;
        std::vector<TaskSpec> tasks;
        test::SetUp setUp;
        std::vector<std::int64_t> keyRows;
        const char* endDay;
        double endTime;
    };
    // Tasks 1 and 2 actually end on the same day, task 1 placed first.
    const auto endOn15th = [](double firstTime, double secondTime) {
        // The times are captured by value because the set-up runs after endOn15th has returned.
        return [=](Project& p) {
            endActually(rowNo(p, 1), "2024/03/15", firstTime);
            endActually(rowNo(p, 2), "2024/03/15", secondTime);
        };
    };
    const KeyCase cases[] = {
        {"a later end replaces the list", {{"a"}, {"b", "", {}, 2}}, {}, {2}, "2024/03/05", 1},
        {"an end within 0.001 after the one at 1 joins it", {{"a"}, {"b"}},
         endOn15th(1, 0.9995), {1, 2}, "2024/03/15", 1},
        {"the end at 1 after one within 0.001 below replaces it", {{"a"}, {"b"}},
         endOn15th(0.9995, 1), {2}, "2024/03/15", 1},
        {"an end 0.001 below does not join", {{"a"}, {"b"}}, endOn15th(1, 0.999), {1},
         "2024/03/15", 1},
        {"a parent joins after the subtasks it ends with", {{"p", "", {{"a"}, {"b"}}}}, {},
         {2, 3, 1}, "2024/03/04", 1},
        {"nothing placed", {{"a", "2"}, {"b", "1"}}, {}, {}, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = makeProject(c.tasks, c.setUp);
        schedule(project);
        std::vector<std::int64_t> keyRows;
        for (const Row* row : project.currentKeyRows)
            keyRows.push_back(row->no);
        EXPECT_EQ(keyRows, c.keyRows);
        // A case without an end day expects no project end at all, as when two tasks wait for each
        // other and neither is placed.
        if (c.endDay)
            EXPECT_EQ(dayString(project.projPredictEndDate), c.endDay);
        else
            EXPECT_FALSE(project.projPredictEndDate);
        EXPECT_DOUBLE_EQ(project.projPredictEndTime, c.endTime);
    }
}

// One unusable day or time leaves more than its own task unplaced: the parent has no end without
// its subtask, and a successor has no start without its predecessor.
TEST(Forecast, LeavesTasksThatCannotBePlacedCleared)
{
    struct UnplacedCase {
        const char* name;
        test::SetUp setUp;
    };
    const UnplacedCase cases[] = {
        {"its actual end day", [](Project& p) { endActually(rowNo(p, 2), "2024/13/01"); }},
        {"its actual start day", [](Project& p) { startActually(rowNo(p, 2), "yesterday"); }},
        {"its parent's actual start day",
         [](Project& p) { startActually(rowNo(p, 1), "2024/02/30"); }},
        {"an actual end time beyond any moment",
         [](Project& p) { endActually(rowNo(p, 2), "2024/03/08", 1e308); }},
        {"an actual end time far below any moment",
         [](Project& p) { endActually(rowNo(p, 2), "2024/03/08", -1e308); }},
        {"an actual start time far below any moment, with an actual end",
         [](Project& p) {
             // The actual end is valid here, so the start time alone must keep the task from being
             // placed.
             startActually(rowNo(p, 2), "2024/03/04", -1e308);
             endActually(rowNo(p, 2), "2024/03/08");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Task 2 sits under task 1; task 3 waits for task 2; task 4 waits for nothing.
        auto project = makeProject({{"p", "", {{"a"}}}, {"b", "2"}, {"c"}}, c.setUp);
        schedule(project);
        for (std::int64_t n : {1, 2, 3}) {
            SCOPED_TRACE(n);
            const Row& row = rowNo(project, n);
            EXPECT_FALSE(row.predictStartDate);
            EXPECT_FALSE(row.predictEndDate);
            EXPECT_EQ(row.predictEndTime, 0);
            EXPECT_EQ(row.predictDays, 0);
        }
        EXPECT_TRUE(rowNo(project, 4).predictEndDate);
        // Task 4 is the lone key row, so the unplaced tasks take no part in finding the project's
        // end.
        EXPECT_EQ(project.currentKeyRows, std::vector<Row*>{&rowNo(project, 4)});
    }
}

// Actual times are input. The forecast fills in a missing start time, as the next test shows, but
// must not clamp or clear a given one it cannot use.
TEST(Forecast, KeepsRecordedTimesAsTheyAreWhenTheyCannotBeUsed)
{
    auto project = makeProject({{"a"}});
    startActually(rowNo(project, 1), "2024/03/04", -1e308);
    endActually(rowNo(project, 1), "2024/03/08", 1e308);
    schedule(project);
    EXPECT_EQ(rowNo(project, 1).actualStartTime, -1e308);
    EXPECT_EQ(rowNo(project, 1).actualEndTime, 1e308);
}

TEST(Forecast, UsedActualStartTimesBecomeZero)
{
    auto project = makeProject({{"p", "", {{"c"}}}, {"other"}});
    // Task 1 has a start day without a time, so the forecast uses the day and writes 0 into the
    // missing time. Task 3 has neither, and its time must stay absent.
    rowNo(project, 1).actualStartDate = "2024/03/05";
    rowNo(project, 1).actualStartTime.reset();
    rowNo(project, 3).actualStartTime.reset();
    schedule(project);
    EXPECT_EQ(rowNo(project, 1).actualStartTime, 0.0);
    EXPECT_FALSE(rowNo(project, 3).actualStartTime);
    EXPECT_EQ(dayString(rowNo(project, 2).predictStartDate), "2024/03/05");
}

TEST(Forecast, ASummaryShowsItsSubtasksPercentCompleteWeightedByTheirDays)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> percents;   // of the subtasks of 2, 6 and 0 days (a milestone)
        std::uint8_t summary;                 // of the summary and of the top-level task above it
    };
    const Case cases[] = {
        {"none given", {noPercentComplete, noPercentComplete, noPercentComplete}, noPercentComplete},
        // (2 × 50 + 6 × 0 + 0 × 100) / 8 = 12.5, rounded half away from zero.
        {"weighted, missing counts as 0", {50, noPercentComplete, 100}, 13},
        {"all done", {100, 100, 100}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = makeProject({{"top", "", {{"summary", "", {{"a", "", {}, 2}, {"b", "", {}, 6}, {"m", "", {}, 0}}}}}});
        // The subtasks a, b and m are tasks 3 to 5, in the order of the percents.
        for (int k = 0; k < 3; ++k)
            rowNo(project, 3 + k).percentComplete = c.percents[std::size_t(k)];
        schedule(project);
        EXPECT_EQ(rowNo(project, 2).summaryPercentComplete, c.summary);
        // The top-level task has only the summary below it, whose own percentage is unset, so the
        // value has to come up from the subtasks.
        EXPECT_EQ(rowNo(project, 1).summaryPercentComplete, c.summary);
        // What a summary shows is never stored as its own.
        EXPECT_EQ(rowNo(project, 2).percentComplete, noPercentComplete);
    }
}

} // namespace
} // namespace tarnel
