// The redraw pass's header: month, week, quarter and day labels, day-off strips and runs of columns.
#include "diagram/RedrawPass.h"

#include "RedrawPassPlan.h"

#include <QColor>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::day;
using test::Plan;

// Checks the header and day-off strips that the redraw pass lays out for a plan. Each test sets
// project dates, draws the plan, and picks items out of the column lists by kind and position,
// here the labels whose frame starts at a given y: 48 is the upper header row, 68 the lower. The
// axis begins 7 days before the project start and runs 14 days longer than the total asked for, so
// 30 days give 44 columns. Indices come back in list order, which the tests read as left to right.
std::vector<int> labelsOf(const DisplayList& list, double y)
{
    std::vector<int> found;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].kind == ItemKind::Label && list[i].frame.y() == y)
            found.push_back(i);
    return found;
}

TEST(RedrawPassTest, LabelsEachMonthOverItsColumns)
{
    struct Case {
        const char* start;
        int totalDays;
        std::vector<std::pair<QString, QRectF>> months;
    };
    // In the first case the axis runs from 2024/04/24 over 30 + 14 = 44 days: 7 in April, 31 in
    // May and 6 in June. The second stays within March, from 03/03 to 03/17, and so has one label
    // of 15 columns.
    const Case cases[] = {
        // The days before a start on the 1st belong to the previous month's label.
        {"2024/05/01", 30, {{"2024-四月", QRectF(0, 48, 7 * 22, 22)},
                            {"2024-五月", QRectF(7 * 22, 48, 31 * 22, 22)},
                            {"2024-六月", QRectF(38 * 22, 48, 6 * 22, 22)}}},
        {"2024/03/10", 1, {{"2024-三月", QRectF(0, 48, 15 * 22, 22)}}},
        // The axis starts on a 1st: no empty label before it.
        {"2024/03/08", 10, {{"2024-三月", QRectF(0, 48, 24 * 22, 22)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Plan plan;
        plan.project.projStartDate = day(c.start);
        const DiagramLists lists = plan.draw({}, c.totalDays);
        const std::vector<int> labels = labelsOf(lists.columns.header, 48);
        // Stops here on a wrong count, since the loop indexes both vectors by the same position.
        ASSERT_EQ(labels.size(), c.months.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(lists.columns.header[labels[i]].text, c.months[i].first);
            EXPECT_EQ(lists.columns.header[labels[i]].tooltip, c.months[i].first);
            EXPECT_EQ(lists.columns.header[labels[i]].frame, c.months[i].second);
        }
    }
}

TEST(RedrawPassTest, ShowsEachDateOnceAcrossADaylightSavingChange)
{
    // Must stand before the plan is drawn. Clocks in Berlin go back on 2024/10/27, so that day has
    // 25 hours; stepping by 24 hours of local time would land on the same date twice.
    test::ScopedTimeZone berlin("Europe/Berlin");
    Plan plan;
    plan.project.projStartDate = day("2024/10/20");
    const DiagramLists lists = plan.draw({}, 20);
    const std::vector<int> days = labelsOf(lists.columns.header, 68);
    // 20 + 14 columns, from 2024/10/13 to 2024/11/15, with the change of clocks at column 14.
    ASSERT_EQ(days.size(), 34u);
    for (std::size_t i = 0; i < days.size(); ++i) {
        const Day expected = day("2024/10/13") + std::chrono::days{int(i)};
        // The tooltip's first line is the date; the weekday and notes follow on lines of their
        // own.
        EXPECT_EQ(lists.columns.header[days[i]].tooltip.section(u'\n', 0, 0),
                  QString::fromStdString(dayString(expected)));
        EXPECT_EQ(lists.columns.header[days[i]].frame.x(), 22.0 * double(i));
    }
}

TEST(RedrawPassTest, StripsDaysOffAndNamesTheMarkersOfTheirDates)
{
    Plan plan;
    // The two maps override the weekday rule in opposite directions: 2024/05/01 is a Wednesday
    // taken off, 2024/05/11 a Saturday worked.
    plan.project.holidayMap = {{"2024/05/01", "劳动节"}};
    plan.project.dayOnMap = {{"2024/05/11", "调休"}};
    plan.project.myStartDate = day("2024/05/02");
    const DiagramLists lists = plan.draw({}, 30, "2024/05/01");

    const auto strip = [&](const DisplayList& list, const char* date) -> const DisplayItem* {
        // The axis starts on 2024/04/24, so 2024/05/01 is column 7 at x = 154. The width of 22 in
        // the test below keeps out rectangles that start in the same place but span more than one
        // column.
        const double x = (day(date) - day("2024/04/24")).count() * 22.0;
        for (int i = 0; i < list.size(); ++i)
            if (list[i].kind == ItemKind::Rect && list[i].frame.x() == x && list[i].frame.y() == 68
                && list[i].frame.width() == 22)
                return &list[i];
        return nullptr;
    };
    const DisplayItem* holiday = strip(lists.columns.dayOffStrips, "2024/05/01");
    ASSERT_NE(holiday, nullptr);
    EXPECT_EQ(holiday->colour, QColor::fromRgbF(0, 1, 1).rgba());
    EXPECT_FLOAT_EQ(holiday->opacity, 0.2f);
    // 2024/05/01 is a holiday, the current date and the project start at once, so its tooltip ends
    // with a line for each, in this order.
    EXPECT_EQ(holiday->tooltip, QStringLiteral("2024/05/01\n星期三\n劳动节（休）\n（当前日期）\n（项目开始日期）"));
    EXPECT_EQ(strip(lists.columns.header, "2024/05/01")->tooltip, holiday->tooltip);

    EXPECT_EQ(strip(lists.columns.dayOffStrips, "2024/05/11"), nullptr);
    ASSERT_NE(strip(lists.columns.header, "2024/05/11"), nullptr);
    // A worked Saturday gets no strip over the diagram, yet its header cell is still there, fully
    // transparent, so that the date keeps an item with a tooltip.
    EXPECT_FLOAT_EQ(strip(lists.columns.header, "2024/05/11")->opacity, 0);
    EXPECT_EQ(strip(lists.columns.header, "2024/05/02")->tooltip,
              QStringLiteral("2024/05/02\n星期四\n（作）\n（我加入的日期）"));

    // The day label keeps the day's own tooltip.
    const int firstMay = labelsOf(lists.columns.header, 68)[7];
    EXPECT_EQ(lists.columns.header[firstMay].text, QStringLiteral("01"));
    EXPECT_EQ(lists.columns.header[firstMay].tooltip, QStringLiteral("2024/05/01\n星期三\n劳动节（休）"));
}

TEST(RedrawPassTest, BuildsAnyRunOfColumnsAsTheWholeAxisHasThem)
{
    Plan plan;
    plan.project.holidayMap = {{"2024/05/01", "劳动节"}};
    const DiagramLists lists = plan.draw({}, 60, "2024/05/20");
    // Compares what is drawn and shown, not the index, because an item's place in a part differs
    // from its place in the whole list.
    const auto same = [](const DisplayItem& a, const DisplayItem& b) {
        return a.frame == b.frame && a.text == b.text && a.tooltip == b.tooltip && a.colour == b.colour
               && a.opacity == b.opacity;
    };
    struct Case {
        int first;
        int end;
        int expectedFirst;
        int expectedEnd;
    };
    // Columns 0 … 73 run from 2024/04/24; runs reaching past the axis are clipped to it.
    for (const Case c : {Case{10, 40, 10, 40}, Case{-5, 3, 0, 3}, Case{70, 90, 70, 74}, Case{30, 30, 30, 30}}) {
        SCOPED_TRACE(c.first);
        // The end is exclusive: 70 to 90 is clipped to 70 to 74, which holds four columns, and 30
        // to 30 holds none.
        const ColumnLists part = columnLists(lists, c.first, c.end);
        EXPECT_EQ(part.first, c.expectedFirst);
        EXPECT_EQ(part.end, c.expectedEnd);
        for (const DisplayList* list : {&part.header, &part.dayOffStrips}) {
            // The loop goes over two lists of the part; the address tells which list of the whole
            // axis to search.
            const DisplayList& whole = list == &part.header ? lists.columns.header : lists.columns.dayOffStrips;
            for (int i = 0; i < list->size(); ++i) {
                bool found = false;
                for (int j = 0; j < whole.size() && !found; ++j)
                    found = same((*list)[i], whole[j]);
                EXPECT_TRUE(found) << (*list)[i].text.toStdString() << " " << (*list)[i].frame.x();
            }
        }
        // The search above proves that nothing in the part is foreign to the whole, but would pass
        // if columns were absent. Counting one day label per column closes that gap.
        EXPECT_EQ(labelsOf(part.header, 68).size(), std::size_t(c.expectedEnd - c.expectedFirst));
    }
    // A run inside May names the whole of May, across all of its columns.
    const ColumnLists may = columnLists(lists, 20, 22);
    // Columns 20 and 21 are 2024/05/14 and 05/15. The label still starts at column 7 and spans 31,
    // so its frame reaches past the run on both sides.
    const std::vector<int> months = labelsOf(may.header, 48);
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(may.header[months[0]].frame, QRectF(7 * 22, 48, 31 * 22, 22));
}

// The labels of a header row: text and frame, in order.
std::vector<std::pair<QString, QRectF>> labelRow(const DisplayList& header, double y)
{
    std::vector<std::pair<QString, QRectF>> found;
    for (int i : labelsOf(header, y))
        found.emplace_back(header[i].text, header[i].frame);
    return found;
}

TEST(RedrawPassTest, LabelsWeeksMonthsAndQuartersUnderMonthsAndYears)
{
    // Day widths that make one week, an average month or an average quarter 22 units wide, with
    // 365.2425 days to the year. At the month level a day is about 0.723 units, so January's 31
    // days take about 22.4.
    const double week = 22.0 / 7;
    const double month = 22 * 12 / 365.2425;
    const double quarter = 22 * 4 / 365.2425;
    struct Case {
        const char* name;
        const char* start;     // the project start; the axis begins 7 days earlier
        int totalDays;
        ZoomLevel zoom;
        std::vector<std::pair<QString, QRectF>> upper;
        std::vector<std::pair<QString, QRectF>> lower;
    };
    // Widths are counted in days and add up to the axis in both rows. In the second case the weeks
    // take 5 + 7 + 7 + 2 = 21 days, and the months above them 7 + 14. In the last, 31 days of
    // December and 83 of the new year make 114.
    const Case cases[] = {
        // From Monday 2024/12/23: ISO week 1 of 2025 starts on 2024/12/30, across two months
        // and two years.
        {"weeks across a new year", "2024/12/30", 7, ZoomLevel::Week,
         {{"2024-十二月", QRectF(0, 48, 9 * week, 22)}, {"2025-一月", QRectF(9 * week, 48, 12 * week, 22)}},
         {{"52", QRectF(0, 68, 7 * week, 22)}, {"01", QRectF(7 * week, 68, 7 * week, 22)},
          {"02", QRectF(14 * week, 68, 7 * week, 22)}}},
        // From Wednesday 2024/04/24: the first week is cut at the axis start; the week of
        // 2024/04/29 spans April and May.
        {"a week across two months", "2024/05/01", 7, ZoomLevel::Week,
         {{"2024-四月", QRectF(0, 48, 7 * week, 22)}, {"2024-五月", QRectF(7 * week, 48, 14 * week, 22)}},
         {{"17", QRectF(0, 68, 5 * week, 22)}, {"18", QRectF(5 * week, 68, 7 * week, 22)},
          {"19", QRectF(12 * week, 68, 7 * week, 22)}, {"20", QRectF(19 * week, 68, 2 * week, 22)}}},
        {"months under years", "2025/01/08", 45, ZoomLevel::Month,
         {{"2025", QRectF(0, 48, 59 * month, 22)}},
         {{"01", QRectF(0, 68, 31 * month, 22)}, {"02", QRectF(31 * month, 68, 28 * month, 22)}}},
        {"quarters under years", "2024/12/08", 100, ZoomLevel::Quarter,
         {{"2024", QRectF(0, 48, 31 * quarter, 22)}, {"2025", QRectF(31 * quarter, 48, 83 * quarter, 22)}},
         {{"Q4", QRectF(0, 48 + 20, 31 * quarter, 22)}, {"Q1", QRectF(31 * quarter, 68, 83 * quarter, 22)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.project.projStartDate = day(c.start);
        const DiagramLists lists = plan.draw({}, c.totalDays, "2024/05/20", c.zoom);
        const auto near = [](const std::vector<std::pair<QString, QRectF>>& found,
                             const std::vector<std::pair<QString, QRectF>>& expected) {
            // A failed ASSERT leaves just this lambda, so the lower row is still compared when the
            // upper one has the wrong number of labels.
            ASSERT_EQ(found.size(), expected.size());
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].first, expected[i].first) << i;
                // Positions are sums or products of fractional day widths, so they are compared
                // with a tolerance; y stays a whole number and must match exactly.
                EXPECT_NEAR(found[i].second.x(), expected[i].second.x(), 1e-9) << i;
                EXPECT_NEAR(found[i].second.width(), expected[i].second.width(), 1e-9) << i;
                EXPECT_EQ(found[i].second.y(), expected[i].second.y()) << i;
            }
        };
        near(labelRow(lists.columns.header, 48), c.upper);
        near(labelRow(lists.columns.header, 68), c.lower);
        // Days are too narrow for day-off strips above the day level.
        EXPECT_EQ(lists.columns.dayOffStrips.size(), 0);
    }
}

} // namespace
} // namespace tarnel
