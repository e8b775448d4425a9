// Reading and writing a project file and building the export text, at growing size.
#include "ProjectGenerator.h"

#include "document/FileNormalisation.h"
#include "document/SpreadsheetExport.h"
#include "document/StorageObject.h"
#include "engine/Recalculate.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarnel;

class TodayClock : public Clock {
public:
    LocalTime now() const override { return {*dateOf("2024/03/01"), {}}; }
};

std::string fileText(std::size_t taskCount)
{
    const Project project = generateProject(taskCount, 20240108);
    return *writeStorageObject(project, "6F9619FF-8B86-D011-B42D-00C04FC964FF");
}

void readProjectFile(benchmark::State& state)
{
    const std::string text = fileText(std::size_t(state.range(0)));
    const TodayClock clock;
    for (auto _ : state) {
        auto read = readStorageObject(text);
        benchmark::DoNotOptimize(adoptStorageObject(std::move(*read), clock));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

void writeProjectFile(benchmark::State& state)
{
    const Project project = generateProject(std::size_t(state.range(0)), 20240108);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeStorageObject(project, "6F9619FF-8B86-D011-B42D-00C04FC964FF"));
}

void exportText(benchmark::State& state)
{
    Project project = generateProject(std::size_t(state.range(0)), 20240108);
    recalculate(project);
    // The export streams its text to the file; here the pieces are only counted.
    for (auto _ : state) {
        std::size_t bytes = 0;
        writeSpreadsheet(project.rows, {}, [&bytes](std::string_view piece) { bytes += piece.size(); });
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(readProjectFile)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(writeProjectFile)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(exportText)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
