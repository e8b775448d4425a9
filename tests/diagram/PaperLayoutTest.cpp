// A plan on paper: its own days with a margin, fitted over the pages asked for or cut at a scale,
// and pages of whole rows, left to right, then down.
#include "diagram/PaperLayout.h"

#include "RedrawPassPlan.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tarnel {
namespace {

using test::day;

TEST(PaperLayoutTest, ThePlansDaysRunFromTheEarliestStartToTheLatestEndPlannedOrForecast)
{
    test::Plan plan;
    test::scheduled(plan.add(test::task(1, "a")), "2024/05/06", 3);
    Row& late = test::scheduled(plan.add(test::task(2, "b")), "2024/05/08", 2);
    late.predictEndDate = day("2024/06/03");   // forecast later than planned
    Row& early = plan.add(test::task(3, "c"));
    early.predictStartDate = day("2024/04/29");
    early.predictEndDate = day("2024/04/30");
    plan.add(test::task(4, "not placed"));

    const auto days = planDays(plan.shown);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->first, day("2024/04/29"));
    EXPECT_EQ(days->end, day("2024/06/04"));
    EXPECT_FALSE(planDays({plan.shown.back()}));
}

TEST(PaperLayoutTest, FittingPutsThePlanWithItsMarginOverThePagesAskedFor)
{
    const Day first = day("2026/03/02");
    struct Case {
        const char* name;
        int planDays;
        int pagesWide;
        int margin;             // days either side
        std::vector<int> pageDays;
    };
    const Case cases[] = {
        // 500 units for 5 days: day labels, and a margin of days.
        {"a week on one page", 5, 1, 3, {11}},
        // 60 days at about 8 units a day show weeks: a week's margin.
        {"two months on one page", 60, 1, 7, {74}},
        // Three pages make days 25 units wide: day labels again.
        {"two months over three pages", 60, 3, 3, {22, 22, 22}},
        {"two years over two pages", 730, 2, 7, {372, 372}},
        // More pages than days: a day a page, no empty page.
        {"more pages than days", 1, 20, 3, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaperScale scale = fittedScale({first, first + std::chrono::days{c.planDays}}, c.pagesWide, 500);
        EXPECT_EQ(scale.axis.first, first - std::chrono::days{c.margin});
        EXPECT_EQ(scale.axis.end, first + std::chrono::days{c.planDays + c.margin});
        EXPECT_EQ(scale.pageDays, c.pageDays);
        // The fullest page fills the room; none runs past it.
        EXPECT_NEAR(*std::max_element(c.pageDays.begin(), c.pageDays.end()) * scale.dayWidth, 500, 1e-9);
    }
}

TEST(PaperLayoutTest, AtAScaleThePagesShareTheDaysEvenly)
{
    const Day first = day("2026/03/02");
    // 22 units a day in 500: 22 days a page. 61 days and 6 of margin take 4 pages.
    const PaperScale days = zoomedScale({first, first + std::chrono::days{61}}, 22, 500);
    EXPECT_EQ(days.axis.days(), 67);
    EXPECT_EQ(days.pageDays, (std::vector<int>{17, 17, 17, 16}));
    EXPECT_EQ(days.dayWidth, 22);
    // At the month level, a week's margin, and a year on one page.
    const double month = dayWidthAt(ZoomLevel::Month);
    const PaperScale months = zoomedScale({first, first + std::chrono::days{365}}, month, 500);
    EXPECT_EQ(months.axis.days(), 379);
    EXPECT_EQ(months.pageDays, std::vector<int>{379});
}

TEST(PaperLayoutTest, PagesHoldWholeRowsLeftToRightThenDown)
{
    const PaperScale scale{{day("2026/03/02"), day("2026/03/12")}, 50, {5, 5}};
    // Room below the header (40) and footer (24) for 5 rows, 3 below a title block of 50.
    const double page = 40 + 24 + 5 * 22 + 10;
    const auto sheets = paperSheets(scale, 12, page, 50);
    const std::vector<PaperSheet> expected{
        {0, 5, 0, 3, true}, {5, 5, 0, 3, true},
        {0, 5, 3, 5, false}, {5, 5, 3, 5, false},
        {0, 5, 8, 4, false}, {5, 5, 8, 4, false},
    };
    ASSERT_EQ(sheets.size(), expected.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sheets[i].firstDay, expected[i].firstDay);
        EXPECT_EQ(sheets[i].dayCount, expected[i].dayCount);
        EXPECT_EQ(sheets[i].firstRow, expected[i].firstRow);
        EXPECT_EQ(sheets[i].rowCount, expected[i].rowCount);
        EXPECT_EQ(sheets[i].titled, expected[i].titled);
    }
    // A plan without tasks still has its pages; a page too low for a row still holds one.
    EXPECT_EQ(paperSheets(scale, 0, page, 50).size(), 2u);
    EXPECT_EQ(paperSheets(scale, 3, 10, 50).size(), 6u);
}

TEST(PaperLayoutTest, TheAxisOfPaperStartsAtThePlansFirstDay)
{
    test::Plan plan;
    test::scheduled(plan.add(test::task(1, "a")), "2024/05/10", 3);
    const DayRange axis{day("2024/05/07"), day("2024/05/16")};
    const DiagramLists lists = redrawPass({.project = plan.project,
                                           .shownRows = plan.shown,
                                           .today = day("2024/05/20"),
                                           .zoom = ZoomLevel::Day,
                                           .scale = 30,
                                           .axisDays = axis});
    EXPECT_EQ(lists.timeline.dayCount, 9);
    EXPECT_EQ(lists.timeline.dayAt(0), axis.first);
    EXPECT_DOUBLE_EQ(lists.plannedBar(0)->left(), 3 * 30);
    EXPECT_DOUBLE_EQ(lists.documentSize.width(), 9 * 30);
}

} // namespace
} // namespace tarnel
