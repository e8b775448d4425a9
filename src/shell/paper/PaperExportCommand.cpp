// The paper exports of the command line.
#include "shell/paper/PaperExportCommand.h"

#include "diagram/DiagramPaper.h"
#include "document/commandline/CommandLine.h"
#include "shell/paper/PaperDialog.h"

#include <QGuiApplication>

namespace tarnel {

namespace {

// Runs one export from the command line: the project is opened and recalculated, the request
// becomes a page layout and a content description, and the PDF or PNG writer gets both. Either
// failure ends the run with a line on err and status 1.
QPageSize pageSize(const PaperRequest& request)
{
    if (!request.paper)
        return localePageSize();
    switch (*request.paper) {
    case PaperSize::A4:
        return QPageSize(QPageSize::A4);
    case PaperSize::A3:
        return QPageSize(QPageSize::A3);
    case PaperSize::Letter:
        return QPageSize(QPageSize::Letter);
    }
    // Reached only by a value outside the three enumerators, which is treated like a request
    // without a paper.
    return localePageSize();
}

} // namespace

int runPaperExport(const PaperRequest& request, const Clock& clock, std::ostream& err)
{
    const auto project = openAndRecalculate(request.projectPath, clock);
    if (!project) {
        err << "打开文件失败：" << project.error().message << '\n';
        return 1;
    }
    // Only the page layout is taken from this choice; the rows and the pages across reach the
    // writer through the content below.
    const PaperChoice choice{.pageSize = pageSize(request),
                             .orientation = request.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                             .pagesWide = request.pagesWide};
    const PaperContent content{.project = *project,
                               .rows = everyRow(*project),
                               .planName = planName(request.projectPath),
                               .today = clock.now().day,
                               .pagesWide = request.pagesWide};
    const PlanWriter write = request.pdf ? &writePlanPdf : &writePlanPng;
    const auto written = write(QString::fromStdString(request.outPath), content, choice.pageLayout(),
                               QGuiApplication::font(), {});
    if (!written) {
        err << "导出失败：" << written.error().toStdString() << '\n';
        return 1;
    }
    return 0;
}

} // namespace tarnel
