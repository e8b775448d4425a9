// Positions of bars and link curves, and the texts of the header and the tooltips.
#include "diagram/DiagramTexts.h"
#include "diagram/TimelineGeometry.h"

#include "document/TestSupport.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::day;

// x counts days from the axis start, here 7 days before the project start, at 22 points a day.
// Noon of 2024/05/02 is (7 + 1 + 0.5) * 22 = 187.
TEST(TimelineGeometryTest, PlacesDaysWithTheirFractionsFromTheProjectStart)
{
    const Timeline timeline{day("2024/05/01"), 7, 60};
    EXPECT_DOUBLE_EQ(timeline.x(day("2024/05/01"), 0), 154);
    EXPECT_DOUBLE_EQ(timeline.x(day("2024/05/02"), 0.5), 187);
    EXPECT_DOUBLE_EQ(timeline.x(day("2024/04/24"), 0), 0);
    // A start at the very end of a day and the next day's start are one place.
    EXPECT_DOUBLE_EQ(timeline.x(day("2024/05/02"), 1), timeline.x(day("2024/05/03"), 0));
    // dayAt is the inverse for whole columns: column 0 is the first day of the axis, and column 7
    // the project start.
    EXPECT_EQ(timeline.dayAt(0), day("2024/04/24"));
    EXPECT_EQ(timeline.dayAt(7), day("2024/05/01"));
}

// periodStart gives the first day of the period holding a day, and nextPeriodStart the first day
// after that period. A period thus runs from one up to, but not including, the other, and
// neighbouring periods leave no gap.
TEST(TimelineGeometryTest, FindsThePeriodsOfADayAtEachLevel)
{
    struct Case {
        const char* day;
        ZoomLevel level;
        const char* start;
        const char* next;
    };
    const Case cases[] = {
        {"2024/05/03", ZoomLevel::Day, "2024/05/03", "2024/05/04"},
        {"2024/05/01", ZoomLevel::Week, "2024/04/29", "2024/05/06"},   // a week across two months
        {"2025/01/01", ZoomLevel::Week, "2024/12/30", "2025/01/06"},   // and across two years
        {"2024/05/05", ZoomLevel::Week, "2024/04/29", "2024/05/06"},   // Sunday ends the week
        {"2024/02/29", ZoomLevel::Month, "2024/02/01", "2024/03/01"},
        {"2024/12/31", ZoomLevel::Month, "2024/12/01", "2025/01/01"},
        {"2024/05/20", ZoomLevel::Quarter, "2024/04/01", "2024/07/01"},
        {"2024/12/31", ZoomLevel::Quarter, "2024/10/01", "2025/01/01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " " + std::to_string(int(c.level)));
        EXPECT_EQ(periodStart(c.level, day(c.day)), day(c.start));
        EXPECT_EQ(nextPeriodStart(c.level, day(c.day)), day(c.next));
    }
    // The last quarter a day string can name ends past it.
    EXPECT_EQ(nextPeriodStart(ZoomLevel::Quarter, day("9999/12/31")), day("9999/12/31") + std::chrono::days{1});
    // A daylight-saving change moves no week: weeks count calendar days.
    test::ScopedTimeZone berlin("Europe/Berlin");
    // 2024/10/27 is both a Sunday and the 25-hour day in Berlin. It must still close the week of
    // Monday 2024/10/21, with the next one starting on the 28th.
    EXPECT_EQ(periodStart(ZoomLevel::Week, day("2024/10/27")), day("2024/10/21"));
    EXPECT_EQ(nextPeriodStart(ZoomLevel::Week, day("2024/10/27")), day("2024/10/28"));
}

// The week comes with its own year, which can differ from the calendar year near New Year. A week
// belongs to the year of its Thursday: 2024/12/30 falls in week 1 of 2025, and 2021/01/03 in week
// 53 of 2020.
TEST(TimelineGeometryTest, NumbersWeeksAsIso8601Does)
{
    struct Case {
        const char* day;
        int week;
        int year;
    };
    for (const Case& c : {Case{"2024/01/01", 1, 2024}, Case{"2024/12/30", 1, 2025}, Case{"2021/01/03", 53, 2020},
                          Case{"2026/12/31", 53, 2026}, Case{"2027/01/03", 53, 2026}, Case{"2027/01/04", 1, 2027},
                          Case{"2024/05/01", 18, 2024}}) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(isoWeek(day(c.day)), std::pair(c.week, c.year));
    }
}

