// The diagram on paper: a PNG picture, a PDF file, or printed after a preview.
#pragma once

#include "diagram/DiagramPaper.h"
#include "document/DocumentUi.h"

#include <string_view>

class QWidget;

namespace tarnel {

class Clock;
class DiagramPane;
class DeferredRecalculation;
struct ProjectDocument;

// Each shows the whole diagram with its header, after the recalculation of every change made.
class DiagramExport {
public:
    DiagramExport(const ProjectDocument& document, DocumentUi& ui, DiagramPane& diagram,
                  DeferredRecalculation& schedule, const Clock& clock, QWidget& window);

    void exportImage();
    void exportPdf();
    void print();

private:
    const ProjectDocument& m_document;
    DocumentUi& m_ui;
    DiagramPane& m_diagram;
    DeferredRecalculation& m_schedule;
    const Clock& m_clock;
    QWidget& m_window;

    // Asks where, writes with `write` and tells how it went.
    void exportTo(PromptText title, std::string_view extension, DiagramWriter write);
};

} // namespace tarnel
