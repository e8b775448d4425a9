// PNG, PDF and print of the plan.
#include "shell/paper/DiagramExport.h"

#include "diagram/DiagramPane.h"
#include "document/Clock.h"
#include "document/ProjectDocument.h"
#include "document/exchange/SpreadsheetExport.h"
#include "document/file/FileWork.h"
#include "shell/plan/DeferredRecalculation.h"
#include "table/TaskColumns.h"

#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTreeView>

#include <algorithm>

namespace tarnel {

namespace {

// The table's shown columns that paper does not show already, with their cells as the table
// draws them.
std::vector<PaperColumn> otherShownColumns(const QTreeView& table)
{
    using enum ColumnCode;
    std::vector<PaperColumn> columns;
    // Walks the columns by their index in the table, so the extra paper columns come in that
    // order.
    for (int index = 0; index < columnCount; ++index) {
        const ColumnCode code = columnCodeAt(index);
        if (table.isColumnHidden(index) || code == No || code == Task || code == Days || code == Resource)
            continue;
        // The heading is looked up in the table model's translation context. The lambda copies
        // code because it is called for each row after this loop has ended.
        columns.push_back({QCoreApplication::translate("tarnel::TaskTableModel", taskColumn(code).identifier),
                           70, false, [code](const Row& row) { return shownCellText(row, code); }});
    }
    return columns;
}

} // namespace

// Holds references only, so everything passed in must outlive this object.
DiagramExport::DiagramExport(ProjectDocument& document, DocumentUi& ui, DiagramPane& diagram,
                             const QTreeView& table, DeferredRecalculation& schedule, const Clock& clock,
                             QWidget& window)
    : m_document(document)
    , m_ui(ui)
    , m_diagram(diagram)
    , m_table(table)
    , m_schedule(schedule)
    , m_clock(clock)
    , m_window(window)
{
}

void DiagramExport::exportImage()
{
    exportTo(prompt("导出图片"), "png", &writePlanPng);
}

void DiagramExport::exportPdf()
{
    exportTo(prompt("导出 PDF"), "pdf", &writePlanPdf);
}

std::optional<PaperChoice> DiagramExport::askLayout(bool forPicture)
{
    // Starts from the last accepted layout; cancelling returns before m_choice is touched, so the
    // earlier choice stays for next time.
    PaperDialog dialog(m_choice, forPicture, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    m_choice = dialog.choice();
    return m_choice;
}

void DiagramExport::exportTo(PromptText title, std::string_view extension, PlanWriter write)
{
    // The extension also picks the dialog's form: "png" asks for a picture layout, while "pdf"
    // asks as print() does.
    const auto choice = askLayout(extension == "png");
    if (!choice)
        return;
    const FileChoice chosen = m_ui.chooseFileToSave(title, suggestedExportName(m_document.fileName, extension),
                                                    extension);
    // Cancelling, or accepting without a path, ends here before anything is recalculated or
    // written.
    if (!chosen.accepted || !chosen.path)
        return;
    // Runs a recalculation still waiting, so that the pages show the latest changes; it has to
    // come before paperContent() reads the plan.
    m_schedule.flush();
    // Pages are drawn with the window drawn between them: the window keeps its plan till the end.
    const WorkingOnFile working(m_document);
    // Progress is held below 1 while the writer runs: 0.5 is shown as 0.5, but 1.0 as 0.99. The
    // result of showProgress goes back to the writer.
    const auto written = write(QString::fromStdString(*chosen.path), paperContent(*choice),
                               choice->pageLayout(), m_window.font(), [this](double done) {
                                   return m_ui.showProgress(prompt("正在导出…"), std::min(done, 0.99));
                               });
    // The full value is sent only once the writer has returned, whether or not it succeeded.
    m_ui.showProgress(prompt("正在导出…"), 1);
    // A failure with an empty error text ends without a message.
    if (written)
        m_ui.alert(prompt("导出成功！"), {});
    else if (!written.error().isEmpty())
        m_ui.alert(prompt(""), written.error().toStdString());
}

void DiagramExport::print()
{
    const auto choice = askLayout(false);
    if (!choice)
        return;
    m_schedule.flush();
    // Built once and used for every repaint of the preview. The paint handler captures it by
    // reference, which holds because exec() returns before this function's locals go.
    const PaperContent content = paperContent(*choice);
    QPrinter printer(QPrinter::HighResolution);
    // Set before the preview is made on this printer, so it opens with the chosen paper and
    // orientation.
    printer.setPageLayout(choice->pageLayout());
    QPrintPreviewDialog preview(&printer, &m_window);
    // Laid out again for the page the preview holds: its paper and orientation may change.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { paintPlanPages(*target, content, m_window.font()); });
    preview.exec();
}

PaperContent DiagramExport::paperContent(const PaperChoice& choice) const
{
    // A project still under the untitled file name gets that name in the user's language; any
    // other keeps its file name, and both pass through planName().
    const QString name = planName(m_document.fileName == untitledFileName
                                      ? QCoreApplication::translate("tarnel::MainWindow", "未命名.trl").toStdString()
                                      : m_document.fileName);
    // Width is given in one of two ways. With pagesWide set to 2, the content carries 2 pages and
    // no day width; with it unset, it carries 1 and the day width the diagram has on screen now.
    return {.project = m_document.project,
            .rows = choice.allRows ? everyRow(m_document.project) : m_diagram.shownRows(),
            .extraColumns = choice.otherColumns ? otherShownColumns(m_table) : std::vector<PaperColumn>{},
            .planName = name,
            .today = m_clock.now().day,
            .options = m_diagram.options(),
            .pagesWide = choice.pagesWide.value_or(1),
            .dayWidth = choice.pagesWide ? std::nullopt
                                         : std::optional<double>(m_diagram.lists().timeline.dayWidth())};
}

} // namespace tarnel
