// The redraw pass's diagram: marker lines, bars, links and the selection.
#include "diagram/RedrawPass.h"

#include "RedrawPassPlan.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnel {
namespace {

using test::day;
using test::Plan;
using test::scheduled;

// Checks the diagram list of the redraw pass: where bars and marker lines stand, which links are
// drawn, and how selecting a row or switching a box off changes them. The tests draw a plan, then
// count visible curves by their exact colour, or read bars by row; row indices start at 0, so task
// 3 is row 2. Selection and link boxes are applied to lists already drawn, through showSelection
// and showLinks, so curves are gathered again after such a call. The pointers returned here point
// into the diagram list.
std::vector<const DisplayItem*> curvesOf(const DiagramLists& lists, QRgb colour)
{
    std::vector<const DisplayItem*> found;
    for (int i = 0; i < lists.diagram.size(); ++i)
        if (lists.diagram[i].kind == ItemKind::Curve && lists.diagram[i].colour == colour
            && !lists.diagram[i].hidden)
            found.push_back(&lists.diagram[i]);
    return found;
}

// Planned and forecast links share these three colours, so a count takes in both families; sums
// such as 5 + 3 below put the planned ones first. Ordinary links have one colour, and the selected
// row's links from predecessors and to successors have one each.
const QRgb ordinary = QColor::fromRgbF(0, 1, 208 / 255.f, 0.5).rgba();
const QRgb incoming = QColor::fromRgbF(1, 122 / 255.f, 178 / 255.f, 0.9f).rgba();
const QRgb outgoing = QColor::fromRgbF(1, 0, 0, 0.9f).rgba();

TEST(RedrawPassTest, PlacesBarsAndMarkersByTheSameDaysAtEveryLevel)
{
    Plan plan;
    scheduled(plan.add(test::task(1, "a")), "2024/05/02", 3);
    plan.project.myStartDate = day("2024/05/03");
    for (const ZoomLevel zoom : {ZoomLevel::Day, ZoomLevel::Week, ZoomLevel::Month, ZoomLevel::Quarter}) {
        SCOPED_TRACE(int(zoom));
        // Expected places are written in days and multiplied by this width, so one set of numbers
        // serves the four levels. At the day level the bar starts at 8 * 22 = 176 and is 66 wide.
        const double dayWidth = dayWidthAt(zoom);
        const DiagramLists lists = plan.draw({}, 30, "2024/05/01", zoom);
        ASSERT_TRUE(lists.plannedBar(0));
        // 2024/05/02 is day 8 of the axis, which starts on 2024/04/24.
        EXPECT_DOUBLE_EQ(lists.plannedBar(0)->x(), 8 * dayWidth);
        EXPECT_DOUBLE_EQ(lists.plannedBar(0)->width(), 3 * dayWidth);
        EXPECT_DOUBLE_EQ(lists.forecastBar(0)->x(), 8 * dayWidth);
        // My start's line stands in the middle of 2024/05/03.
        bool found = false;
        // Marker lines come after the selection band in the list. The line is 2 wide, so its left
        // edge is 1 before the middle of the day: at the day level 9 * 22 + 11 - 1 = 208.
        for (int i = lists.selectedRowView + 1; i < lists.diagram.size(); ++i)
            found |= lists.diagram[i].frame.width() == 2
                     && lists.diagram[i].colour == QColor::fromRgbF(0, 87 / 255.f, 208 / 255.f).rgba()
                     && std::abs(lists.diagram[i].frame.x() - (9 * dayWidth + dayWidth / 2 - 1)) < 1e-9;
        EXPECT_TRUE(found);
        EXPECT_DOUBLE_EQ(lists.documentSize.width(), lists.timeline.dayCount * dayWidth);
    }
}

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
    // The left edge of 2024/05/01, column 7 of the axis.
    const double start = 7 * 22;
    // Listed in drawing order, as the comparison goes by position. The two white lines frame the
    // planned project: one on the left edge of its first day, the other ending with the last,
    // since 154 + 9 * 22 + 20 = 372 plus its width of 2 is the right edge of 2024/05/10. The
    // others, at + 10, stand in the middle of their day. The first column holds two lines because
    // 2024/05/01 is both the project start and the current date.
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

TEST(RedrawPassTest, ColoursBarsByKindAndTheKeyRoute)
{
    Plan plan;
    Row& parent = scheduled(plan.add(test::task(1, "phase")), "2024/05/02", 3);
    // Set on the parent alone, so the leaf shows that a row off the key route keeps its colours.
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
        std::vector<QRgb> bars;
        for (int i = 0; i < lists.diagram.size(); ++i)
            if (lists.diagram[i].tooltipRow >= 0)
                bars.push_back(lists.diagram[i].colour);
        // Forecast bars of parent and leaf come first, then their planned bars. The key route
        // changes the first colour alone: the parent's planned bar looks the same in both cases.
        EXPECT_EQ(bars, (std::vector<QRgb>{c.parentForecast,
                                           QColor::fromRgbF(1, 192 / 255.f, 100 / 255.f).rgba(),
                                           QColor::fromRgbF(0.5, 0.5, 1).rgba(),
                                           QColor::fromRgbF(0, 1, 0.5).rgba()}));
    }
}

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
    // The unplaced row stays in the list of rows, so those below it keep their bands and row
    // indices.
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
    // Bands start at y = 88 and are 22 high, so row 2 lies at 132, whether or not it has bars.
    EXPECT_EQ(lists.diagram[lists.selectedRowView].frame.y(), 88 + 2 * 22);
    EXPECT_EQ(curvesOf(lists, incoming).size(), 0u);
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 0u);
}

