// Every plan opens in the window and every action survives. Plans that once crashed the window
// are cases of a table; then generated plans go through the real open path, are painted whole,
// expanded and painted again, and take random user actions through the entry points the keys and
// menus use, with the table's model checked throughout and every save read back.
//
// TARNEL_RANDOM_WINDOW_MINUTES=30 runs plans for that long instead of the fixed set;
// TARNEL_RANDOM_WINDOW_SEED=N replays the plan of that seed alone.
#include "RandomWindowUser.h"
#include "diagram/DiagramPane.h"
#include "engine/TaskTree.h"
#include "table/TaskColumns.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace tarnel {
namespace {

using test::Draw;
using test::WindowUser;
using test::actionLog;

void printActionLog()
{
    for (const std::string& line : actionLog) {
        [[maybe_unused]] auto written = ::write(2, line.data(), line.size());
        written = ::write(2, "\n", 1);
    }
}

void printLogAndDie(int signal)
{
    printActionLog();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The model tester speaks through Qt's warnings; any of them fails the run.
std::vector<std::string> modelWarnings;

void recordModelWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && context.category && std::string_view(context.category) == "qt.modeltest")
        modelWarnings.push_back(message.toStdString());
}

// Whether a failure has been seen in this test so far.
bool failed()
{
    return ::testing::Test::HasFailure() || !modelWarnings.empty();
}

// Every task's parent and place agree with the list that holds it. After a recalculation the
// numbers run 1, 2, 3, ... too: a file may hold others until the first one.
void expectWellLinked(const Project& project, bool recalculated)
{
    std::int64_t expected = 1;
    forEachDepthFirst(project.rows, [&](const Row& task) {
        const RowList& siblings = task.parent ? task.parent->children : project.rows;
        ASSERT_LT(task.position, siblings.size());
        EXPECT_EQ(siblings[task.position].get(), &task);
        if (recalculated) {
            EXPECT_EQ(task.no, expected++);
        }
    });
}

class RandomWindowTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    QtMessageHandler previousHandler = nullptr;

    void SetUp() override
    {
        actionLog.clear();
        modelWarnings.clear();
        previousHandler = qInstallMessageHandler(recordModelWarnings);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(printActionLog);
#endif
        std::signal(SIGSEGV, printLogAndDie);
        std::signal(SIGABRT, printLogAndDie);
    }

    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        std::signal(SIGSEGV, SIG_DFL);
        std::signal(SIGABRT, SIG_DFL);
        if (failed())
            printActionLog();
        for (const std::string& warning : modelWarnings)
            ADD_FAILURE() << "model: " << warning;
    }

    // Opens the plan, paints it, expands it, paints it again and takes the actions.
    void usePlan(std::uint64_t seed, int actions)
    {
        Draw draw(seed);
        actionLog = {"plan " + std::to_string(seed)};
        // Some plans are handed over as the window starts, before it was ever drawn.
        WindowUser user(draw, folder, draw.chance(70));
        user.open(test::randomPlanFile(draw));
        // A quick user acts before the plan is first drawn.
        for (int early = draw.below(4); early > 0 && !failed(); --early)
            user.act();
        user.settle();
        user.paintEverything();
        user.view.taskTree().expandAll();
        user.settle();
        user.paintEverything();
        for (int i = 0; i < actions && !failed(); ++i) {
            user.act();
            const bool settled = draw.chance(60);
            if (settled)
                user.settle();
            user.paintEverything();
            expectWellLinked(user.view.document().project, settled);
            // A plan never saved anywhere that holds tasks has changes to save: closing asks.
            const ProjectDocument& document = user.view.document();
            if (!document.savedFilePath && !document.project.rows.empty()) {
                EXPECT_TRUE(document.unsavedChanges);
            }
        }
        user.view.finishRecalculation();
        user.paintEverything();
    }
};

