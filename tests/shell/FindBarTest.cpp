// The find bar in the window: Ctrl+F, Return and Shift+Return through the matches, a match inside
// a collapsed parent opened and selected, a search with no match, and Escape.
#include "shell/MainWindowTest.h"

#include "diagram/DiagramCanvas.h"
#include "diagram/DiagramPane.h"
#include "diagram/TimelineGeometry.h"
#include "table/FindBar.h"
#include "table/TaskTreeView.h"
#include "table/TaskTableModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

class FindBarTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // 1 阶段 (2 设计 (3 ＡＰＩ设计), 4 编码), 5 测试; everything collapsed.
        auto& rows = view.document().project.rows;
        view.model().beginReplacingTasks();
        rows.push_back(test::task(1, "阶段"));
        Row& design = test::addChild(*rows[0], test::task(2, "设计"));
        test::addChild(design, test::task(3, "ＡＰＩ设计"));
        test::addChild(*rows[0], test::task(4, "编码"));
        rows.push_back(test::task(5, "api 测试"));
        linkParents(rows, nullptr);
        view.model().reload();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    const Row* selected() { return view.taskCommands().selectedTask(); }

    // Each row of the table stands level with its band in the diagram, whatever is open above.
    void expectRowsLevel()
    {
        QCoreApplication::processEvents();
        const TaskTreeView& table = view.taskTree();
        const DiagramCanvas& canvas = view.diagram().diagramCanvas();
        for (int row = 0; row < view.model().rowCount(); ++row) {
            const QModelIndex task = view.model().index(row, 0);
            const QRect cell = table.visualRect(task);
            const int bandTop = int(rowTop(table.shownRowOf(task)) - canvas.origin().y());
            EXPECT_EQ(canvas.viewport()->mapToGlobal(QPoint(0, bandTop)).y(),
                      table.viewport()->mapToGlobal(cell.topLeft()).y()) << row;
        }
    }
};

TEST_F(FindBarTest, StepsThroughMatchesOpeningTheirParents)
{
    FindBar& bar = view.findBar();
    EXPECT_TRUE(bar.isHidden());
    QTest::keyClick(&view.taskTree(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&bar.input()));
    expectRowsLevel();

    QTest::keyClicks(&bar.input(), "API");
    QTest::keyClick(&bar.input(), Qt::Key_Return);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->task, "ＡＰＩ设计");
    EXPECT_EQ(bar.status(), "1 / 2");
    // Its parents were opened to show it.
    const Row& design = *view.document().project.rows[0]->children[0];
    EXPECT_TRUE(view.taskTree().isExpanded(view.model().indexOf(design)));
    EXPECT_TRUE(view.taskTree().isExpanded(view.model().indexOf(*view.document().project.rows[0])));

    QTest::keyClick(&bar.input(), Qt::Key_Return);
    EXPECT_EQ(selected()->task, "api 测试");
    EXPECT_EQ(bar.status(), "2 / 2");
    QTest::keyClick(&bar.input(), Qt::Key_Return);   // round to the first
    EXPECT_EQ(selected()->task, "ＡＰＩ设计");
    QTest::keyClick(&bar.input(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected()->task, "api 测试");

    // A search with no match says so and changes nothing.
    bar.input().setText("不存在");
    QTest::keyClick(&bar.input(), Qt::Key_Return);
    EXPECT_EQ(selected()->task, "api 测试");
    EXPECT_TRUE(bar.status().contains("不存在"));

    QTest::keyClick(&bar.input(), Qt::Key_Escape);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&view.taskTree()));
    expectRowsLevel();
}

TEST_F(FindBarTest, ForgetsItsMatchesWhenTasksLeave)
{
    FindBar& bar = view.findBar();
    bar.open();
    bar.input().setText("设计");
    bar.findNext();
    EXPECT_EQ(selected()->task, "设计");
    // The selected task and its subtask go: the next step searches again.
    view.taskCommands().removeTask();
    bar.findNext();
    EXPECT_EQ(bar.status(), QString("没有找到“设计”"));
}

} // namespace
} // namespace tarnel
