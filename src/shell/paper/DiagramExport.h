// The plan on paper from the window: a PDF file, a PNG picture, or printed after a preview, each
// laid out as the paper dialog says.
#pragma once

#include "diagram/DiagramPaper.h"
#include "document/DocumentUi.h"
#include "shell/paper/PaperDialog.h"

#include <optional>
#include <string_view>

class QTreeView;
class QWidget;

namespace tarnel {

class Clock;
class DiagramPane;
class DeferredRecalculation;
struct ProjectDocument;

// Each asks for the layout, then draws the plan after the recalculation of every change made.
class DiagramExport {
public:
    DiagramExport(ProjectDocument& document, DocumentUi& ui, DiagramPane& diagram,
                  const QTreeView& table, DeferredRecalculation& schedule, const Clock& clock,
                  QWidget& window);

    void exportImage();
    void exportPdf();
    void print();
    // What the pages of a layout show.
    PaperContent paperContent(const PaperChoice& choice) const;

private:
    ProjectDocument& m_document;
    DocumentUi& m_ui;
    DiagramPane& m_diagram;
    const QTreeView& m_table;
    DeferredRecalculation& m_schedule;
    const Clock& m_clock;
    QWidget& m_window;
    // The last layout chosen, offered again next time.
    PaperChoice m_choice{.pageSize = defaultPageSize()};

    // The paper dialog's answer, kept for next time; none when cancelled.
    std::optional<PaperChoice> askLayout(bool forPicture);
    // Asks where, writes with `write` and tells how it went.
    void exportTo(PromptText title, std::string_view extension, PlanWriter write);
};

} // namespace tarnel
