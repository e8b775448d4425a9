// The redraw pass's items: header labels and strips, marker lines, bars, links and the selection.
#include "diagram/RedrawPass.h"

#include "document/TestSupport.h"
#include "engine/Project.h"

#include <QColor>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::day;

// A task planned and forecast over whole days from `start`.
Row& scheduled(Row& row, const char* start, double days, const char* prevTasks = "")
{
    // Plan and forecast get the same dates, so a row's two bars share x and width and differ in
    // vertical position. A test that needs a different forecast changes it afterwards.
    row.planningRealStartDate = row.predictStartDate = day(start);
    // int(days) drops any fraction while calendarDays below keeps it. Bar widths follow
    // calendarDays, so whole numbers keep the end date and the drawn width in agreement: 3 days
    // from 2024/05/02 end on 2024/05/05 and draw 3 * 22 wide.
    row.planningRealEndDate = row.predictEndDate = day(start) + std::chrono::days{int(days)};
    row.calendarDays = row.predictCalendarDays = days;
    row.prevTasks = prevTasks;
    return row;
}

// A project together with the rows a test shows and the call that draws them. `shown` holds plain
// pointers to rows owned by the project, and drawn lists carry the same pointers, so the plan has
// to outlive any use of them.
struct Plan {
    Project project;
    std::vector<const Row*> shown;

    // The axis begins 7 days before the project start. With this default, column 0 is 2024/04/24
    // and 2024/05/01 is column 7, whose left edge is x = 7 * 22 = 154 at the day level.
    Plan() { project.projStartDate = day("2024/05/01"); }

    // Puts the row under `parent`, or at the top level without one, and appends it to `shown`
    // either way. A row's index in the drawn lists is therefore its place in the sequence of add
    // calls, counted from 0, and not its task number.
    Row& add(std::unique_ptr<Row> row, Row* parent = nullptr)
    {
        // Rows are held through unique_ptr, so the reference returned here and the pointers in
        // `shown` stay valid when the owning vector grows.
        Row& added = parent ? test::addChild(*parent, std::move(row))
                            : *project.rows.emplace_back(std::move(row));
        shown.push_back(&added);
        return added;
    }

    // The axis gets 7 days on either side of totalDays: the default of 30 gives a dayCount of 44.
    DiagramLists draw(DiagramOptions options = {}, int totalDays = 30,
                      const char* today = "2024/05/20", ZoomLevel zoom = ZoomLevel::Day) const
    {
        RedrawInput input{project, shown, day(today)};
        input.totalDays = totalDays;
        input.diagramFrame = QSizeF(800, 400);
        input.options = options;
        input.zoom = zoom;
        DiagramLists lists = redrawPass(input);
        // Column items are built for a half-open run of columns. Taking 0 to dayCount covers the
        // whole axis, so tests can look up any day in lists.columns.
        lists.columns = columnLists(lists, 0, lists.timeline.dayCount);
        return lists;
    }
};

// Finds the labels of one header row by its exact y: 48 for the upper row, 68 for the lower.
// Indices come back in list order, so at the day level the nth entry of row 68 is the label of
// column n.
std::vector<int> labelsOf(const DisplayList& list, double y)
{
    std::vector<int> found;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].kind == ItemKind::Label && list[i].frame.y() == y)
            found.push_back(i);
    return found;
}

// Skipping hidden items makes the counts reflect what showLinks and showSelection left visible.
// The pointers refer into `lists.diagram`, so they are good only as long as that list is.
std::vector<const DisplayItem*> curvesOf(const DiagramLists& lists, QRgb colour)
{
    std::vector<const DisplayItem*> found;
    for (int i = 0; i < lists.diagram.size(); ++i)
        if (lists.diagram[i].kind == ItemKind::Curve && lists.diagram[i].colour == colour
            && !lists.diagram[i].hidden)
            found.push_back(&lists.diagram[i]);
    return found;
}

// Link colours tell the three roles apart: not highlighted, leading into the selected row, and
// leading out of it. Matching is on the full 8-bit ARGB value, so alpha has to agree as well.
const QRgb ordinary = QColor::fromRgbF(0, 1, 208 / 255.f, 0.5).rgba();
const QRgb incoming = QColor::fromRgbF(1, 122 / 255.f, 178 / 255.f, 0.9f).rgba();
const QRgb outgoing = QColor::fromRgbF(1, 0, 0, 0.9f).rgba();

