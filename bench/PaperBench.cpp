// The diagram on paper: a year-long plan of 10,000 tasks written as a PDF, with the file's size.
#include "ProjectGenerator.h"

#include "diagram/DiagramPaper.h"
#include "engine/Recalculate.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>

#include <benchmark/benchmark.h>

namespace {

using namespace tarnel;

constexpr int oneYear = 365;

void pdfExport(benchmark::State& state)
{
    Project project = generateProject(std::size_t(state.range(0)), 20240108);
    recalculate(project);
    // The axis is set by the benchmark, not by where the plan ends.
    project.projEndDate.reset();
    std::vector<const Row*> rows;
    const auto walk = [&rows](const RowList& list, const auto& self) -> void {
        for (const auto& row : list) {
            rows.push_back(row.get());
            self(row->children, self);
        }
    };
    walk(project.rows, walk);
    const DiagramLists lists = redrawPass({.project = project,
                                           .shownRows = rows,
                                           .today = *project.projStartDate,
                                           .totalDays = oneYear - 14,
                                           .diagramFrame = QSizeF(1400, 0),
                                           .options = {}});
    const QString path = QDir::temp().filePath("tarnel-paper-bench.pdf");
    for (auto _ : state)
        if (!writeDiagramPdf(path, lists, QApplication::font()))
            state.SkipWithError("the PDF could not be written");
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    QFile::remove(path);
}

} // namespace

BENCHMARK(pdfExport)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
