// Reading and writing a project file and building the export text, at growing size, and the heap
// a project takes per task.
#include "ProjectGenerator.h"

#include "document/exchange/ScheduleJson.h"
#include "document/exchange/SpreadsheetExport.h"
#include "document/file/FileNormalisation.h"
#include "document/file/StorageObject.h"
#include "engine/Recalculate.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sstream>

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

// Heap bytes in use: blocks from the heap and those mapped on their own.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// What a project opened headless holds per task: its record (sizeof(Row), in blocks of their own
// that the generated project has already filled, so they stay out of the heap figures), what the
// tree holds on the heap besides (names, lists, children), what a recalculation adds and keeps,
// and the schedule's JSON text.
void memoryPerTask(benchmark::State& state)
{
    const auto count = double(state.range(0));
    const std::string text = fileText(std::size_t(state.range(0)));
    const TodayClock clock;
    for (auto _ : state) {
        const double start = heapInUse();
        OpenedProject opened = adoptStorageObject(std::move(*readStorageObject(text)), clock);
        const double read = heapInUse();
        recalculate(opened.project);
        const double recalculated = heapInUse();
        std::ostringstream json;
        (void)writeScheduleJson(opened.project, json);
        state.counters["tree_heap_B_per_task"] = (read - start) / count;
        state.counters["recalculation_B_per_task"] = (recalculated - read) / count;
        state.counters["json_B_per_task"] = double(json.view().size()) / count;
    }
    state.counters["sizeof_Row"] = double(sizeof(Row));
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
BENCHMARK(memoryPerTask)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(exportText)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
