// Runs the benchmarks with the process set up as the app sets itself up.
#include "shell/plan/WorkingMemory.h"

#include <benchmark/benchmark.h>

int main(int argc, char* argv[])
{
    tarnel::keepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