// Rows start at y = 88 and are 22 high, and the quotient is cut towards zero. For y = 67 that is
// -21 / 22, giving row 0, so the band just above the first row also counts as row 0. Negative rows
// begin at 66, and y = 10 gives -78 / 22, cut to -3.
TEST(TimelineGeometryTest, FindsTheRowOfABandByTruncation)
{
    struct Case {
        double y;
        int row;
    };
    for (const Case& c : {Case{88 + 22 * 3 + 5, 3}, Case{88, 0}, Case{87.5, 0}, Case{67, 0},
                          Case{66, -1}, Case{10, -3}, Case{88 + 22 * 1000, 1000}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(rowAt(c.y), c.row);
    }
}

// A first argument of 0 means no length yet, and the width is filled with whole days, rounded up:
// 661 / 22 needs 31. An existing length ignores the width and grows only as far as the project
// end: 2024/06/10 is 40 days after the start, so 30 becomes 40 while 50 stays.
TEST(TimelineGeometryTest, GrowsTheAxisOnlyToReachTheProjectEnd)
{
    const Day start = day("2024/05/01");
    EXPECT_EQ(axisTotalDays(0, 660, 22, start, std::nullopt), 30);
    EXPECT_EQ(axisTotalDays(0, 661, 22, start, std::nullopt), 31);
    EXPECT_EQ(axisTotalDays(0, 660, 22.0 / 7, start, std::nullopt), 210);
    EXPECT_EQ(axisTotalDays(30, 999, 22, start, day("2024/06/10")), 40);
    EXPECT_EQ(axisTotalDays(50, 999, 22, start, day("2024/06/10")), 50);
}

// Row 2 begins at 88 + 2 * 22 = 132. The planned bar sits 5 below that and the forecast bar 10
// below, both 12 high, so they overlap in part.
TEST(TimelineGeometryTest, PlacesPlannedAndForecastBarsInTheirRowBands)
{
    Row row;
    row.planningRealStartDate = day("2024/05/02");
    row.planningRealEndDate = day("2024/05/03");
    row.planningRealStartTime = 0.5;
    row.calendarDays = 1.5;
    row.predictStartDate = day("2024/05/03");
    row.predictEndDate = day("2024/05/03");
    row.predictCalendarDays = -1;
    const Timeline timeline{day("2024/05/01"), 7, 60};
    // The start is halfway through day 8 of the axis, 8.5 * 22 = 187, and the width is 1.5
    // calendar days, 33.
    EXPECT_EQ(plannedBarFrame(row, 2, timeline), QRectF(187, 88 + 44 + 5, 33, 12));
    // A negative forecast length draws nothing wide.
    EXPECT_EQ(forecastBarFrame(row, 2, timeline), QRectF(198, 88 + 44 + 10, 0, 12));

    // A planned bar needs its end date even though this row's width came from calendarDays, and a
    // forecast bar needs its start date. Removing one date is enough to leave no bar.
    row.planningRealEndDate.reset();
    row.predictStartDate.reset();
    EXPECT_FALSE(plannedBarFrame(row, 2, timeline));
    EXPECT_FALSE(forecastBarFrame(row, 2, timeline));
}

TEST(TimelineGeometryTest, ASummaryBarReachesTheEndOfTheSubtasksItCovers)
{
    // Starts at once, while its subtasks span 1.5 days from 2024/05/06 to the end of 05/07.
    Row parent;
    // Having a child is what makes this row a summary, whose bar may extend past its own
    // calendarDays.
    parent.children.push_back(std::make_unique<Row>());
    parent.planningRealStartDate = day("2024/05/02");
    parent.planningRealEndDate = day("2024/05/07");
    parent.planningRealStartTime = 0;
    parent.planningRealEndTime = 1;
    parent.calendarDays = 1.5;
    const Timeline timeline{day("2024/05/01"), 7, 60};
    // The end of 2024/05/07 is x = 14 * 22 = 308 and the bar starts at 8 * 22 = 176, so it is 6
    // days wide and not the 1.5 of calendarDays.
    EXPECT_EQ(plannedBarFrame(parent, 0, timeline), QRectF(176, 88 + 5, 6 * 22, 12));
    // Its own duration past the subtasks' end keeps its length.
    parent.calendarDays = 8;
    // The longer of the two spans wins: 8 days of its own against 6 up to the subtasks' end.
    EXPECT_EQ(plannedBarFrame(parent, 0, timeline)->width(), 8 * 22);
}

// A curve runs from 5 points inside the predecessor's right end to 5 points inside the successor's
// left end, at mid-height of each bar. The two points between are its control points, and the gap
// is measured between the inset ends: 200 + 5 - (110 - 5) = 100.
TEST(TimelineGeometryTest, ShapesLinkCurvesByTheGapBetweenTheBars)
{
    struct Case {
        const char* name;
        QRectF predecessor;
        QRectF successor;
        QRectF container;
        std::array<QPointF, 4> points;
    };
    // In these cases the container is the bounding box of the four points. Control points can lie
    // outside the ends, so a gap of 10 still takes a container 50 wide, from 85 to 135. With no
    // gap or a negative one, the control points also move 2 points towards the other row.
    const Case cases[] = {
        {"forward, gap of 100", QRectF(50, 93, 60, 12), QRectF(200, 115, 50, 12),
         QRectF(105, 99, 100, 22), {QPointF(105, 99), QPointF(171, 99), QPointF(139, 121), QPointF(205, 121)}},
        {"successor starts at the end: gap 10", QRectF(0, 93, 110, 12), QRectF(110, 115, 44, 12),
         QRectF(85, 99, 50, 22), {QPointF(105, 99), QPointF(135, 99), QPointF(85, 121), QPointF(115, 121)}},
        {"successor starts a day early: gap -12", QRectF(0, 93, 110, 12), QRectF(88, 115, 44, 12),
         QRectF(43, 99, 112, 22), {QPointF(105, 99), QPointF(155, 119), QPointF(43, 101), QPointF(93, 121)}},
        {"successor in the row above", QRectF(0, 115, 110, 12), QRectF(200, 93, 44, 12),
         QRectF(105, 99, 100, 22), {QPointF(105, 121), QPointF(171, 121), QPointF(139, 99), QPointF(205, 99)}},
        {"bars too short for 5-point insets", QRectF(0, 93, 10, 12), QRectF(100, 115, 8, 12),
         QRectF(8, 99, 94, 22), {QPointF(8, 99), QPointF(74, 99), QPointF(36, 121), QPointF(102, 121)}},
        {"no gap takes the backward shape", QRectF(0, 93, 110, 12), QRectF(100, 115, 44, 12),
         QRectF(80, 99, 50, 22), {QPointF(105, 99), QPointF(130, 119), QPointF(80, 101), QPointF(105, 121)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LinkCurve curve = linkCurve(c.predecessor, c.successor);
        EXPECT_EQ(curve.container, c.container);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(curve.points[i], c.points[i]) << i;
    }
}

// Day numbers keep their leading zero, and Sunday has its own word instead of a numeral.
TEST(DiagramTextsTest, NamesMonthsDaysAndWeekdaysInChinese)
{
    EXPECT_EQ(DiagramTexts::monthLabel(day("2024/03/31")), QStringLiteral("2024-三月"));
    EXPECT_EQ(DiagramTexts::monthLabel(day("2023/12/01")), QStringLiteral("2023-十二月"));
    EXPECT_EQ(DiagramTexts::dayNumber(day("2024/03/05")), QStringLiteral("05"));
    EXPECT_EQ(DiagramTexts::shortWeekday(day("2024/03/05")), QStringLiteral("二"));
    EXPECT_EQ(DiagramTexts::longWeekday(day("2024/03/05")), QStringLiteral("星期二"));
    EXPECT_EQ(DiagramTexts::longWeekday(day("2024/03/03")), QStringLiteral("星期日"));
}

// The third line joins the memo, if there is one, with the off or working mark. The maps override
// the weekday: Saturday 2024/05/11 is worked, while Sunday 2024/05/12 is off without a memo.
TEST(DiagramTextsTest, MarksEachDayWorkedOrOffWithItsMemo)
{
    const DayMap holidays{{"2024/05/01", "劳动节"}};
    const DayMap daysOn{{"2024/05/11", "调休"}};
    const WorkCalendar calendar(holidays, daysOn);
    struct Case {
        const char* day;
        const char* tooltip;
    };
    for (const Case& c : {Case{"2024/05/01", "2024/05/01\n星期三\n劳动节（休）"},
                          Case{"2024/05/11", "2024/05/11\n星期六\n调休（作）"},
                          Case{"2024/05/12", "2024/05/12\n星期日\n（休）"},
                          Case{"2024/05/13", "2024/05/13\n星期一\n（作）"}}) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DiagramTexts::dayTooltip(day(c.day), holidays, daysOn, calendar),
                  QString::fromUtf8(c.tooltip));
    }
}

// Times and lengths are shown with two decimals, so calendarDays of 2.0001 reads 2.00.
TEST(DiagramTextsTest, ListsTheTasksDatesInFifteenLines)
{
    Row row;
    row.uuid = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    row.task = "设计";
    row.days = 2;
    row.calendarDays = 2.0001;
    // Just before the end of Thursday: shown as Friday's start.
    row.planningRealStartDate = day("2024/05/02");
    // Two decimals would turn 0.9995 into 1.00, so the tooltip moves the start to 2024/05/03 at
    // 0.00.
    row.planningRealStartTime = 0.9995;
    row.planningRealEndDate = day("2024/05/06");
    // An end time of 1 is kept as the end of 2024/05/06 and does not roll over to the next day as
    // the start does.
    row.planningRealEndTime = 1;
    row.predictStartDate = day("2024/05/06");
    row.predictStartTime = 0.25;
    row.predictEndDate = day("2024/05/08");
    row.predictEndTime = 0.5;
    row.predictDays = 2.25;
    row.predictCalendarDays = 2.25;
    row.actualDelayDays = 1.5;
    EXPECT_EQ(DiagramTexts::barTooltip(row), QStringLiteral("UUID：6F9619FF-8B86-D011-B42D-00C04FC964FF\n"
                                                            "任务：设计\n"
                                                            "可开始日期：2024/05/03 五\n"
                                                            "可开始时间：0.00\n"
                                                            "可结束日期：2024/05/06 一\n"
                                                            "可结束时间：1.00\n"
                                                            "计划天数：2.00\n"
                                                            "计划日历天数：2.00\n"
                                                            "预估（或实际）开始日期：2024/05/06 一\n"
                                                            "预估（或实际）开始时间：0.25\n"
                                                            "预估（或实际）结束日期：2024/05/08 三\n"
                                                            "预估（或实际）结束时间：0.50\n"
                                                            "预估（或实际）天数：2.25\n"
                                                            "预估（或实际）日历天数：2.25\n"
                                                            "延期：1.50"));
}

} // namespace
} // namespace tarnel
