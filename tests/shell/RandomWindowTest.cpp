// Every plan opens in the window and every action survives. Plans that once crashed the window
// are cases of a table; then generated plans go through the real open path, are painted whole,
// expanded and painted again, and take random user actions through the entry points the keys and
// menus use, with the table's model checked throughout and every save read back.
//
// TARNEL_RANDOM_WINDOW_MINUTES=30 runs plans for that long instead of the fixed set;
// TARNEL_RANDOM_WINDOW_SEED=N replays the plan of that seed alone.
#include "PromptAnswerer.h"
#include "RandomPlanFiles.h"
#include "document/StorageObject.h"
#include "document/TestSupport.h"
#include "diagram/DiagramPaper.h"
#include "diagram/DiagramPane.h"
#include "engine/TaskTree.h"
#include "platform/EmptyableDateEdit.h"
#include "platform/QtDay.h"
#include "shell/DiagramExport.h"
#include "shell/MainVC.h"
#include "shell/TaskToolBar.h"
#include "shell/MainWC.h"
#include "shell/RecoveryKeeper.h"
#include "table/FindBar.h"
#include "table/NSOutlineViewDraggable.h"
#include "table/TaskColumns.h"
#include "table/TaskTableModel.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace tarnel {
namespace {

using test::Draw;

// What the run has done so far, printed when it dies: the seed and the actions replay it.
std::vector<std::string> actionLog;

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

// The task's place and fields, one line per task in table order.
std::vector<std::string> outline(const RowList& rows)
{
    std::vector<std::string> lines;
    forEachDepthFirst(rows, [&lines](const Row& task) {
        std::string line;
        for (const Row* up = task.parent; up; up = up->parent)
            line += "  ";
        line += task.task + " | " + std::to_string(task.days) + " | " + task.prevTasks + " | "
                + task.resource + " | " + task.planningStartDate.value_or("-") + " | "
                + task.actualStartDate.value_or("-") + " | " + task.actualEndDate.value_or("-");
        lines.push_back(line);
    });
    return lines;
}

// One shown window with everything a user may do to it.
class WindowUser {
public:
    WindowUser(Draw& draw, const test::TempFolder& folder)
        : m_draw(draw)
        , m_folder(folder)
        , m_prompts(draw)
    {
        window.show();
        m_prompts.whileShown = [this] { paintEverything(); };
        QSignalSpy redrawn(&vc, &MainVC::redrawn);
        redrawn.wait(5000);
    }

    test::FixedClock clock{test::day("2024/03/04")};
    MainWC window{clock};
    MainVC& vc = window.mainVC();
    QAbstractItemModelTester tester{&vc.model(), QAbstractItemModelTester::FailureReportingMode::Warning};

    // Opens the text as a file handed over, as the desktop opens it.
    void open(const std::string& text)
    {
        const std::string path = test::writeFile(m_folder, "plan" + std::to_string(m_files++) + ".trl", text);
        vc.commands().openHandedOverFiles({path});
    }

    // Runs the pending recalculation now, or waits for it as the window does.
    void settle()
    {
        if (m_draw.chance(10)) {
            QSignalSpy redrawn(&vc, &MainVC::redrawn);
            vc.requestRecalculation(std::nullopt, nullptr);
            redrawn.wait(5000);
        } else {
            vc.flushRecalculation();
        }
        QCoreApplication::processEvents();
    }

