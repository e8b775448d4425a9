// Microsoft Project XML both ways: a generated plan written as MSPDI, and that text imported into
// the text of a project file, with the size of each.
#include "ProjectGenerator.h"

#include "document/exchange/MspdiExport.h"
#include "document/exchange/MspdiImport.h"
#include "engine/Recalculate.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarnel;

void mspdiExport(benchmark::State& state)
{
    Project project = generateProject(std::size_t(state.range(0)), 20240108);
    recalculate(project);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        writeMspdi(project, "plan", [&bytes](std::string_view piece) { bytes += piece.size(); });
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void mspdiImport(benchmark::State& state)
{
    Project project = generateProject(std::size_t(state.range(0)), 20240108);
    recalculate(project);
    const std::string text = mspdiText(project, "plan");
    std::size_t written = 0;
    for (auto _ : state) {
        const auto imported = importMspdi(text);
        if (!imported)
            state.SkipWithError("the import failed");
        else
            written = imported->fileText.size();
    }
    state.counters["MB"] = double(text.size()) / 1e6;
    state.counters["trlMB"] = double(written) / 1e6;
}

} // namespace

BENCHMARK(mspdiExport)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mspdiImport)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