TEST(RedrawPassTest, ForgottenRowsLeaveNothingToReadByRow)
{
    Plan plan;
    scheduled(plan.add(test::task(1, "a")), "2024/05/02", 1);
    scheduled(plan.add(test::task(2, "b")), "2024/05/03", 1, "1");
    DiagramLists lists = plan.draw();
    // Makes sure the bar was there, so that its absence below comes from forgetRows.
    ASSERT_TRUE(lists.plannedBar(1));
    lists.forgetRows();
    // Rows 0 and 1 were valid before; -1 and 2 lie just outside the two rows. All four must now
    // read as no row.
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
        // The list has an empty entry and one with a leading space, to show that neither adds a
        // link.
        Row& third = scheduled(add(test::task(3, "c")), "2024/05/06", 2, "1,,2, 2");
        // Repeats its parent's predecessors 1 and 2 and names itself, so one link of its own
        // remains.
        scheduled(add(test::task(4, "d"), &third), "2024/05/06", 1, "1,2,4");
        Row& last = scheduled(add(test::task(5, "e")), "2024/05/09", 1, "1,3");
        // Forecast not yet known: its forecast links are left out.
        last.predictStartDate.reset();
    }
};

TEST(RedrawPassTest, LinksEachShownPredecessorToItsSuccessorOnce)
{
    const LinkedPlan plan;
    const DiagramLists lists = plan.draw();
    std::vector<std::pair<int, int>> links;
    // Links come grouped by successor in row order, and within a successor in the order its
    // predecessors are listed. Both ends are row indices, not task numbers.
    for (const Link& link : lists.links.links())
        links.emplace_back(link.from, link.to);
    // " 2" reads as 0 and names no task; 4 lists itself; 3's links are not drawn again for 4.
    EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {3, 3}, {0, 4}, {2, 4}}));
    // Five planned curves, one per link, the one from row 3 to itself included. The forecast
    // family lacks the two that lead to row 4, which leaves three.
    EXPECT_EQ(curvesOf(lists, ordinary).size(), 5u + 3u);

    // The first ordinary curve is the planned link from row 0 to row 2, and its frame is the
    // container that linkCurve works out from the two planned bars.
    const QRectF to3 = linkCurve(*lists.plannedBars[0], *lists.plannedBars[2]).container;
    EXPECT_EQ(curvesOf(lists, ordinary).front()->frame, to3);
}

TEST(RedrawPassTest, HighlightsTheSelectedTasksLinksAndMovesTheBand)
{
    const LinkedPlan plan;
    DiagramLists lists = plan.draw();
    const DiagramOptions options;
    // A fresh drawing has its band in the list already, but hidden until a row is selected.
    EXPECT_TRUE(lists.diagram[lists.selectedRowView].hidden);

    showSelection(lists, 2, plan.shown[2], options);
    EXPECT_FALSE(lists.diagram[lists.selectedRowView].hidden);
    EXPECT_EQ(lists.diagram[lists.selectedRowView].frame.y(), 88 + 2 * 22);
    // Rows 0 and 1 lead to row 2, each in both families.
    EXPECT_EQ(curvesOf(lists, incoming).size(), 2u + 2u);
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 1u);    // 3 → 5, planned only

    showSelection(lists, 0, plan.shown[0], options);
    EXPECT_EQ(curvesOf(lists, incoming).size(), 0u);
    // Row 0 leads to rows 2 and 4 as planned, but to row 2 alone as forecast. The incoming
    // highlights of the previous selection are gone, so a call replaces the old ones instead of
    // adding to them.
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 2u + 1u);
    EXPECT_EQ(lists.diagram[lists.selectedRowView].frame.y(), 88);

    // Row -1 with a null row clears the selection: the band is hidden again and no highlight
    // remains.
    showSelection(lists, -1, nullptr, options);
    EXPECT_TRUE(lists.diagram[lists.selectedRowView].hidden);
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 0u);
}

TEST(RedrawPassTest, HidesOneFamilyOfLinksWithItsBox)
{
    const LinkedPlan plan;
    DiagramLists lists = plan.draw();
    DiagramOptions options;
    options.taskLink = false;
    // Works on the drawn lists without another redraw. The same options then go to showSelection,
    // or its highlights would bring back planned links.
    showLinks(lists, options);
    showSelection(lists, 2, plan.shown[2], options);
    // Only the forecast family is left, highlights included.
    EXPECT_EQ(curvesOf(lists, ordinary).size(), 3u);
    EXPECT_EQ(curvesOf(lists, incoming).size(), 2u);
    // The one link out of row 2 leads to the row without a forecast start, so it exists as planned
    // only and is hidden with that family.
    EXPECT_EQ(curvesOf(lists, outgoing).size(), 0u);
}

TEST(RedrawPassTest, DrawsNoBarsOfAFamilyWhoseBoxIsOff)
{
    const LinkedPlan plan;
    DiagramOptions options;
    options.actualTasks = options.actualTaskLink = false;
    const DiagramLists lists = plan.draw(options);
    // The bars are read by row, so a family that is off shows as empty entries and not as a
    // missing drawing. The five planned links are untouched.
    EXPECT_TRUE(std::none_of(lists.forecastBars.begin(), lists.forecastBars.end(),
                             [](const auto& bar) { return bar.has_value(); }));
    EXPECT_EQ(curvesOf(lists, ordinary).size(), 5u);
}

} // namespace
} // namespace tarnel
