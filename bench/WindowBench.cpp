// The window at growing size: opening a file until the table has painted, one cell commit with its
// recalculation and table refresh, the same until the diagram is redrawn, saving, a repaint of
// the table after a scroll, the undo and redo of a large removal with the table following, a
// change of zoom level and find next.
#include "ProjectGenerator.h"

#include "diagram/DiagramPane.h"
#include "document/editing/ChangeRecorder.h"
#include "document/file/StorageObject.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"
#include "shell/plan/RecoveryKeeper.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ProjectView.h"
#include "table/FindBar.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace tarnel;

class TodayClock : public Clock {
public:
    LocalTime now() const override { return {*dateOf("2024/03/01"), {}}; }
};

// A generated project written as a file in the temporary folder.
std::filesystem::path projectFile(std::size_t taskCount, std::size_t firstNameBytes = 0)
{
    const auto path = std::filesystem::temp_directory_path()
                      / ("tarnel-window-bench-" + std::to_string(taskCount) + "-" + std::to_string(firstNameBytes) + ".trl");
    Project project = generateProject(taskCount, 20240108);
    // A name pasted from somewhere, of words and Chinese text without an end.
    if (firstNameBytes > 0) {
        std::string name;
        while (name.size() < firstNameBytes)
            name += "名称 name ";
        project.rows.front()->task = name;
    }
    std::ofstream(path, std::ios::binary) << *writeStorageObject(project, "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    return path;
}

// The window with the file opened, recalculated and shown.
struct OpenWindow {
    TodayClock clock;
    MainWindow window{clock};
    ProjectView& view = window.projectView();

    OpenWindow() { window.show(); }

    // Opens the file, recalculated under the reading's progress, and paints the table; the diagram
    // follows with the redraw 0.231 s later.
    void openAndPaint(const std::filesystem::path& path)
    {
        // The "file read" message is answered as soon as it shows, after the reading's progress.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->accept();
                answer.stop();
            }
        });
        answer.start(1);
        view.commands().openHandedOverFiles({path.string()});
        view.taskTree().viewport()->repaint();
    }

    void waitForRedraw()
    {
        QSignalSpy redrawn(&view, &ProjectView::redrawn);
        redrawn.wait(60'000);
    }

    void open(const std::filesystem::path& path)
    {
        openAndPaint(path);
        waitForRedraw();
    }
};

// What the process holds in memory now, in MB.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    statm >> pages >> pages;
    return pages * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Opens the file at each iteration; gives the last one's time in milliseconds from the open until