// A month label spans just the columns its month has on the axis. For the first case 44 columns
// run from 2024/04/24 to 2024/06/06: 7 in April, 31 in May and 6 in June.
TEST(RedrawPassTest, LabelsEachMonthOverItsColumns)
{
    struct Case {
        const char* start;
        int totalDays;
        std::vector<std::pair<QString, QRectF>> months;
    };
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
        // The counts must agree before the loop, which indexes `c.months` by the number of labels
        // found.
        ASSERT_EQ(labels.size(), c.months.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(lists.columns.header[labels[i]].text, c.months[i].first);
            EXPECT_EQ(lists.columns.header[labels[i]].tooltip, c.months[i].first);
            EXPECT_EQ(lists.columns.header[labels[i]].frame, c.months[i].second);
        }
    }
}

// In Berlin 2024/10/27 lasts 25 hours. Stepping through local time by 24 hours would name that
// date twice and shift the ones after it, so the 34 columns from 2024/10/13 are checked against
// calendar-day arithmetic.
TEST(RedrawPassTest, ShowsEachDateOnceAcrossADaylightSavingChange)
{
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // anything is drawn.
    test::ScopedTimeZone berlin("Europe/Berlin");
    Plan plan;
    plan.project.projStartDate = day("2024/10/20");
    const DiagramLists lists = plan.draw({}, 20);
    const std::vector<int> days = labelsOf(lists.columns.header, 68);
    ASSERT_EQ(days.size(), 34u);
    for (std::size_t i = 0; i < days.size(); ++i) {
        const Day expected = day("2024/10/13") + std::chrono::days{int(i)};
        // The first line of a day's tooltip is its date; the weekday and memo that follow are not
        // compared here.
        EXPECT_EQ(lists.columns.header[days[i]].tooltip.section(u'\n', 0, 0),
                  QString::fromStdString(dayString(expected)));
        EXPECT_EQ(lists.columns.header[days[i]].frame.x(), 22.0 * double(i));
    }
}

