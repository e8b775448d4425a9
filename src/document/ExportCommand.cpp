// Export: file dialog, text, atomic write, and the result in a message.
#include "document/ExportCommand.h"

#include "document/AtomicWrite.h"
#include "engine/Diagnostics.h"

namespace tarnel {

// Hands the project's rows, as they stand in memory, to the spreadsheet writer, whose output goes
// through a callback into the chosen file; a cancelled dialog ends the command without a message.
void exportXls(ProjectDocument& document, DocumentUi& ui, const ExportTexts& texts)
{
    diag("Export xls clicked");
    const FileChoice chosen = ui.chooseFileToSave(prompt("导出当前项目数据为Excel格式"),
                                            suggestedExportName(document.fileName), "xls");
    // The dialog can be accepted with no location, so both are checked before the path is
    // dereferenced.
    if (!chosen.accepted || !chosen.path)
        return;
    const auto written = writeFileAtomically(*chosen.path, [&](const auto& write) -> std::expected<void, Error> {
        writeSpreadsheet(document.project.rows, texts, write);
        // Success here means only that the text was produced: writeFileAtomically keeps a disk
        // error itself, skips writing later pieces and returns the error in `written`.
        return {};
    });
    if (written)
        ui.alert(prompt("导出成功！"));
    else
        ui.alert(prompt(""), written.error().message);
}

} // namespace tarnel
