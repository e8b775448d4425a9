// The structure commands and a drop on large projects, and the undo and redo of a removal: the
// change of shape, the renumbering pass and the table's notices, without the recalculation they
// request.
#include "ProjectGenerator.h"

#include "document/editing/ChangeStep.h"
#include "document/editing/StructureCommands.h"
#include "engine/TaskTree.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

using namespace tarnel;

// A table and a window that take every notice and show nothing, and a history of one step.
class SilentUi : public DocumentUi, public DocumentObserver {
public:
    void alert(PromptText, std::string_view) override {}
    bool confirm(PromptText, std::string_view) override { return false; }
    void showList(PromptText, const std::vector<std::string>&) override {}
    FileChoice chooseFileToOpen(PromptText, std::string_view) override { return {}; }
    FileChoice chooseFileToSave(PromptText, std::string_view, std::string_view) override { return {}; }
    void setTitle(std::string_view, std::string_view) override {}
    void tasksWillBeReplaced() override {}
    void savedFileChanged() override {}
    void reloadTable() override {}
    void taskWillBeInserted(const Row*, std::size_t) override {}
    void taskInserted() override {}
    void taskWillBeRemoved(const Row&) override {}
    void taskRemoved() override {}
    void taskWillMove(const Row&, const Row*, std::size_t) override {}
    void taskMoved() override {}
    void bringToFront() override {}
    bool showProgress(PromptText, double) override { return true; }
    void requestRecalculation(std::optional<double>, const Row*) override {}
    void showSettledPlan(double, std::string) override {}
    void saveWillBegin() override {}
    void changeWillBegin() override {}
    void changeDone(ChangeStep step) override { lastStep = std::move(step); }
    void historyStarted(ReplacedPlan) override {}
    void stateSaved() override {}

    ChangeStep lastStep;
};

// A generated project and the commands on it. The commands work on the task in the middle of the
// table, a leaf task, so half of all numbers shift.
struct Plan {
    SilentUi ui;
    ProjectDocument document;
    StructureCommands commands{document, ui, ui};
    Row* middle;

    explicit Plan(std::size_t taskCount)
    {
        document.project = generateProject(taskCount, 20240108);
        middle = document.project.noToRowMap.find(std::int64_t(taskCount / 2));
        while (!middle->children.empty())
            middle = middle->children.back().get();
    }
};

// Each iteration times `command` and then undoes it untimed, so every one starts from the same
// shape.
template <typename Command, typename Undo>
void timeCommand(benchmark::State& state, Command&& command, Undo&& undo)
{
    Plan plan(std::size_t(state.range(0)));
    for (auto _ : state) {
        command(plan);
        state.PauseTiming();
        undo(plan);
        state.ResumeTiming();
    }
}

void addTask(benchmark::State& state)
{
    Row* added = nullptr;
    timeCommand(state, [&](Plan& plan) { added = plan.commands.addTask(plan.middle).selected; },
                [&](Plan& plan) { plan.commands.removeTask(added); });
}

void addSubTask(benchmark::State& state)
{
    Row* added = nullptr;
    timeCommand(state, [&](Plan& plan) { added = plan.commands.addSubTask(plan.middle).selected; },
                [&](Plan& plan) { plan.commands.removeTask(added); });
}

void removeTask(benchmark::State& state)
{
    Row* added = nullptr;
    Plan plan(std::size_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        added = plan.commands.addTask(plan.middle).selected;
        state.ResumeTiming();
        plan.commands.removeTask(added);
    }
}

void upLevel(benchmark::State& state)
{
    timeCommand(state, [](Plan& plan) { plan.commands.upLevel(plan.middle); },
                [](Plan& plan) { plan.commands.downLevel(plan.middle); });
}

void downLevel(benchmark::State& state)
{
    // Lowered under its previous sibling, then raised again after it.
    timeCommand(state, [](Plan& plan) { plan.commands.downLevel(plan.middle); },
                [](Plan& plan) { plan.commands.upLevel(plan.middle); });
}

void dropAtTheTop(benchmark::State& state)
{
    Row* parent = nullptr;
    std::size_t position = 0;
    timeCommand(
        state,
        [&](Plan& plan) {
            parent = plan.middle->parent;
            position = plan.middle->position;
            plan.commands.drop(*plan.middle, nullptr, 0);
        },
        [&](Plan& plan) { plan.commands.drop(*plan.middle, parent, position); });
}

// A top-level task in the middle of the plan with at least `size` tasks in its subtree: the phases
// after it are lowered under it, as a user would.
Row& subtreeOf(Plan& plan, std::size_t size)
{
    RowList& rows = plan.document.project.rows;
    Row& phase = *rows[rows.size() / 2];
    while (countRows(phase.children) + 1 < size && phase.position + 1 < rows.size())
        plan.commands.downLevel(rows[phase.position + 1].get());
    return phase;
}

// Times the undo of the removal of a subtree of about 1,000 tasks from the middle of the plan, or
// its redo; the other one runs untimed in between.
void timeRemovalHistory(benchmark::State& state, bool timeUndo)
{
    Plan plan(std::size_t(state.range(0)));
    Row& phase = subtreeOf(plan, 1000);
    state.counters["subtree"] = double(countRows(phase.children) + 1);
    plan.commands.removeTask(&phase);
    ChangeStep step = std::move(plan.ui.lastStep);
    state.counters["edits"] = double(step.edits.size());
    for (auto _ : state) {
        if (!timeUndo)
            state.PauseTiming();
        undoStep(plan.document, plan.ui, step);
        if (!timeUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        redoStep(plan.document, plan.ui, step);
        if (timeUndo)
            state.ResumeTiming();
    }
}

void undoRemoval(benchmark::State& state)
{
    timeRemovalHistory(state, true);
}

void redoRemoval(benchmark::State& state)
{
    timeRemovalHistory(state, false);
}

BENCHMARK(addTask)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(addSubTask)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(removeTask)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(upLevel)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(downLevel)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(dropAtTheTop)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(undoRemoval)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(redoRemoval)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
