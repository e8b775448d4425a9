// Links of every kind with lags: the calendar's two directions, a plan worked out by hand, the key
// route, and random plans against a plain reading of the rules.
#include "engine/Calendar.h"
#include "engine/PredecessorLinks.h"
#include "engine/Recalculate.h"

#include "RandomProjects.h"
#include "TestTrees.h"
#include "reference/ReferenceSchedule.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnel {
namespace {

using test::makeProject;
using test::TaskSpec;

Day day(const char* text) { return *dateOf(text); }

TEST(LinkTypes, GoingBackInWorkingDaysUndoesGoingForward)
{
    // Holidays on a Wednesday and a Monday, an extra working Saturday.
    const WorkCalendar calendar({{"2024/03/13", ""}, {"2024/04/01", ""}}, {{"2024/03/23", ""}});
    std::mt19937_64 random(7);
    const auto pick = [&](int low, int high) { return int(random() % std::uint64_t(high - low + 1)) + low; };
    for (int k = 0; k < 2000; ++k) {
        const Day from = day("2024/03/01") + std::chrono::days{pick(0, 45)};
        if (calendar.isDayOff(from))
            continue;
        // Quarters are exact in binary: the round trip must give the very same bits.
        const double fraction = pick(0, 3) / 4.0;
        const double days = pick(1, 40) / 4.0;
        SCOPED_TRACE(dayString(from) + " " + std::to_string(fraction) + " " + std::to_string(days));
        const auto forward = addWorkingDays(calendar, from, fraction, days);
        ASSERT_TRUE(forward);
        const auto back = subtractWorkingDays(calendar, forward->endDay, forward->endFraction, days);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->startDay, from);
        EXPECT_EQ(back->startFraction, fraction);
        // And forward again from where going back arrived reaches the same end.
        const auto again = addWorkingDays(calendar, back->startDay, back->startFraction, days);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->endDay, forward->endDay);
        EXPECT_EQ(again->endFraction, forward->endFraction);
    }
}