// the computed values are in the table and the diagram is drawn, the 0.231 s wait before the
// redraw included.
double openUntilDrawn(benchmark::State& state, const std::filesystem::path& path, OpenWindow& shown)
{
    double untilDrawn = 0;
    for (auto _ : state) {
        QElapsedTimer opening;
        opening.start();
        shown.openAndPaint(path);
        state.PauseTiming();
        shown.waitForRedraw();
        untilDrawn = double(opening.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    return untilDrawn;
}

// `window_MB`: the whole process once the plan is drawn.
void openFileUntilPainted(benchmark::State& state)
{
    const auto path = projectFile(std::size_t(state.range(0)));
    OpenWindow shown;
    state.counters["until_drawn_ms"] = openUntilDrawn(state, path, shown);
    state.counters["window_MB"] = residentMegabytes();
    std::filesystem::remove(path);
}

// As openFileUntilPainted, for 300 tasks of which the first has a name of the given size in bytes:
// the window measures and draws only what can be seen of it.
void openLongNameUntilPainted(benchmark::State& state)
{
    const auto path = projectFile(300, std::size_t(state.range(0)));
    OpenWindow shown;
    state.counters["until_drawn_ms"] = openUntilDrawn(state, path, shown);
    std::filesystem::remove(path);
}

// The recalculation and table refresh that follow an open, without the 0.231 s wait before them.
void recalculateOpenedFile(benchmark::State& state)
{
    const auto path = projectFile(std::size_t(state.range(0)));
    OpenWindow shown;
    shown.open(path);
    for (auto _ : state) {
        recordedRecalculation(shown.view.document());
        shown.view.model().refreshValues(shown.view.taskTree().childrenShown());
        shown.view.taskTree().viewport()->repaint();
    }
    std::filesystem::remove(path);
}

// The second argument: 1 with every task expanded, so every row takes part in the refresh.
void commitRecalculateRefresh(benchmark::State& state)
{
    const auto path = projectFile(std::size_t(state.range(0)));
    OpenWindow shown;
    shown.open(path);
    if (state.range(1))
        shown.view.taskTree().expandAll();
    TaskTableModel& model = shown.view.model();
    const QModelIndex days = model.index(0, columnIndexOf(ColumnCode::Days), model.index(0, 0));
    int typed = 0;
    for (auto _ : state) {
        model.setData(days, QString::number(1 + typed++ % 9));
        // As the window recalculates, with the record of what it writes over entered values, and
        // redraws; the next edit would otherwise run this one's recalculation before it starts.
        shown.view.finishRecalculation();
        shown.view.taskTree().viewport()->repaint();
    }
    std::filesystem::remove(path);
}

// One cell edit with the tree collapsed, as the window answers it: the 0.231 s wait, the
// recalculation, the table's refresh and the diagram's redraw.
void editUntilRedrawn(benchmark::State& state)
{
    const auto path = projectFile(std::size_t(state.range(0)));
    OpenWindow shown;
    shown.open(path);
    TaskTableModel& model = shown.view.model();
    const QModelIndex days = model.index(0, columnIndexOf(ColumnCode::Days));
    int typed = 0;
    for (auto _ : state) {
        model.setData(days, QString::number(1 + typed++ % 9));
        shown.waitForRedraw();
        shown.view.taskTree().viewport()->repaint();
    }
    std::filesystem::remove(path);
}

// Saving the opened plan over its file, as the save command does, until it is on disk.
void saveOpenedFile(benchmark::State& state)
{
    const auto path = projectFile(std::size_t(state.range(0)));
    OpenWindow shown;
    shown.open(path);
    for (auto _ : state)
        shown.view.commands().save();
    std::filesystem::remove(path);
}

void scrollRepaint(benchmark::State& state)
{
    const auto path = projectFile(std::size_t(state.range(0)));
    OpenWindow shown;
    shown.window.resize(1400, 900);
    shown.open(path);
    TaskTreeView& table = shown.view.taskTree();
    table.expandAll();
    QScrollBar* bar = table.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Far apart, so no row painted before is on screen again.
        bar->setValue(int(std::int64_t(bar->maximum()) * (step++ % 7) / 7));
        table.viewport()->repaint();
    }
    std::filesystem::remove(path);
}

// The removal of a subtree of about 1,000 tasks from the middle of a 100,000-task plan, taken back
// (first argument 0) or done again (1) through the window's history, until the table has
// repainted; the other one runs untimed in between. Second argument: 1 with every task expanded.
void undoRedoRemoval(benchmark::State& state)
{
    const auto path = projectFile(100'000);
    OpenWindow shown;
    shown.open(path);
    ProjectView& view = shown.view;
    RowList& rows = view.document().project.rows;
    Row& phase = *rows[rows.size() / 2];
    while (countRows(phase.children) + 1 < 1000)
        view.structure().downLevel(rows[phase.position + 1].get());
    state.counters["subtree"] = double(countRows(phase.children) + 1);
    if (state.range(1))
        view.taskTree().expandAll();
    view.structure().removeTask(&phase);
    const bool timeRedo = state.range(0) == 1;
    for (auto _ : state) {
        if (timeRedo)
            state.PauseTiming();
        view.history().undo();
        view.taskTree().viewport()->repaint();
        if (timeRedo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        view.history().redo();
        view.taskTree().viewport()->repaint();
        if (!timeRedo)
            state.ResumeTiming();
    }
    std::filesystem::remove(path);
}

// A change of the time axis's zoom level at 100,000 tasks, every one expanded, until both
// canvases have painted their view; the levels go round from day to quarter and back.
void zoomChange(benchmark::State& state)
{
    const auto path = projectFile(100'000);
    OpenWindow shown;
    shown.window.resize(1400, 900);
    shown.open(path);
    shown.view.taskTree().expandAll();
    shown.view.requestRecalculation(std::nullopt, nullptr);
    shown.waitForRedraw();
    DiagramPane& diagram = shown.view.diagram();
    const ZoomLevel levels[] = {ZoomLevel::Week, ZoomLevel::Month, ZoomLevel::Quarter, ZoomLevel::Month,
                                ZoomLevel::Week, ZoomLevel::Day};
    std::size_t next = 0;
    for (auto _ : state) {
        diagram.setZoomLevel(levels[next++ % std::size(levels)]);
        diagram.diagramCanvas().viewport()->repaint();
        diagram.headerCanvas().viewport()->repaint();
    }
    std::filesystem::remove(path);
}

// Find next at 100,000 tasks, all collapsed, over the matches of a search made once: the match is
// opened, selected and shown, and the table painted.
void findNext(benchmark::State& state)
{
    const auto path = projectFile(100'000);
    OpenWindow shown;
    shown.window.resize(1400, 900);
    shown.open(path);
    FindBar& bar = shown.view.findBar();
    bar.open();
    bar.input().setText(QStringLiteral("任务 1.1"));
    bar.findNext();
    state.counters["matches"] = bar.status().section(u'/', 1).trimmed().toDouble();
    for (auto _ : state) {
        bar.findNext();
        shown.view.taskTree().viewport()->repaint();
    }
    std::filesystem::remove(path);
}

// The first step of a new search: every task of 100,000 looked at.
void findFirst(benchmark::State& state)
{
    const auto path = projectFile(100'000);
    OpenWindow shown;
    shown.open(path);
    FindBar& bar = shown.view.findBar();
    bar.open();
    int typed = 0;
    for (auto _ : state) {
        bar.input().setText(QStringLiteral("任务 %1.").arg(1 + typed++ % 9));
        bar.findNext();
    }
    std::filesystem::remove(path);
}

// The recovery copy of a 100,000-task plan with unsaved changes, from the start of its text until
// it is on disk. The window goes on between the slices of the text: `longest_ms` is the longest
// the window waited in one turn of its event loop, which must stay within a frame of 16 ms.
void recoveryCopy(benchmark::State& state)
{
    const auto path = projectFile(100'000);
    OpenWindow shown;
    shown.open(path);
    TaskTableModel& model = shown.view.model();
    model.setData(model.index(0, columnIndexOf(ColumnCode::Task)), QStringLiteral("unsaved"));
    // The recalculation after the edit first: it changes the project, and the copy would start
    // over.
    shown.waitForRedraw();
    RecoveryKeeper& recovery = shown.view.recovery();
    double longest = 0;
    for (auto _ : state) {
        QSignalSpy written(&recovery, &RecoveryKeeper::copyWritten);
        recovery.writeNow();
        while (written.isEmpty()) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            longest = std::max(longest, turn.nsecsElapsed() / 1e6);
        }
    }
    state.counters["longest_ms"] = longest;
    shown.view.discardRecovery();
    recovery.waitForDisk();
    std::filesystem::remove(path);
}

BENCHMARK(openFileUntilPainted)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(openFileUntilPainted)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(openLongNameUntilPainted)->Arg(0)->Arg(1 << 20)->Arg(50 << 20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(recalculateOpenedFile)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(commitRecalculateRefresh)->ArgsProduct({{10'000, 100'000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(commitRecalculateRefresh)->Args({1'000'000, 0})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(editUntilRedrawn)->Arg(100'000)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(saveOpenedFile)->Arg(100'000)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(scrollRepaint)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(undoRedoRemoval)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(zoomChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(findNext)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(findFirst)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(recoveryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
