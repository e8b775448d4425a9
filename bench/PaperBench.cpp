// The plan on paper: every task of a generated plan, all expanded, fitted to one page across of A4
// landscape and written as a PDF, with the file's size and the number of pages.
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

void pdfExport(benchmark::State& state)
{
    Project project = generateProject(std::size_t(state.range(0)), 20240108);
    recalculate(project);
    const PaperContent content{.project = project,
                               .rows = everyRow(project),
                               .planName = QStringLiteral("plan"),
                               .today = *project.projStartDate};
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    const QString path = QDir::temp().filePath("tarnel-paper-bench.pdf");
    for (auto _ : state)
        if (!writePlanPdf(path, content, layout, QApplication::font()))
            state.SkipWithError("the PDF could not be written");
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["pages"] = double(PaperPages(content, paperPageSize(layout), QApplication::font()).count());
    QFile::remove(path);
}

} // namespace

BENCHMARK(pdfExport)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
