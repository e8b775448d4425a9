// Recalculating whole generated projects of growing size.
#include "ProjectGenerator.h"

#include "engine/Recalculate.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarnel;

void recalculateProject(benchmark::State& state)
{
    auto project = generateProject(std::size_t(state.range(0)), 20240108);
    for (auto _ : state)
        recalculate(project);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(recalculateProject)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
// Far slower while the predecessor check is quadratic: one iteration, run on its own.
BENCHMARK(recalculateProject)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