// 2024/05/01 is a holiday, today and the project start at once, which shows the order in which the
// marker names are appended to one tooltip.
TEST(RedrawPassTest, StripsDaysOffAndNamesTheMarkersOfTheirDates)
{
    Plan plan;
    plan.project.holidayMap = {{"2024/05/01", "劳动节"}};
    plan.project.dayOnMap = {{"2024/05/11", "调休"}};
    plan.project.myStartDate = day("2024/05/02");
    const DiagramLists lists = plan.draw({}, 30, "2024/05/01");

    // Finds the one-column rectangle of a date by position, or null when there is none. The x
    // counts from the axis start, 2024/04/24: 2024/05/11 is day 17, so x = 17 * 22 = 374.
    const auto strip = [&](const DisplayList& list, const char* date) -> const DisplayItem* {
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
    EXPECT_EQ(holiday->tooltip, QStringLiteral("2024/05/01\n星期三\n劳动节（休）\n（当前日期）\n（项目开始日期）"));
    EXPECT_EQ(strip(lists.columns.header, "2024/05/01")->tooltip, holiday->tooltip);

    // 2024/05/11 is a Saturday made a working day by dayOnMap, so it has no day-off strip. Its
    // header strip is still there, fully transparent, and carries the tooltip.
    EXPECT_EQ(strip(lists.columns.dayOffStrips, "2024/05/11"), nullptr);
    ASSERT_NE(strip(lists.columns.header, "2024/05/11"), nullptr);
    EXPECT_FLOAT_EQ(strip(lists.columns.header, "2024/05/11")->opacity, 0);
    EXPECT_EQ(strip(lists.columns.header, "2024/05/02")->tooltip,
              QStringLiteral("2024/05/02\n星期四\n（作）\n（我加入的日期）"));

    // The day label keeps the day's own tooltip.
    const int firstMay = labelsOf(lists.columns.header, 68)[7];
    EXPECT_EQ(lists.columns.header[firstMay].text, QStringLiteral("01"));
    EXPECT_EQ(lists.columns.header[firstMay].tooltip, QStringLiteral("2024/05/01\n星期三\n劳动节（休）"));
}

// Columns can be built in parts, and a part must hold the same items, at the same absolute
// positions, as a build of the whole axis. Each item of a part is searched for in the whole, and
// the day labels are then counted so that an incomplete part fails too.
TEST(RedrawPassTest, BuildsAnyRunOfColumnsAsTheWholeAxisHasThem)
{
    Plan plan;
    plan.project.holidayMap = {{"2024/05/01", "劳动节"}};
    const DiagramLists lists = plan.draw({}, 60, "2024/05/20");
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
        const ColumnLists part = columnLists(lists, c.first, c.end);
        EXPECT_EQ(part.first, c.expectedFirst);
        EXPECT_EQ(part.end, c.expectedEnd);
        for (const DisplayList* list : {&part.header, &part.dayOffStrips}) {
            // Compare a header with the header and strips with strips; a match in the other list
            // would prove nothing.
            const DisplayList& whole = list == &part.header ? lists.columns.header : lists.columns.dayOffStrips;
            for (int i = 0; i < list->size(); ++i) {
                bool found = false;
                for (int j = 0; j < whole.size() && !found; ++j)
                    found = same((*list)[i], whole[j]);
                EXPECT_TRUE(found) << (*list)[i].text.toStdString() << " " << (*list)[i].frame.x();
            }
        }
        EXPECT_EQ(labelsOf(part.header, 68).size(), std::size_t(c.expectedEnd - c.expectedFirst));
    }
    // A run inside May names the whole of May, across all of its columns.
    const ColumnLists may = columnLists(lists, 20, 22);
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

// Above the day level the upper row names months or years and the lower row weeks, months or
// quarters. Periods cut by an end of the axis get a label of the remaining width.
TEST(RedrawPassTest, LabelsWeeksMonthsAndQuartersUnderMonthsAndYears)
{
    // Widths of one day at the three coarser levels, chosen so that a week, an average month or an
    // average quarter takes 22 points. 365.2425 is the mean length of a Gregorian year.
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
    // The axis has totalDays + 14 days, which the widths of each row add up to. The quarter case
    // begins on 2024/12/01 and has 114 days: 31 in Q4 of 2024 and 83 in Q1 of 2025.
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
        // x and width are products of fractional day widths and need a tolerance, while y is a
        // whole number and is compared exactly. A failed ASSERT leaves just this lambda, so the
        // other header row is still checked.
        const auto near = [](const std::vector<std::pair<QString, QRectF>>& found,
                             const std::vector<std::pair<QString, QRectF>>& expected) {
            ASSERT_EQ(found.size(), expected.size());
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].first, expected[i].first) << i;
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

// Bars and marker lines must use the same day positions whatever the zoom, or a line would drift
// away from the bars of its date.
TEST(RedrawPassTest, PlacesBarsAndMarkersByTheSameDaysAtEveryLevel)
{
    Plan plan;
    scheduled(plan.add(test::task(1, "a")), "2024/05/02", 3);
    plan.project.myStartDate = day("2024/05/03");
    for (const ZoomLevel zoom : {ZoomLevel::Day, ZoomLevel::Week, ZoomLevel::Month, ZoomLevel::Quarter}) {
        SCOPED_TRACE(int(zoom));
        const double dayWidth = dayWidthAt(zoom);
        const DiagramLists lists = plan.draw({}, 30, "2024/05/01", zoom);
        ASSERT_TRUE(lists.plannedBar(0));
        // 2024/05/02 is day 8 of the axis, which starts on 2024/04/24.
        EXPECT_DOUBLE_EQ(lists.plannedBar(0)->x(), 8 * dayWidth);
        EXPECT_DOUBLE_EQ(lists.plannedBar(0)->width(), 3 * dayWidth);
        EXPECT_DOUBLE_EQ(lists.forecastBar(0)->x(), 8 * dayWidth);
        // My start's line stands in the middle of 2024/05/03.
        bool found = false;
        // Marker lines come after the selection band in the diagram list, so the search starts
        // behind it. The line is 2 wide, hence the -1 that centres it: at the day level 9 * 22 +
        // 11 - 1 = 208.
        for (int i = lists.selectedRowView + 1; i < lists.diagram.size(); ++i)
            found |= lists.diagram[i].frame.width() == 2
                     && lists.diagram[i].colour == QColor::fromRgbF(0, 87 / 255.f, 208 / 255.f).rgba()
                     && std::abs(lists.diagram[i].frame.x() - (9 * dayWidth + dayWidth / 2 - 1)) < 1e-9;
        EXPECT_TRUE(found);
        EXPECT_DOUBLE_EQ(lists.documentSize.width(), lists.timeline.dayCount * dayWidth);
    }
}

// The lines are compared in drawing order, so that order is part of the expectation. Today equals
// the project start here, and both lines still appear in that column.
TEST(RedrawPassTest, DrawsAMarkerLineForEachMarkedDate)
{
    Plan plan;
    plan.project.myStartDate = day("2024/05/03");
    plan.project.projPlanningEndDate = day("2024/05/10");
    plan.project.projEndDate = day("2024/05/12");
    plan.project.projPredictEndDate = day("2024/05/14");
    const DiagramLists lists = plan.draw({}, 30, "2024/05/01");
    struct Line {
        double x;
        QRgb colour;
        float opacity;
    };
    const double start = 7 * 22;
    // The project start stands on the left edge of its day and the planned end on the right edge,
    // 22 - 2 = 20 into its day. The other four are centred, 10 into theirs.
    const std::vector<Line> expected{
        {start, QColor::fromRgbF(1, 1, 1).rgba(), 1},
        {start + 9 * 22 + 20, QColor::fromRgbF(1, 1, 1).rgba(), 1},
        {start + 10, QColor::fromRgbF(1, 0, 0).rgba(), 0.5},
        {start + 2 * 22 + 10, QColor::fromRgbF(0, 87 / 255.f, 208 / 255.f).rgba(), 0.5},
        {start + 11 * 22 + 10, QColor::fromRgbF(0, 1, 0.5).rgba(), 1},
        {start + 13 * 22 + 10, QColor::fromRgbF(0, 188 / 255.f, 146 / 255.f, 100 / 255.f).rgba(), 1},
    };
    std::vector<Line> lines;
    for (int i = lists.selectedRowView + 1; i < lists.diagram.size(); ++i)
        if (lists.diagram[i].frame.width() == 2)
            lines.push_back({lists.diagram[i].frame.x(), lists.diagram[i].colour, lists.diagram[i].opacity});
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].x, expected[i].x);
        EXPECT_EQ(lines[i].colour, expected[i].colour);
        EXPECT_FLOAT_EQ(lines[i].opacity, expected[i].opacity);
    }
}

