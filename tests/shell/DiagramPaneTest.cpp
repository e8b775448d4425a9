// The diagram in the main window: where redraws place it, scrolling in step with the table,
// selecting rows from either side, the check boxes and axis growth.
#include "diagram/DiagramLegendDialog.h"
#include "diagram/DiagramOptionsBar.h"
#include "diagram/DiagramPane.h"

#include "shell/DiagramWindowTest.h"
#include "table/TaskTreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarnel {
namespace {

// Drives the diagram pane of a shown main window through its canvases, scroll bars, option boxes
// and zoom calls, then checks the lists and scroll positions that result. Tests that need tasks
// call addChain, which already waits for its redraw; a later edit of the document needs
// requestRecalculation and then waitForRedraw before pane.lists() is read. The figures rest on day
// columns 22 points wide, rows 22 high and a first row at y 88. Frames are in the diagram's own
// coordinates, so a place on screen is the frame less the scroll position.
class DiagramPaneTest : public DiagramWindowTest {
protected:
    DiagramPane& pane = view.diagram();

    int horizontal() const { return pane.diagramCanvas().horizontalScrollBar()->value(); }
};

TEST_F(DiagramPaneTest, FirstRedrawShowsTheProjectStartAtTheLeftEdge)
{
    // The axis opens 7 days before the project start, and 7 * 22 = 154 puts that start at the left
    // edge.
    EXPECT_EQ(horizontal(), 154);
    EXPECT_EQ(pane.headerCanvas().horizontalScrollBar()->value(), 154);
    // Later redraws keep the place.
    pane.diagramCanvas().horizontalScrollBar()->setValue(200);
    view.requestRecalculation(std::nullopt, nullptr);
    waitForRedraw();
    EXPECT_EQ(horizontal(), 200);
}

TEST_F(DiagramPaneTest, KeepsEachTableRowBesideItsBand)
{
    addChain(80);
    TaskTreeView& table = view.taskTree();
    // 37 is one row and 15 points, so a row is cut at the top; 22 * 30 is a whole number of rows;
    // the maximum tries the far end.
    for (int scroll : {0, 37, 22 * 30, table.verticalScrollBar()->maximum()}) {
        SCOPED_TRACE(scroll);
        table.verticalScrollBar()->setValue(scroll);
        for (int row : {0, 5, 40, 79}) {
            const QRect cell = table.visualRect(view.model().index(row, 0));
            const int tableTop = table.viewport()->mapToGlobal(cell.topLeft()).y();
            // rowTop counts from the top of the diagram, so the origin is taken off to get a
            // viewport position. Both sides are then compared in global coordinates, as the two
            // viewports are separate widgets.
            const double bandTop = rowTop(row) - pane.diagramCanvas().origin().y();
            const int diagramTop =
                pane.diagramCanvas().viewport()->mapToGlobal(QPoint(0, int(bandTop))).y();
            EXPECT_EQ(diagramTop, tableTop) << row;
        }
    }
    // And the other way round.
    pane.diagramCanvas().verticalScrollBar()->setValue(pane.diagramCanvas().verticalScrollBar()->value() - 50);
    // The move of 50 is two rows and 6 points, so the table has to follow by points and not by
    // whole rows.
    const QRect cell = table.visualRect(view.model().index(10, 0));
    EXPECT_EQ(pane.diagramCanvas().viewport()->mapToGlobal(
                  QPoint(0, int(rowTop(10) - pane.diagramCanvas().origin().y()))).y(),
              table.viewport()->mapToGlobal(cell.topLeft()).y());
}

TEST_F(DiagramPaneTest, ClickingABandSelectsItsRowAndSelectingMovesTheBand)
{
    addChain(5);
    // y is 88 + 66 + 5 = 159, which is 71 below the first row's top and so inside row 3.
    emit pane.diagramCanvas().clicked(QPointF(300, 88 + 22 * 3 + 5));
    EXPECT_EQ(view.taskCommands().selectedTask(), view.document().project.rows[3].get());
    // selectedRowView is an index into the diagram list: one band item is moved and hidden there
    // as the selection changes.
    const DisplayItem& band = pane.lists().diagram[pane.lists().selectedRowView];
    EXPECT_FALSE(band.hidden);
    EXPECT_EQ(band.frame.y(), 88 + 22 * 3);

    // Row 40 does not exist among five tasks, so the click clears the selection and hides the
    // band.
    emit pane.diagramCanvas().clicked(QPointF(300, 88 + 22 * 40));
    EXPECT_EQ(view.taskCommands().selectedTask(), nullptr);
    EXPECT_TRUE(pane.lists().diagram[pane.lists().selectedRowView].hidden);

    // A click above the first row, at 70 against 88, takes row 0 and does not clear the selection.
    emit pane.diagramCanvas().clicked(QPointF(300, 70));
    EXPECT_EQ(view.taskCommands().selectedTask(), view.document().project.rows[0].get());
}

TEST_F(DiagramPaneTest, CouplesEachLinkBoxToItsBarBox)
{
    QCheckBox& actual = view.diagramOptions().displayActualTasksBox();
    QCheckBox& actualLinks = view.diagramOptions().displayActualTaskLinkBox();
    // The link box is cleared by hand first, so that finding it checked at the end shows the bar
    // box set it, whatever the user had chosen before.
    actualLinks.setChecked(false);
    actual.setChecked(false);
    EXPECT_FALSE(actualLinks.isChecked());
    EXPECT_FALSE(actualLinks.isEnabled());
    actual.setChecked(true);
    EXPECT_TRUE(actualLinks.isChecked());
    EXPECT_TRUE(actualLinks.isEnabled());
    EXPECT_TRUE(view.diagramOptions().displayTaskLinkBox().isEnabled());
}

TEST_F(DiagramPaneTest, ScrollsANewTasksBarToTheLeftEdge)
{
    addChain(30);
    view.taskTree().setCurrentIndex(view.model().index(29, 0));
    view.taskCommands().addTask();
    waitForRedraw();
    const Row& added = *view.document().project.rows.back();
    ASSERT_TRUE(added.planningRealStartDate);
    // Scroll positions are whole points, so the bar's x is cut to an int before the two are
    // compared.
    EXPECT_EQ(horizontal(), int(pane.lists().timeline.x(*added.planningRealStartDate,
                                                         added.planningRealStartTime)));
}

TEST_F(DiagramPaneTest, ADoubleClickOnADayOfTheHeaderNamesThatDay)
{
    std::vector<Day> named;
    QObject::connect(&pane, &DiagramPane::dayClicked, &pane, [&named](Day day) { named.push_back(day); });
    const QPointF onColumn10(10 * dayColWidth + 5, weekdayRowStartY + 5);
    // The window answers with the day dialog, closed here unused.
    QTimer::singleShot(0, [] {
        // The timer is set before the clicks because a modal dialog run from the second one would
        // hold up the test until it closed.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    // Two clicks at one point make the double click, and they must give one name, not two.
    emit pane.headerCanvas().clicked(onColumn10);
    emit pane.headerCanvas().clicked(onColumn10);
    EXPECT_EQ(named, std::vector<Day>{pane.lists().timeline.dayAt(10)});
}

TEST_F(DiagramPaneTest, GrowsTheAxisAtTheStartKeepingTheDatesInView)
{
    // 100 lies left of the opening position of 154, and scrolling the diagram towards the start is
    // what makes the axis grow.
    pane.diagramCanvas().horizontalScrollBar()->setValue(100);
    waitForRedraw();
    // The days before the start go from 7 to 36. Those 29 new columns take 29 * 22 = 638 points,
    // and the scroll position moves by as much so that the view stands still.
    EXPECT_EQ(view.diagram().prevDays(), 36);
    EXPECT_EQ(horizontal(), 100 + 638);
    // The same day counted on both axes: column 738 / 22 = 33 of the grown one, and 100 / 22 = 4
    // days after the old first day, 2024/02/26. Both give 2024/03/01.
    EXPECT_EQ(pane.lists().timeline.dayAt(int((100 + 638) / 22)),
              test::day("2024/02/26") + std::chrono::days{100 / 22});

    // Scrolling in the header moves the diagram without growing the axis.
    pane.headerCanvas().horizontalScrollBar()->setValue(50);
    EXPECT_EQ(horizontal(), 50);
    // A full recalculation follows, to show that the header's scroll does not make the axis grow
    // later either.
    view.requestRecalculation(std::nullopt, nullptr);
    waitForRedraw();
    EXPECT_EQ(view.diagram().prevDays(), 36);

    emit view.diagramOptions().cleanDiagramButton().clicked();
    waitForRedraw();
    EXPECT_EQ(view.diagram().prevDays(), 7);
    EXPECT_EQ(horizontal(), 154);
}

TEST_F(DiagramPaneTest, ZoomingKeepsTheDayUnderTheAnchorWhereItIs)
{
    addChain(5);
    DiagramCanvas& canvas = pane.diagramCanvas();
    const int anchor = 100;
    const auto dayUnder = [&] {
        const Timeline& timeline = pane.lists().timeline;
        return timeline.dayAt(timeline.dayIndexAt(horizontal() + anchor));
    };
    // Scroll positions are whole points: a point holds several days when zoomed far out.
    const auto expectNear = [&](Day expected) {
        // At 22 points a day the allowance is one day; at half a point a day it would be two.
        const auto off = std::abs((dayUnder() - expected).count());
        EXPECT_LE(off, std::ceil(1 / pane.lists().timeline.dayWidth())) << off << " days off";
    };
    canvas.horizontalScrollBar()->setValue(22 * 10);
    const Day before = dayUnder();
    // The day is compared with the one from before the first zoom, so small shifts must not add up
    // from level to level. The list ends at Day, where the wheel part starts.
    for (const ZoomLevel level : {ZoomLevel::Week, ZoomLevel::Quarter, ZoomLevel::Month, ZoomLevel::Day}) {
        SCOPED_TRACE(int(level));
        pane.setZoomLevel(level, anchor);
        EXPECT_EQ(pane.zoomLevel(), level);
        EXPECT_EQ(pane.lists().timeline.level, level);
        expectNear(before);
    }

    // Ctrl and the wheel zoom out and in around the pointer.
    QSignalSpy changed(&pane, &DiagramPane::zoomChanged);
    // The pointer stands at the anchor's x, so the same day serves for the wheel. An angle of 120
    // is one notch, and a negative one zooms out.
    const QPoint at(anchor, 50);
    QWheelEvent out(at, canvas.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas.viewport(), &out);
    EXPECT_EQ(pane.zoomLevel(), ZoomLevel::Week);
    expectNear(before);
    QWheelEvent in(at, canvas.viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas.viewport(), &in);
    EXPECT_EQ(pane.zoomLevel(), ZoomLevel::Day);
    // The spy was made after the loop, so it counts the two wheel steps alone.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DiagramPaneTest, KeyboardZoomKeepsTheSelectedBarWhereItIs)
{
    addChain(40);
    view.taskTree().selectionModel()->setCurrentIndex(
        view.model().index(20, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const auto barLeftInView = [&] {
        return pane.lists().plannedBar(20)->left() - pane.diagramCanvas().visibleRect().left();
    };
    // Puts the bar's left edge 150 points into the view, the distance both zooms must keep.
    pane.diagramCanvas().horizontalScrollBar()->setValue(int(pane.lists().plannedBar(20)->left()) - 150);
    // Within a day: scroll positions are whole points.
    pane.zoomOut();
    EXPECT_EQ(pane.zoomLevel(), ZoomLevel::Week);
    EXPECT_NEAR(barLeftInView(), 150, dayWidthAt(ZoomLevel::Week));
    pane.zoomIn();
    EXPECT_NEAR(barLeftInView(), 150, dayWidthAt(ZoomLevel::Day));
    // A bar out of view comes into it.
    pane.diagramCanvas().horizontalScrollBar()->setValue(0);
    pane.zoomOut();
    const QRectF bar = *pane.lists().plannedBar(20);
    const QRectF visible = pane.diagramCanvas().visibleRect();
    EXPECT_TRUE(bar.left() >= visible.left() && bar.left() <= visible.right());
}

// The legend shows the colours the bars are drawn in: a lone task is on the key route.
TEST_F(DiagramPaneTest, TheLegendShowsTheColoursTheBarsAreDrawnIn)
{
    addChain(1);
    const DiagramLists& lists = pane.lists();
    const auto colourAt = [&lists](const std::optional<QRectF>& frame) {
        // A bar is found by its exact frame, and the first item with that frame gives the colour.
        // No frame, or no match, gives 0.
        for (int index = 0; frame && index < lists.diagram.size(); ++index)
            if (lists.diagram[index].frame == *frame)
                return lists.diagram[index].colour;
        return QRgb(0);
    };
    const auto legend = DiagramLegendDialog::entries();
    const auto colourOf = [&legend](const char* meaning) {
        for (const auto& entry : legend)
            if (entry.meaning == QString::fromUtf8(meaning))
                return entry.colour;
        return QRgb(0);
    };
    EXPECT_EQ(colourAt(lists.plannedBar(0)), colourOf("计划任务"));
    EXPECT_EQ(colourAt(lists.forecastBar(0)), colourOf("关键路线上的预估任务"));
    // With key route display off, the same forecast bar must take the ordinary forecast colour.
    view.diagramOptions().displayKeyRouteRowsBox().setChecked(false);
    waitForRedraw();
    EXPECT_EQ(colourAt(lists.forecastBar(0)), colourOf("预估任务"));
}

// Fit fills most of the view with the plan, a year or ten, at a scale between two levels whose
// header shows the labels that fit; Ctrl+T brings today to the middle.
TEST_F(DiagramPaneTest, FitFillsTheViewWithThePlanAndTodayComesToTheMiddle)
{
    window.resize(2200, 700);
    addChain(3);
    Row& last = *view.document().project.rows.back();
    for (const char* lastStart : {"2025/03/01", "2034/02/25"}) {
        SCOPED_TRACE(lastStart);
        last.planningStartDate = lastStart;
        view.requestRecalculation(std::nullopt, nullptr);
        waitForRedraw();
        pane.fitToWindow();
        const Timeline& timeline = pane.lists().timeline;
        const double start = timeline.x(test::day("2024/03/04"), 0);
        const double end = timeline.x(*last.predictEndDate, 1);
        const QRectF visible = pane.diagramCanvas().visibleRect();
        // The plan must take up at least 80 percent of the width and still lie inside the view;
        // the extra point on the right allows for whole-point scrolling.
        EXPECT_GE(end - start, 0.8 * visible.width());
        EXPECT_GE(start, visible.left());
        EXPECT_LE(end, visible.right() + 1);
        EXPECT_EQ(timeline.level, labelLevelAt(timeline.dayWidth()));
        EXPECT_EQ(pane.zoomLevel(), timeline.level);
    }
    // From a fitted scale the keys go to the levels either side of it.
    pane.zoomOut();
    // The loop leaves the ten-year fit in place, which lies between Quarter and Month. Zooming out
    // lands exactly on Quarter, and zooming in from there goes one level up to Month.
    EXPECT_EQ(pane.lists().timeline.dayWidth(), dayWidthAt(ZoomLevel::Quarter));
    pane.zoomIn();
    EXPECT_EQ(pane.lists().timeline.dayWidth(), dayWidthAt(ZoomLevel::Month));

    pane.goToToday();   // 2024/03/04
    const double today = pane.lists().timeline.x(clock.now().day, 0);
    EXPECT_NEAR(horizontal() + pane.diagramCanvas().viewport()->width() / 2.0, today, 1);
}

TEST_F(DiagramPaneTest, SelectingATaskWhoseBarIsOutOfViewScrollsToIt)
{
    addChain(40);
    pane.diagramCanvas().horizontalScrollBar()->setValue(0);
    const QModelIndex lastRow = view.model().index(39, 0);
    view.taskTree().selectionModel()->setCurrentIndex(
        lastRow, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(pane.lists().plannedBar(39));
    const QRectF bar = *pane.lists().plannedBar(39);
    const QRectF visible = pane.diagramCanvas().visibleRect();
    EXPECT_TRUE(bar.left() >= visible.left() && bar.right() <= visible.right());
    // A bar already in view stays where it is.
    const int shown = horizontal();
    view.taskTree().selectionModel()->setCurrentIndex(
        view.model().index(38, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(horizontal(), shown);
}

TEST_F(DiagramPaneTest, BuildsTheDayColumnsAroundTheViewOfAnAxisOfCenturies)
{
    // A project start in year 1 before a plan of today: the axis spans two thousand years.
    addChain(3);
    view.document().project.projStartDate = test::day("0001/01/01");
    Row& last = *view.document().project.rows.back();
    last.planningStartDate = "2024/03/04";
    view.requestRecalculation(std::nullopt, &last);
    waitForRedraw();
    const DiagramLists& lists = pane.lists();
    // From year 1 to 2024 is about 739,000 days, or some 16 million points at 22 a day, which is
    // why columns are built only around the view.
    ASSERT_GT(lists.timeline.dayCount, 700'000);
    const QRectF visible = pane.diagramCanvas().visibleRect();
    ASSERT_TRUE(lists.plannedBar(2));
    EXPECT_TRUE(visible.contains(lists.plannedBar(2)->topLeft()));

    const auto dayLabels = [&lists] {
        std::vector<double> found;
        for (int i = 0; i < lists.columns.header.size(); ++i)
            if (lists.columns.header[i].kind == ItemKind::Label && lists.columns.header[i].frame.y() == 68)
                found.push_back(lists.columns.header[i].frame.x());
        return found;
    };
    // Every column in view has its label, and only a view's width either side is built.
    const auto expectViewLabelled = [&](const QRectF& visible) {
        const std::vector<double> labels = dayLabels();
        // A view 880 points wide shows 40 columns, so fewer than 168 labels may exist.
        EXPECT_LT(labels.size(), 4 * std::size_t(visible.width() / 22) + 8);
        // Starts at the column cut by the left edge: a left of 22005 gives 22000. Column positions
        // are whole multiples of 22, so they can be compared exactly.
        for (double x = std::floor(visible.left() / 22) * 22; x < visible.right(); x += 22)
            EXPECT_NE(std::find(labels.begin(), labels.end(), x), labels.end()) << x;
    };
    expectViewLabelled(visible);
    // Far away, the columns follow the view.
    pane.headerCanvas().horizontalScrollBar()->setValue(22 * 1000 + 5);
    // No redraw is awaited here: the scroll itself must bring the new columns. The lambda reads
    // the lists by reference and so sees them.
    expectViewLabelled(pane.diagramCanvas().visibleRect());
}

} // namespace
} // namespace tarnel
