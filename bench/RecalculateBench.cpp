// Recalculating generated projects of growing size, realistic and worst cases.
#include "ProjectGenerator.h"

#include "engine/Recalculate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

using namespace tarnel;

std::vector<std::string> listsOf(const Project& project)
{
    std::vector<std::string> lists;
    forEachDepthFirst(project.rows, [&](Row& row) { lists.push_back(row.prevTasks.str()); });
    return lists;
}

// The passes of the last recalculation, and the time of one pass on average.
void countPasses(benchmark::State& state, int passes)
{
    state.counters["passes"] = passes;
    state.counters["time_per_pass"] = benchmark::Counter(double(passes),
                                                         benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

// Every iteration starts from the generated lists: a recalculation rewrites them, and a project
// full of loops would otherwise be measured without its loops after the first run.
void recalculateFresh(benchmark::State& state, Project project)
{
    const auto lists = listsOf(project);
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::size_t k = 0;
        forEachDepthFirst(project.rows, [&](Row& row) { row.prevTasks = lists[k++]; });
        state.ResumeTiming();
        passes = recalculate(project);
    }
    countPasses(state, passes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A project recalculated before: its lists and its parents' days are as a recalculation leaves
// them, and one pass finds it settled.
void recalculateSettled(benchmark::State& state, Project project)
{
    recalculate(project);
    int passes = 0;
    for (auto _ : state)
        passes = recalculate(project);
    countPasses(state, passes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void recalculateRealistic(benchmark::State& state)
{
    recalculateSettled(state, generateProject(std::size_t(state.range(0)), 20240108));
}
// The same plan with 30 % of the leaves' own links typed or lagged.
void recalculateTypedLinks(benchmark::State& state)
{
    auto project = generateProject(std::size_t(state.range(0)), 20240108);
    giveLinkTypes(project, 0.3, 20261218);
    recalculateSettled(state, std::move(project));
}

// The first recalculation of a generated plan, as after opening a file a recalculation has not
// settled: its passes fill in the summary tasks' days and start times and then run until one
// writes nothing.
void recalculateFirstTime(benchmark::State& state)
{
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<Project>(generateProject(std::size_t(state.range(0)), 20240108));
        state.ResumeTiming();
        passes = recalculate(*project);
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    countPasses(state, passes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same with the caches emptied before every recalculation, as after the user's other work:
// the small project no longer starts from caches that already hold it.
void recalculateRealisticColdCaches(benchmark::State& state)
{
    auto project = generateProject(std::size_t(state.range(0)), 20240108);
    std::vector<char> flood(std::size_t(512) << 20);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t k = 0; k < flood.size(); k += 64)
            flood[k] = char(flood[k] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        recalculate(project);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void recalculateReverseChain(benchmark::State& state)
{
    recalculateFresh(state, generateReverseChain(std::size_t(state.range(0))));
}
void recalculateCycles(benchmark::State& state)
{
    recalculateFresh(state, generateCycles(std::size_t(state.range(0)), 20240108));
}

BENCHMARK(recalculateRealistic)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateRealistic)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateTypedLinks)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateTypedLinks)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateFirstTime)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateFirstTime)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateRealisticColdCaches)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateReverseChain)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateCycles)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