    // The table and both canvases painted whole, tooltips asked along the rows, and the lists the
    // pictures and pages are made from.
    void paintEverything()
    {
        vc.tasksOutline().grab();
        DiagramPane& diagram = vc.diagram();
        diagram.headerCanvas().grab();
        DiagramCanvas& canvas = diagram.diagramCanvas();
        canvas.grab();
        const QRect shown = canvas.viewport()->rect();
        for (int y = 0; y < shown.height(); y += 11) {
            const QPoint at(m_draw.below(shown.width() + 1), y);
            QHelpEvent help(QEvent::ToolTip, at, canvas.viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(canvas.viewport(), &help);
        }
        const DiagramLists paper = diagram.paperLists(clock.now().day);
        EXPECT_EQ(paper.allShowingRows.size(), paper.plannedBars.size());
    }

    // One action of any kind, named in the log.
    void act()
    {
        switch (m_draw.below(21)) {
        case 0:
        case 1:
        case 2:
            commitText();
            break;
        case 3:
            commitDate();
            break;
        case 4:
        case 5:
            structureCommand();
            break;
        case 6:
            drop();
            break;
        case 7:
            dayDialog();
            break;
        case 8:
            resourceChooser();
            break;
        case 9:
            projectDate();
            break;
        case 10:
        case 11:
            undoOrRedo();
            break;
        case 12:
            save();
            break;
        case 13:
            expandOrCollapse();
            break;
        case 14:
            selectAndClick();
            break;
        case 15:
            checkBoxes();
            break;
        case 16:
            fileCommand();
            break;
        case 17:
            typeInEditor();
            break;
        case 18:
            scrollDiagram();
            break;
        case 19:
            zoomOrFind();
            break;
        default:
            exportPicture();
            break;
        }
    }

private:
    Draw& m_draw;
    const test::TempFolder& m_folder;
    test::PromptAnswerer m_prompts;
    int m_files = 0;

    void log(std::string line) { actionLog.push_back("  " + std::move(line)); }

    std::vector<Row*> tasks()
    {
        std::vector<Row*> all;
        forEachDepthFirst(vc.document().project.rows, [&all](Row& task) { all.push_back(&task); });
        return all;
    }

    Row* anyTask()
    {
        const auto all = tasks();
        return all.empty() ? nullptr : all[std::size_t(m_draw.below(int(all.size())))];
    }

    void select(Row* task)
    {
        auto* selection = vc.tasksOutline().selectionModel();
        if (!task) {
            selection->clear();
            return;
        }
        const QModelIndex index = vc.model().indexOf(*task);
        vc.tasksOutline().setCurrentIndex(index);
        selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    void commitText()
    {
        const ColumnCode codes[] = {ColumnCode::Task, ColumnCode::Days, ColumnCode::PrevTasks,
                                    ColumnCode::PlanningStartTime, ColumnCode::ActualStartTime,
                                    ColumnCode::ActualEndTime, ColumnCode::ActualDelayDays,
                                    ColumnCode::No};
        const char* texts[] = {"", "x", "3", "0.5", "1,2", "2,5,7", "-1", "99", "改名",
                               "1e400", "4,,1", "1000000000", "1e300", "0", "9999", "1,1,1",
                               "ｆｕｌｌ", "<b>"};
        Row* task = anyTask();
        if (!task)
            return;
        const ColumnCode code = m_draw.pick(codes);
        const char* text = m_draw.pick(texts);
        log("commit " + std::to_string(task->no) + " column " + std::to_string(int(code)) + " '" + text + "'");
        vc.model().setData(vc.model().indexOf(*task, columnIndexOf(code)), QString::fromUtf8(text));
    }

    QDate anyDate()
    {
        const QDate dates[] = {QDate(2024, 3, 5), QDate(2024, 3, 9), QDate(2025, 1, 1), QDate(1, 1, 1),
                               QDate(1, 1, 3), QDate(9999, 12, 30), QDate(9999, 12, 31), QDate(),
                               QDate(100, 1, 2), QDate(2024, 2, 29)};
        return m_draw.pick(dates);
    }

    void commitDate()
    {
        const ColumnCode codes[] = {ColumnCode::PlanningStartDate, ColumnCode::ActualStartDate,
                                    ColumnCode::ActualEndDate};
        Row* task = anyTask();
        if (!task)
            return;
        const ColumnCode code = m_draw.pick(codes);
        const QDate date = anyDate();
        log("date " + std::to_string(task->no) + " column " + std::to_string(int(code)) + " "
            + date.toString(Qt::ISODate).toStdString());
        vc.model().setData(vc.model().indexOf(*task, columnIndexOf(code)), date);
    }

    void structureCommand()
    {
        Row* task = m_draw.chance(90) ? anyTask() : nullptr;
        select(task);
        const int command = m_draw.below(5);
        log("structure " + std::to_string(command) + " on " + (task ? std::to_string(task->no) : "none"));
        QList<QAction*> actions = vc.taskCommands().actions();
        actions[command]->trigger();
    }

    void drop()
    {
        Row* task = anyTask();
        if (!task)
            return;
        Row* parent = m_draw.chance(40) ? nullptr : anyTask();
        if (parent && isInSubtree(*parent, *task))
            parent = nullptr;
        const auto& siblings = childrenOf(vc.document().project.rows, parent);
        const int row = m_draw.below(int(siblings.size()) + 1);
        log("drop " + std::to_string(task->no) + " under " + (parent ? std::to_string(parent->no) : "top")
            + " at " + std::to_string(row));
        emit vc.tasksOutline().taskDropped(vc.model().indexOf(*task),
                                           parent ? vc.model().indexOf(*parent) : QModelIndex(), row);
    }

    void dayDialog()
    {
        const QDate date = anyDate();
        if (!date.isValid())
            return;
        log("day dialog " + date.toString(Qt::ISODate).toStdString());
        vc.showDayOnOffSetting(*dayOf(date));
    }

    void resourceChooser()
    {
        Row* task = anyTask();
        if (!task)
            return;
        log("resources of " + std::to_string(task->no));
        vc.cellResourceButtonClicked(vc.model().indexOf(*task, columnIndexOf(ColumnCode::Resource)));
    }

    void projectDate()
    {
        EmptyableDateEdit* pickers[] = {&vc.dpProjStartDate(), &vc.dpMyStartDate(),
                                        &vc.dpProjPlanningEndDate()};
        EmptyableDateEdit* picker = m_draw.pick(pickers);
        const QDate date = anyDate();
        log("picker " + picker->accessibleName().toStdString() + " " + date.toString(Qt::ISODate).toStdString());
        picker->setDate(date.isValid() ? std::optional(date) : std::nullopt);
        emit picker->dateChanged();
    }

    void undoOrRedo()
    {
        QUndoStack& history = vc.history();
        for (int times = 1 + m_draw.below(3); times > 0; --times) {
            const bool undo = m_draw.chance(60);
            log(undo ? "undo" : "redo");
            undo ? history.undo() : history.redo();
        }
    }

    void save()
    {
        m_prompts.filePath = QString::fromStdString((m_folder / "saved.trl").string());
        log("save");
        vc.commands().save();
        m_prompts.filePath.clear();
        const auto& path = vc.document().savedFileUrl;
        if (vc.document().unsavedChanges || !path)
            return;
        // What was saved reads back as the same tree.
        auto read = readProjectFile(*path);
        ASSERT_TRUE(read) << read.error().message;
        linkParents(read->rows, nullptr);
        EXPECT_EQ(outline(read->rows), outline(vc.document().project.rows));
    }

    void expandOrCollapse()
    {
        NSOutlineViewDraggable& table = vc.tasksOutline();
        switch (m_draw.below(3)) {
        case 0:
            log("expand all");
            table.expandAll();
            break;
        case 1:
            log("collapse all");
            table.collapseAll();
            break;
        default:
            if (Row* task = anyTask()) {
                log("toggle " + std::to_string(task->no));
                const QModelIndex index = vc.model().indexOf(*task);
                table.setExpanded(index, !table.isExpanded(index));
            }
        }
    }

    void selectAndClick()
    {
        Row* task = anyTask();
        log("select " + (task ? std::to_string(task->no) : "none") + " and click");
        select(task);
        DiagramCanvas& canvas = m_draw.chance(70) ? vc.diagram().diagramCanvas() : vc.diagram().headerCanvas();
        const QRect area = canvas.viewport()->rect();
        const QPoint at(m_draw.below(area.width()), m_draw.below(area.height()));
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(canvas.viewport(), at);
    }

    void checkBoxes()
    {
        DiagramPane& diagram = vc.diagram();
        QAbstractButton* controls[] = {&diagram.chkDisplayPlanningTasks(), &diagram.chkDisplayActualTasks(),
                                       &diagram.chkDisplayTaskLink(), &diagram.chkDisplayActualTaskLink(),
                                       &diagram.chkDisplayKeyRouteRows(), &diagram.btnCleanDiagram()};
        QAbstractButton* control = m_draw.pick(controls);
        log("click " + control->text().toStdString());
        control->click();
    }

    void fileCommand()
    {
        switch (m_draw.below(5)) {
        case 4:
            log("recovery copy");
            vc.recovery().writeNow();
            break;
        case 0:
            log("revert");
            vc.commands().revert();
            break;
        case 1:
            log("new");
            vc.commands().newProject();
            break;
        case 2: {
            const std::string other = test::randomPlanFile(m_draw);
            m_prompts.filePath = QString::fromStdString(test::writeFile(m_folder, "other.trl", other));
            log("merge");
            vc.mergeOtherTrl();
            m_prompts.filePath.clear();
            break;
        }
        default:
            log("open another");
            open(test::randomPlanFile(m_draw));
        }
    }

    void typeInEditor()
    {
        Row* task = anyTask();
        if (!task)
            return;
        const int column = m_draw.below(columnCount);
        const QModelIndex cell = vc.model().indexOf(*task, column);
        log("type into " + std::to_string(task->no) + " column " + std::to_string(column + 1));
        NSOutlineViewDraggable& table = vc.tasksOutline();
        table.setCurrentIndex(cell);
        table.edit(cell);
        if (QWidget* editor = table.indexWidget(cell)) {
            QTest::keyClicks(editor, QStringLiteral("12"));
            if (m_draw.chance(50))
                vc.commitOpenEditor();
        }
        // Moving on closes the editor, as a click elsewhere does.
        table.setCurrentIndex(vc.model().index(0, 0));
    }

    void scrollDiagram()
    {
        QScrollBar* bar = vc.diagram().diagramCanvas().horizontalScrollBar();
        const int to = m_draw.chance(50) ? bar->minimum() : bar->maximum();
        log("scroll to " + std::to_string(to));
        bar->setValue(to);
        QSignalSpy redrawn(&vc, &MainVC::redrawn);
        redrawn.wait(1000);
    }

    void zoomOrFind()
    {
        DiagramPane& diagram = vc.diagram();
        switch (m_draw.below(5)) {
        case 0: {
            const ZoomLevel level = ZoomLevel(m_draw.below(int(coarsestZoom) + 1));
            log("zoom " + std::to_string(int(level)));
            diagram.setZoomLevel(level, m_draw.below(diagram.diagramCanvas().viewport()->width() + 1));
            break;
        }
        case 1:
            log("fit");
            diagram.fitToWindow();
            break;
        case 2:
            log("today");
            diagram.goToToday();
            break;
        default: {
            const char* queries[] = {"任务", "1", "ｆｕｌｌ", "张三", "x", ""};
            const char* query = m_draw.pick(queries);
            log(std::string("find ") + query);
            FindBar& bar = vc.findBar();
            bar.open();
            bar.input().setText(QString::fromUtf8(query));
            for (int steps = m_draw.below(4); steps >= 0; --steps)
                m_draw.chance(70) ? bar.findNext() : bar.findPrevious();
        }
        }
    }

    void exportPicture()
    {
        // Pages of centuries of day columns take minutes, as any export of thousands of pages
        // does; the picture of them is refused at once.
        const bool pdf = m_draw.chance(50) && vc.diagram().lists().timeline.dayCount < 3000;
        m_prompts.filePath = QString::fromStdString((m_folder / (pdf ? "out.pdf" : "out.png")).string());
        log(pdf ? "export pdf" : "export png");
        vc.commitOpenEditor();
        pdf ? vc.diagramExport().exportPdf() : vc.diagramExport().exportImage();
        m_prompts.filePath.clear();
    }
};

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
        WindowUser user(draw, folder);
        user.open(test::randomPlanFile(draw));
        user.settle();
        user.paintEverything();
        user.vc.tasksOutline().expandAll();
        user.settle();
        user.paintEverything();
        for (int i = 0; i < actions && !failed(); ++i) {
            user.act();
            const bool settled = draw.chance(60);
            if (settled)
                user.settle();
            user.paintEverything();
            expectWellLinked(user.vc.document().project, settled);
        }
        user.vc.flushRecalculation();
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
        ASSERT_EQ(user.vc.document().project.rows.size(), 2u);
        Row& second = *user.vc.document().project.rows[1];
        user.vc.model().setData(user.vc.model().indexOf(second, int(c.column) - 1), QString::fromUtf8(c.text));
        user.vc.flushRecalculation();
        user.paintEverything();
        const DiagramLists& lists = user.vc.diagram().lists();
        EXPECT_EQ(lists.allShowingRows.size(), 2u);
        // The first task stays drawn whatever the second does.
        EXPECT_TRUE(lists.plannedBar(0));
    }
}

TEST_F(RandomWindowTest, GeneratedPlansSurviveRandomActions)
{
    const QByteArray minutes = qgetenv("TARNEL_RANDOM_WINDOW_MINUTES");
    const QByteArray onlySeed = qgetenv("TARNEL_RANDOM_WINDOW_SEED");
    QElapsedTimer clock;
    clock.start();
    int plans = 0;
    if (!onlySeed.isEmpty()) {
        usePlan(onlySeed.toULongLong(), 40);
        return;
    }
    const qint64 budget = minutes.isEmpty() ? 0 : minutes.toLongLong() * 60'000;
    for (std::uint64_t seed = 1; !failed(); ++seed) {
        if (budget > 0 ? clock.elapsed() > budget : seed > 24)
            break;
        usePlan(seed, 30);
        ++plans;
    }
    std::cout << "plans " << plans << ", minutes " << clock.elapsed() / 60'000.0 << "\n";
}

} // namespace
} // namespace tarnel
