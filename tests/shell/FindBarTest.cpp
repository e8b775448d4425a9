// The find bar in the window: Ctrl+F, Return and Shift+Return through the matches, a match inside
// a collapsed parent opened and selected, a search with no match, and Escape.
#include "shell/MainWindowTest.h"

#include "diagram/DiagramPane.h"
#include "table/FindBar.h"
#include "table/NSOutlineViewDraggable.h"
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
        auto& rows = vc.document().project.rows;
        vc.model().beginReplacingTasks();
        rows.push_back(test::task(1, "阶段"));
        Row& design = test::addChild(*rows[0], test::task(2, "设计"));
        test::addChild(design, test::task(3, "ＡＰＩ设计"));
        test::addChild(*rows[0], test::task(4, "编码"));
        rows.push_back(test::task(5, "api 测试"));
        linkParents(rows, nullptr);
        vc.model().reload();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    const Row* selected() { return vc.taskCommands().selectedTask(); }
};

TEST_F(FindBarTest, StepsThroughMatchesOpeningTheirParents)
{
    FindBar& bar = vc.findBar();
    EXPECT_TRUE(bar.isHidden());
    QTest::keyClick(&vc.tasksOutline(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&bar.input()));

    QTest::keyClicks(&bar.input(), "API");
    QTest::keyClick(&bar.input(), Qt::Key_Return);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->task, "ＡＰＩ设计");
    EXPECT_EQ(bar.status(), "1 / 2");
    // Its parents were opened to show it.
    const Row& design = *vc.document().project.rows[0]->children[0];
    EXPECT_TRUE(vc.tasksOutline().isExpanded(vc.model().indexOf(design)));
    EXPECT_TRUE(vc.tasksOutline().isExpanded(vc.model().indexOf(*vc.document().project.rows[0])));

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
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&vc.tasksOutline()));
}

TEST_F(FindBarTest, ForgetsItsMatchesWhenTasksLeave)
{
    FindBar& bar = vc.findBar();
    bar.open();
    bar.input().setText("设计");
    bar.findNext();
    EXPECT_EQ(selected()->task, "设计");
    // The selected task and its subtask go: the next step searches again.
    vc.taskCommands().removeTask();
    bar.findNext();
    EXPECT_EQ(bar.status(), QString("没有找到“设计”"));
}

} // namespace
} // namespace tarnel
