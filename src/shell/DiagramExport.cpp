// PNG, PDF and print of the diagram.
#include "shell/DiagramExport.h"

#include "diagram/DiagramPane.h"
#include "document/Clock.h"
#include "document/ProjectDocument.h"
#include "document/SpreadsheetExport.h"
#include "shell/DeferredRecalculation.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tarnel {

// Turns the diagram into a picture, a PDF or printed pages. Both file exports share one path that
// differs only in title, extension and writer function, while printing paints through a preview
// dialog. Either way the pending recalculation is flushed before the lists are taken from the
// diagram, with today's date from the clock.
DiagramExport::DiagramExport(const ProjectDocument& document, DocumentUi& ui, DiagramPane& diagram,
                             DeferredRecalculation& schedule, const Clock& clock, QWidget& window)
    : m_document(document)
    , m_ui(ui)
    , m_diagram(diagram)
    , m_schedule(schedule)
    , m_clock(clock)
    , m_window(window)
{
}

void DiagramExport::exportImage()
{
    exportTo(prompt("导出图片"), "png", &writeDiagramPng);
}

void DiagramExport::exportPdf()
{
    exportTo(prompt("导出 PDF"), "pdf", &writeDiagramPdf);
}

void DiagramExport::exportTo(PromptText title, std::string_view extension, DiagramWriter write)
{
    const FileChoice chosen = m_ui.chooseFileToSave(title, suggestedExportName(m_document.fileName, extension),
                                              extension);
    // Cancelling ends here, before anything is recalculated or written.
    if (!chosen.accepted || !chosen.path)
        return;
    // Must precede paperLists, or a change still waiting on the timer would be absent from the
    // file.
    m_schedule.flush();
    const auto written = write(QString::fromStdString(*chosen.path),
                               m_diagram.paperLists(m_clock.now().day), m_window.font());
    if (written)
        m_ui.alert(prompt("导出成功！"), {});
    else
        m_ui.alert(prompt(""), written.error().toStdString());
}

void DiagramExport::print()
{
    m_schedule.flush();
    const DiagramLists lists = m_diagram.paperLists(m_clock.now().day);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, &m_window);
    // Qt emits this again when the page setup changes and when the user prints, so the lists are
    // taken once and every pass paints the same state. Capturing locals by reference holds because
    // exec() blocks until the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { paintDiagramPages(*target, lists, m_window.font()); });
    preview.exec();
}

} // namespace tarnel
