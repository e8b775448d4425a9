// The diagram at growing size: the redraw pass building both display lists, painting one viewport
// of either canvas, a selection change, and the memory the lists hold.
#include "ProjectGenerator.h"

#include "diagram/DiagramCanvas.h"
#include "diagram/RedrawPass.h"
#include "engine/Recalculate.h"

#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace tarnel;

constexpr int twoYears = 730;
constexpr int tenYears = 3652;

// A generated project, recalculated once, with all its tasks shown.
struct ShownProject {
    Project project;
    std::vector<const Row*> rows;

    explicit ShownProject(std::size_t taskCount)
        : project(generateProject(taskCount, 20240108))
    {
        recalculate(project);
        // The axis is set by the benchmark, not by where the plan ends.
        project.projEndDate.reset();
        walk(project.rows);
    }

    void walk(const RowList& list)
    {
        for (const auto& row : list) {
            rows.push_back(row.get());
            walk(row->children);
        }
    }

    DiagramLists draw(int axisDays, DiagramLists recycled = {}, ZoomLevel zoom = ZoomLevel::Day) const
    {
        return redrawPass({.project = project,
                           .shownRows = rows,
                           .today = *project.projStartDate,
                           .prevDays = 7,
                           .nextDays = 7,
                           .totalDays = axisDays - 14,
                           .diagramFrame = QSizeF(1400, 900),
                           .options = {},
                           .zoom = zoom},
                          std::move(recycled));
    }
};

const ShownProject& shownProject(std::size_t taskCount)
{
    static std::map<std::size_t, std::unique_ptr<ShownProject>> projects;
    auto& project = projects[taskCount];
    if (!project)
        project = std::make_unique<ShownProject>(taskCount);
    return *project;
}

// The pass and the columns of a 1400-point view, as the window redraws: each pass takes over the
// storage of the one before. The view's columns cost the same on an axis of centuries.
void redrawPass(benchmark::State& state)
{
    const ShownProject& project = shownProject(std::size_t(state.range(0)));
    DiagramLists lists;
    for (auto _ : state) {
        lists = project.draw(int(state.range(1)), std::move(lists));
        const auto [first, end] = daysBetween(lists, 0, 1400);
        lists.columns = columnLists(lists, first, end, std::move(lists.columns));
        benchmark::DoNotOptimize(lists);
    }
}

// One 1400 × 900 view (the header: 1400 × 40) in the middle of the plan, painted into an image;
// the fourth argument is the zoom level, from 0 (days) to 3 (quarters).
void paintViewport(benchmark::State& state)
{
    const ShownProject& project = shownProject(std::size_t(state.range(0)));
    DiagramLists lists = project.draw(int(state.range(1)), {}, ZoomLevel(state.range(3)));
    const bool header = state.range(2) == 1;
    DiagramCanvas canvas;
    canvas.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas.resize(1400, header ? 40 : 900);
    // Shown (offscreen), so that the viewport takes the canvas's size.
    canvas.show();
    canvas.setTopOffset(header ? 48 : 0);
    // The row nearest the middle whose bar the axis holds: a large plan runs past the axis.
    auto middle = std::size_t(project.rows.size() / 2);
    while (middle > 0 && (!lists.plannedBars[middle]
                          || lists.plannedBars[middle]->x() > lists.documentSize.width() - 1400))
        --middle;
    const auto& bar = lists.plannedBars[middle];
    const double left = bar ? bar->x() - 300 : 0;
    // The columns in view, as the window builds them.
    const auto [first, end] = daysBetween(lists, left, left + 1400);
    lists.columns = columnLists(lists, first, end);
    if (header)
        canvas.setLists({&lists.columns.header}, QSizeF(lists.documentSize.width(), 88));
    else
        canvas.setLists({&lists.stripes, &lists.columns.dayOffStrips, &lists.diagram}, lists.documentSize);
    canvas.horizontalScrollBar()->setValue(int(left));
    canvas.verticalScrollBar()->setValue(int(rowTop(int(middle))) - 400);
    QImage image(canvas.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

// Selecting the next row: the band moves and the task's links are drawn highlighted; then the
// view is painted.
void selectionChange(benchmark::State& state)
{
    const ShownProject& project = shownProject(std::size_t(state.range(0)));
    DiagramLists lists = project.draw(twoYears);
    DiagramCanvas canvas;
    canvas.resize(1400, 900);
    canvas.show();
    canvas.setLists({&lists.stripes, &lists.diagram}, lists.documentSize);
    QImage image(canvas.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int selected = int(project.rows.size() / 2);
    canvas.verticalScrollBar()->setValue(int(rowTop(selected)) - 400);
    for (auto _ : state) {
        ++selected;
        showSelection(lists, selected, project.rows[std::size_t(selected)], {});
        canvas.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

// Bytes held by both lists and the per-row bars, reported as counters.
void displayListMemory(benchmark::State& state)
{
    const ShownProject& project = shownProject(std::size_t(state.range(0)));
    for (auto _ : state) {
        const DiagramLists lists = project.draw(twoYears);
        const std::size_t rows = lists.plannedBars.capacity() + lists.forecastBars.capacity();
        state.counters["list_MB"] = double(lists.stripes.memoryBytes() + lists.diagram.memoryBytes()
                                           + rows * sizeof(std::optional<QRectF>))
                                    / 1e6;
        state.counters["items"] = double(lists.stripes.size() + lists.diagram.size());
    }
}

} // namespace

BENCHMARK(redrawPass)
    ->ArgNames({"tasks", "days"})
    ->ArgsProduct({{10'000, 100'000}, {twoYears}})
    ->Args({100, 3'652'059})   // year 1 to year 9999
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(paintViewport)
    ->ArgNames({"tasks", "days", "header", "zoom"})
    ->ArgsProduct({{100, 100'000}, {twoYears, tenYears}, {0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(selectionChange)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(displayListMemory)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