// Plans that crashed the window: each opens, draws and takes an edit.
TEST_F(RandomWindowTest, PlansTheScheduleCannotPlaceOpenAndDraw)
{
    using test::taskJson;
    struct Case {
        const char* name;
        std::string file;
        ColumnCode column;     // then this cell of the second task takes the text
        const char* text;
    };
    const std::string two = taskJson("A", 1, "one") + "," + taskJson("B", 2, "two");
    const Case cases[] = {
        {"a predecessor that does not exist", test::projectJson(taskJson("A", 1, "one") + "," + taskJson("B", 2, "two", "9")),
         ColumnCode::Task, "renamed"},
        {"days that pass the last day", test::projectJson(two), ColumnCode::Days, "1000000000"},
        {"a start on the second-last day",
         test::projectJson(taskJson("A", 1, "one") + ","
                           + taskJson("B", 2, "two", "", "", ",\"planningStartDate\":\"9999/12/30\"")),
         ColumnCode::Days, "5"},
        {"a task after itself", test::projectJson(taskJson("A", 1, "one") + "," + taskJson("B", 2, "two", "2")),
         ColumnCode::PrevTasks, "2"},
        {"a loop", test::projectJson(taskJson("A", 1, "one", "2") + "," + taskJson("B", 2, "two", "1")),
         ColumnCode::Task, "loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw draw(1);
        WindowUser user(draw, folder);
        user.open(c.file);
        user.settle();
        user.paintEverything();
        ASSERT_EQ(user.view.document().project.rows.size(), 2u);
        Row& second = *user.view.document().project.rows[1];
        user.view.model().setData(user.view.model().indexOf(second, int(c.column) - 1), QString::fromUtf8(c.text));
        user.view.finishRecalculation();
        user.paintEverything();
        const DiagramLists& lists = user.view.diagram().lists();
        EXPECT_EQ(lists.allShowingRows.size(), 2u);
        // The first task stays drawn whatever the second does.
        EXPECT_TRUE(lists.plannedBar(0));
    }
}

// Input that came before a plan was first drawn once read display lists not yet built.
TEST_F(RandomWindowTest, ClicksAndKeysBeforeTheFirstRedrawAreSafe)
{
    Draw draw(1);
    WindowUser user(draw, folder, false);
    user.open(test::projectJson(test::taskJson("A", 1, "one") + "," + test::taskJson("B", 2, "two", "1")));
    ASSERT_EQ(user.view.document().project.rows.size(), 2u);
    QWidget* canvas = user.view.diagram().diagramCanvas().viewport();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(40, 100));
    QTest::mouseMove(canvas, QPoint(60, 100));
    QTest::keyClick(&user.view.taskTree(), Qt::Key_Down);
    for (QCheckBox* box : user.view.diagram().findChildren<QCheckBox*>())
        box->click();
    user.settle();
    user.paintEverything();
    EXPECT_EQ(user.view.diagram().lists().allShowingRows.size(), 2u);
}

// The fixed plans CI runs, in groups that run side by side: most of a plan's time is waiting for
// the window's timers. Plans that once failed a longer run come last: 80, a reload of the changed
// file that ran as a refused commit's message closed, under the commit; 29, a file another program
// wrote while the save's progress box was up, taken for the version just saved.
struct PlanGroup {
    const char* name;
    std::vector<std::uint64_t> seeds;
};

void PrintTo(const PlanGroup& group, std::ostream* out)
{
    *out << group.name;
}

class RandomWindowPlans : public RandomWindowTest, public ::testing::WithParamInterface<PlanGroup> {};

TEST_P(RandomWindowPlans, GeneratedPlansSurviveRandomActions)
{
    for (const std::uint64_t seed : GetParam().seeds) {
        if (failed())
            break;
        usePlan(seed, 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixed, RandomWindowPlans,
                         ::testing::Values(PlanGroup{"plans1to6", {1, 2, 3, 4, 5, 6}},
                                           PlanGroup{"plans7to12", {7, 8, 9, 10, 11, 12}},
                                           PlanGroup{"plans13to18", {13, 14, 15, 16, 17, 18}},
                                           PlanGroup{"plans19to24and80and29", {19, 20, 21, 22, 23, 24, 80, 29}}),
                         [](const ::testing::TestParamInfo<PlanGroup>& group) { return std::string(group.param.name); });

// TARNEL_RANDOM_WINDOW_MINUTES=30 runs plans for that long, TARNEL_RANDOM_WINDOW_SEED=N replays one;
// without either, nothing.
TEST_F(RandomWindowTest, GeneratedPlansForAsLongAsAsked)
{
    const QByteArray minutes = qgetenv("TARNEL_RANDOM_WINDOW_MINUTES");
    const QByteArray onlySeed = qgetenv("TARNEL_RANDOM_WINDOW_SEED");
    if (!onlySeed.isEmpty()) {
        usePlan(onlySeed.toULongLong(), 40);
        return;
    }
    if (minutes.isEmpty())
        GTEST_SKIP() << "TARNEL_RANDOM_WINDOW_MINUTES or TARNEL_RANDOM_WINDOW_SEED runs it";
    QElapsedTimer clock;
    clock.start();
    int plans = 0;
    const qint64 budget = minutes.toLongLong() * 60'000;
    // Past the fixed plans, so that a long run tries new ones.
    for (std::uint64_t seed = 25; !failed() && clock.elapsed() < budget; ++seed) {
        usePlan(seed, 30);
        ++plans;
    }
    std::cout << "plans " << plans << ", minutes " << clock.elapsed() / 60'000.0 << "\n";
}

} // namespace
} // namespace tarnel