// Four bars are expected in list order: forecast of the parent, forecast of the leaf, then their
// planned bars. The key route changes the parent's forecast colour alone, and only while
// keyRouteRows is on.
TEST(RedrawPassTest, ColoursBarsByKindAndTheKeyRoute)
{
    Plan plan;
    Row& parent = scheduled(plan.add(test::task(1, "phase")), "2024/05/02", 3);
    parent.isOnKeyRoute = true;
    scheduled(plan.add(test::task(2, "leaf"), &parent), "2024/05/02", 3);
    struct Case {
        const char* name;
        bool keyRouteRows;
        QRgb parentForecast;
    };
    for (const Case& c : {Case{"key route shown", true, QColor::fromRgbF(1, 0, 0).rgba()},
                          Case{"key route not shown", false,
                               QColor::fromRgbF(190 / 255.f, 127 / 255.f, 1).rgba()}}) {
        SCOPED_TRACE(c.name);
        DiagramOptions options;
        options.keyRouteRows = c.keyRouteRows;
        const DiagramLists lists = plan.draw(options);
        // A tooltipRow of 0 or more singles out the bars among the diagram's items.
        std::vector<QRgb> bars;
        for (int i = 0; i < lists.diagram.size(); ++i)
            if (lists.diagram[i].tooltipRow >= 0)
                bars.push_back(lists.diagram[i].colour);
        EXPECT_EQ(bars, (std::vector<QRgb>{c.parentForecast,
                                           QColor::fromRgbF(1, 192 / 255.f, 100 / 255.f).rgba(),
                                           QColor::fromRgbF(0.5, 0.5, 1).rgba(),
                                           QColor::fromRgbF(0, 1, 0.5).rgba()}));
    }
}

