// The structure commands and a drop on large projects: the change of shape, the renumbering pass
// and the table's notices, without the recalculation they request.
#include "ProjectGenerator.h"

#include "document/StructureCommands.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarnel;

// A table and a window that take every notice and show nothing.
class SilentUi : public DocumentUi {
public:
    void alert(std::string_view, std::string_view) override {}
    bool confirm(std::string_view, std::string_view) override { return false; }
    PanelResult openPanel(std::string_view, std::string_view) override { return {}; }
    PanelResult savePanel(std::string_view, std::string_view, std::string_view) override { return {}; }
    void setTitle(std::string_view, std::string_view) override {}
    void tasksWillBeReplaced() override {}
    void reloadTable() override {}
    void taskWillBeInserted(const Row*, std::size_t) override {}
    void taskInserted() override {}
    void taskWillBeRemoved(const Row&) override {}
    void taskRemoved() override {}
    void taskWillMove(const Row&, const Row*, std::size_t) override {}
    void taskMoved() override {}
    void bringToFront() override {}
    void requestRecalculation(std::optional<double>, const Row*) override {}
    void changeDone(ChangeStep) override {}
    void historyStarted() override {}
    void stateSaved() override {}
};

// A generated project and the commands on it. The commands work on the task in the middle of the
// table, a leaf task, so half of all numbers shift.
struct Plan {
    SilentUi ui;
    ProjectDocument document;
    StructureCommands commands{document, ui};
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

BENCHMARK(addTask)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(addSubTask)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(removeTask)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(upLevel)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(downLevel)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(dropAtTheTop)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
