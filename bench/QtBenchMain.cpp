// Runs the window's benchmarks inside a QApplication, offscreen when there is no display, with the
// process set up as the app sets itself up.
#include "shell/plan/WorkingMemory.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char* argv[])
{
    tarnel::keepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