// A row without planned dates keeps its place in the table, so the rows below it do not move up.
// It gets no bars, and links touching it are dropped.
TEST(RedrawPassTest, LeavesTheBandOfARowWithoutPlannedDatesEmpty)
{
    Plan plan;
    scheduled(plan.add(test::task(1, "a")), "2024/05/02", 1);
    scheduled(plan.add(test::task(2, "b")), "2024/05/03", 1, "1");
    // Forecast dates alone do not place a row.
    Row& unplaced = plan.add(test::task(3, "unplaced"));
    unplaced.prevTasks = "2";
    unplaced.predictStartDate = unplaced.predictEndDate = day("2024/05/04");
    scheduled(plan.add(test::task(4, "d")), "2024/05/03", 1, "2,3");
    DiagramLists lists = plan.draw();
    // The unplaced row is still listed at index 2, which is why the bars below jump from row 1 to
    // row 3.
    EXPECT_EQ(lists.allShowingRows, plan.shown);
    std::vector<int> barRows;
    for (int i = 0; i < lists.diagram.size(); ++i)
        if (lists.diagram[i].tooltipRow >= 0)
            barRows.push_back(lists.diagram[i].tooltipRow);
    // Forecast bars, then planned ones.
    EXPECT_EQ(barRows, (std::vector<int>{0, 1, 3, 0, 1, 3}));
    EXPECT_FALSE(lists.plannedBar(2));
    EXPECT_FALSE(lists.forecastBar(2));
    // Links to and from the empty band are left out, the others drawn in both families.
    EXPECT_EQ(curvesOf(lists, ordinary).size(), 2u * 2u);

    // Selecting the unplaced row highlights nothing and moves the band to it.
    showSelection(lists, 2, plan.shown[2], {});
    EXPECT_EQ(lists.diagram[lists.selectedRowView].frame.y(), 88 + 2 * 22);
    EXPECT_EQ(curvesOf(lists, incoming).size(), 0u);
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 0u);
}

// After forgetRows, lookups by row must answer with null or empty for formerly valid indices as
// well as for -1 and one past the end.
TEST(RedrawPassTest, ForgottenRowsLeaveNothingToReadByRow)
{
    Plan plan;
    scheduled(plan.add(test::task(1, "a")), "2024/05/02", 1);
    scheduled(plan.add(test::task(2, "b")), "2024/05/03", 1, "1");
    DiagramLists lists = plan.draw();
    // Shows that there was a bar to lose, so the empty answers below are the work of forgetRows.
    ASSERT_TRUE(lists.plannedBar(1));
    lists.forgetRows();
    for (int row : {-1, 0, 1, 2}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(lists.shownRow(row), nullptr);
        EXPECT_FALSE(lists.plannedBar(row));
        EXPECT_FALSE(lists.forecastBar(row));
        EXPECT_TRUE(lists.links.into(row).empty());
        EXPECT_TRUE(lists.links.outOf(row).empty());
    }
    showSelection(lists, 1, plan.shown[1], {});
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 0u);
}

// Task 3 follows 1 and 2; task 4, under 3, inherits 3's predecessors and adds its own.
struct LinkedPlan : Plan {
    LinkedPlan()
    {
        scheduled(add(test::task(1, "a")), "2024/05/02", 2);
        scheduled(add(test::task(2, "b")), "2024/05/02", 3);
        // The predecessor text has an empty entry and one with a leading space, to show how such
        // entries are read; the links test below gives the outcome.
        Row& third = scheduled(add(test::task(3, "c")), "2024/05/06", 2, "1,,2, 2");
        scheduled(add(test::task(4, "d"), &third), "2024/05/06", 1, "1,2,4");
        Row& last = scheduled(add(test::task(5, "e")), "2024/05/09", 1, "1,3");
        // Forecast not yet known: its forecast links are left out.
        last.predictStartDate.reset();
    }
};