TEST(LinkTypes, GoingBackCountsDaysOffAndStopsAtTheCalendarsEdge)
{
    const WorkCalendar calendar({{"2024/03/13", ""}}, {});
    struct Case {
        const char* name;
        const char* end;
        double endFraction;
        double days;
        const char* start;
        double startFraction;
    };
    const Case cases[] = {
        {"a whole day from a day's end", "2024/03/15", 1.0, 1, "2024/03/15", 0},
        {"over a weekend", "2024/03/11", 1.0, 3, "2024/03/07", 0},
        {"over a holiday", "2024/03/14", 1.0, 2, "2024/03/12", 0},
        {"from a day off: the working day before ends it", "2024/03/17", 0.5, 1, "2024/03/15", 0},
        {"a half day", "2024/03/15", 0.75, 0.5, "2024/03/15", 0.25},
        {"into the day before", "2024/03/15", 0.25, 0.5, "2024/03/14", 0.75},
        {"from a day's start", "2024/03/15", 0, 3, "2024/03/11", 0},
        {"nothing to go back", "2024/03/15", 1.0, 0, "2024/03/16", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto back = subtractWorkingDays(calendar, day(c.end), c.endFraction, c.days);
        ASSERT_TRUE(back);
        EXPECT_EQ(dayString(back->startDay), c.start);
        EXPECT_DOUBLE_EQ(back->startFraction, c.startFraction);
    }
    EXPECT_FALSE(subtractWorkingDays(calendar, day("0001/01/03"), 1.0, 10));
    EXPECT_FALSE(subtractWorkingDays(calendar, day("2024/03/15"), 1.0, 1e300));
}

// Planned start and end days and fractions, as "yyyy/mm/dd f".
std::string planned(const Row& row)
{
    return dayString(*row.planningRealStartDate) + " " + std::to_string(row.planningRealStartTime).substr(0, 4) + " - "
           + dayString(*row.planningRealEndDate) + " " + std::to_string(row.planningRealEndTime).substr(0, 4);
}

TEST(LinkTypes, APlanWorkedOutByHand)
{
    // The project starts on Monday 2024/03/04; Wednesday 2024/03/13 is a holiday. Each task with
    // the dates worked out for it.
    const std::vector<TaskSpec> tasks = {
        // 1: no predecessor: the project start, three days to Wednesday's end.
        {"A", "", {}, 3},
        // 2: A's start Mon 03/04 plus 2 working days is the end of Tue 03/05: starts Wed 03/06.
        {"B", "1", {}, 2},
        // 3: A's end (Wed 03/06) plus 1 is Thu 03/07's end, less its 2 days: starts Wed 03/06, and
        // ends a day after A.
        {"C", "1", {}, 2},
        // 4: A's start plus 4 is Thu 03/07's end, less its 1 day: Thu 03/07.
        {"D", "1", {}, 1},
        // 5: B ends Thu 03/07; 3 working days later (Fri, Mon, Tue) is Tue 03/12's end: it starts
        // on Wed 03/13, the holiday, as any task after a day's end does, and works Thu and Fri.
        {"E", "2", {}, 2},
        // 6: a lead of 1 day on E's end (Fri 03/15): starts Fri 03/15 with it.
        {"F", "5", {}, 1},
        // 7: F's start (Fri 03/15) back 3 working days (Thu 14, Tue 12, Mon 11; the holiday does
        // not count): Mon 03/11.
        {"G", "6", {}, 2},
        // 8: G's start back 10 working days is before the project start: the project start.
        {"H", "7", {}, 1},
        // 9: A plainly (its end, Wed 03/06), and half a day after B's end (Thu 03/07): the middle
        // of Fri 03/08, half a day to its end.
        {"I", "1,2", {}, 0.5},
        // 10: fixed on Wed 03/20, later than A's start: the fixed start.
        {"J", "1", {}, 1},
        // 11: C's end less a day is the start of Thu 03/07, less 2 days Tue 03/05; J's start
        // Wed 03/20 is later and wins: Wed 03/20 to Thu 03/21.
        {"K", "3,10", {}, 2},
        // 12: a milestone after K: the start of Fri 03/22, ending where it starts (the end of
        // Thursday).
        {"L", "11", {}, 0},
    };
    Project project = makeProject(tasks, [](Project& p) {
        p.holidayMap = {{"2024/03/13", "假日"}};
        const auto links = std::vector<std::pair<std::int64_t, const char*>>{
            {2, "1SS+2"}, {3, "1FF+1"}, {4, "1SF+4"}, {5, "2FS+3"}, {6, "5FS-1"}, {7, "6SS-3"},
            {8, "7SS-10"}, {9, "2FS+0.5"}, {10, "1SS"}, {11, "3FF-1,10SS"}};
        for (const auto& [no, text] : links)
            p.noToRowMap.find(no)->prevLinks = text;
        Row& j = *p.noToRowMap.find(10);
        j.planningStartDate = "2024/03/20";
        j.planningStartTime = 0.0;
        p.noToRowMap.find(12)->milestone = true;
    });
    recalculate(project);
    const std::vector<std::string> expected = {
        "2024/03/04 0.00 - 2024/03/06 1.00", "2024/03/06 0.00 - 2024/03/07 1.00",
        "2024/03/06 0.00 - 2024/03/07 1.00", "2024/03/07 0.00 - 2024/03/07 1.00",
        "2024/03/13 0.00 - 2024/03/15 1.00", "2024/03/15 0.00 - 2024/03/15 1.00",
        "2024/03/11 0.00 - 2024/03/12 1.00", "2024/03/04 0.00 - 2024/03/04 1.00",
        "2024/03/08 0.50 - 2024/03/08 1.00", "2024/03/20 0.00 - 2024/03/20 1.00",
        "2024/03/20 0.00 - 2024/03/21 1.00", "2024/03/22 0.00 - 2024/03/21 1.00",
    };
    std::vector<std::string> got;
    for (const Row* row : test::flatten(project.rows))
        got.push_back(planned(*row));
    EXPECT_EQ(got, expected);
    // Without recorded progress the forecast is the plan.
    for (const Row* row : test::flatten(project.rows)) {
        EXPECT_EQ(row->predictStartDate, row->planningRealStartDate) << row->no;
        EXPECT_EQ(row->predictStartTime, row->planningRealStartTime) << row->no;
    }
    // The lists keep their links through the check.
    EXPECT_EQ(predecessorCellText(project.noToRowMap.find(11)->prevTasks, project.noToRowMap.find(11)->prevLinks),
              "3FF-1,10SS");
}

TEST(LinkTypes, TheForecastMeasuresFromRecordedStarts)
{
    // A has started a day late, on Tue 03/05: B, 2 days after A's start, starts Thu 03/07 in the
    // forecast while the plan keeps Wed 03/06.
    Project project = makeProject({{"A", "", {}, 3}, {"B", "1", {}, 2}}, [](Project& p) {
        p.noToRowMap.find(2)->prevLinks = "1SS+2";
        p.noToRowMap.find(1)->actualStartDate = "2024/03/05";
    });
    recalculate(project);
    const Row& b = *project.noToRowMap.find(2);
    EXPECT_EQ(dayString(*b.planningRealStartDate), "2024/03/06");
    EXPECT_EQ(dayString(*b.predictStartDate), "2024/03/07");
    EXPECT_EQ(dayString(*b.predictEndDate), "2024/03/08");
}

TEST(LinkTypes, TheKeyRouteFollowsTheLinkThatDecidedTheStart)
{
    // A (3 days) ends Wed 03/06 and B (5 days) Fri 03/08; C waits 5 working days after A, so A's
    // link decides C's start (Thu 03/14), though B ends later.
    Project project = makeProject({{"A", "", {}, 3}, {"B", "", {}, 5}, {"C", "1,2", {}, 1}},
                                  [](Project& p) { p.noToRowMap.find(3)->prevLinks = "1FS+5"; });
    recalculate(project);
    std::vector<std::int64_t> onRoute;
    for (const Row* row : test::flatten(project.rows))
        if (row->isOnKeyRoute)
            onRoute.push_back(row->no);
    EXPECT_EQ(onRoute, (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(dayString(*project.noToRowMap.find(3)->planningRealStartDate), "2024/03/14");
}

TEST(LinkTypes, RandomPlansWithTypedLinksFollowThePlainReadingOfTheRules)
{
    for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
        SCOPED_TRACE(seed);
        Project fast = test::randomProject(seed, {.maxTasks = 30, .maxDepth = 4, .typedLinks = true});
        Project plain = test::randomProject(seed, {.maxTasks = 30, .maxDepth = 4, .typedLinks = true});
        recalculate(fast);
        reference::recalculate(plain);
        ASSERT_EQ(reference::outcome(fast), reference::outcome(plain));
    }
}

} // namespace
} // namespace tarnel