// Links hold row indices, so {2, 4} is task 3 leading to task 5. They are grouped by successor, in
// the order of its predecessor text.
TEST(RedrawPassTest, LinksEachShownPredecessorToItsSuccessorOnce)
{
    const LinkedPlan plan;
    const DiagramLists lists = plan.draw();
    std::vector<std::pair<int, int>> links;
    for (const Link& link : lists.links.links())
        links.emplace_back(link.from, link.to);
    // " 2" reads as 0 and names no task; 4 lists itself; 3's links are not drawn again for 4.
    EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {3, 3}, {0, 4}, {2, 4}}));
    // Five planned curves and three forecast ones: the two links into task 5 have no forecast
    // curve because its forecast start is unset.
    EXPECT_EQ(curvesOf(lists, ordinary).size(), 5u + 3u);

    // The first curve in the list is the planned one of the first link, from row 0 to row 2,
    // framed by the container that linkCurve computes from the two planned bars.
    const QRectF to3 = linkCurve(*lists.plannedBars[0], *lists.plannedBars[2]).container;
    EXPECT_EQ(curvesOf(lists, ordinary).front()->frame, to3);
}

// Each selection replaces the highlights of the one before, so the same lists can be used for one
// selection after another without drawing again.
TEST(RedrawPassTest, HighlightsTheSelectedTasksLinksAndMovesTheBand)
{
    const LinkedPlan plan;
    DiagramLists lists = plan.draw();
    const DiagramOptions options;
    EXPECT_TRUE(lists.diagram[lists.selectedRowView].hidden);

    showSelection(lists, 2, plan.shown[2], options);
    EXPECT_FALSE(lists.diagram[lists.selectedRowView].hidden);
    EXPECT_EQ(lists.diagram[lists.selectedRowView].frame.y(), 88 + 2 * 22);
    // Tasks 1 and 2 both lead into task 3, with a planned and a forecast curve each.
    EXPECT_EQ(curvesOf(lists, incoming).size(), 2u + 2u);
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 1u);    // 3 → 5, planned only

    showSelection(lists, 0, plan.shown[0], options);
    EXPECT_EQ(curvesOf(lists, incoming).size(), 0u);
    // Task 1 leads to tasks 3 and 5 in the plan, but to task 3 alone in the forecast.
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 2u + 1u);
    EXPECT_EQ(lists.diagram[lists.selectedRowView].frame.y(), 88);

    // Row -1 with a null row clears the selection: the band is hidden again and no link stays
    // highlighted.
    showSelection(lists, -1, nullptr, options);
    EXPECT_TRUE(lists.diagram[lists.selectedRowView].hidden);
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 0u);
}

// Both calls take the options, since ordinary curves and highlights are shown separately. With
// planned links off, task 3 keeps its two incoming forecast highlights, and its link to task 5
// shows nothing as it has no forecast curve.
TEST(RedrawPassTest, HidesOneFamilyOfLinksWithItsBox)
{
    const LinkedPlan plan;
    DiagramLists lists = plan.draw();
    DiagramOptions options;
    options.taskLink = false;
    showLinks(lists, options);
    showSelection(lists, 2, plan.shown[2], options);
    // Only the forecast family is left, highlights included.
    EXPECT_EQ(curvesOf(lists, ordinary).size(), 3u);
    EXPECT_EQ(curvesOf(lists, incoming).size(), 2u);
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 0u);
}

// With the forecast bars and their links off at drawing time no forecast bar exists, and the five
// planned links remain.
TEST(RedrawPassTest, DrawsNoBarsOfAFamilyWhoseBoxIsOff)
{
    const LinkedPlan plan;
    DiagramOptions options;
    options.actualTasks = options.actualTaskLink = false;
    const DiagramLists lists = plan.draw(options);
    EXPECT_TRUE(std::none_of(lists.forecastBars.begin(), lists.forecastBars.end(),
                             [](const auto& bar) { return bar.has_value(); }));
    EXPECT_EQ(curvesOf(lists, ordinary).size(), 5u);
}

} // namespace
} // namespace tarnel
