// Export: file dialog, text, atomic write, and the result in a message.
#include "document/exchange/ExportCommand.h"

#include "document/exchange/MspdiExport.h"
#include "document/file/AtomicWrite.h"
#include "engine/Diagnostics.h"

#include <filesystem>

namespace tarnel {

// Writes the project to a file the user picks, as a spreadsheet or as Microsoft Project XML. Both
// commands ask for a path, stream the text through writeFileAtomically and report the outcome in
// an alert; a cancelled dialog ends them silently.
void exportXls(ProjectDocument& document, DocumentUi& ui, const ExportTexts& texts)
{
    diag("Export xls clicked");
    const FileChoice chosen = ui.chooseFileToSave(prompt("导出当前项目数据为Excel格式"),
                                            suggestedExportName(document.fileName), "xls");
    if (!chosen.accepted || !chosen.path)
        return;
    // The writer hands its text over piece by piece through `write`. The callback itself reports
    // success in every case, so an error shown below comes from writing the file.
    const auto written = writeFileAtomically(*chosen.path, [&](const auto& write) -> std::expected<void, Error> {
        writeSpreadsheet(document.project.rows, texts, write);
        return {};
    });
    if (written)
        ui.alert(prompt("导出成功！"));
    else
        ui.alert(prompt(""), written.error().message);
}

void exportMspdi(ProjectDocument& document, DocumentUi& ui)
{
    diag("Export MSPDI");
    const FileChoice chosen = ui.chooseFileToSave(prompt("导出为 Microsoft Project XML"),
                                                  suggestedExportName(document.fileName, "xml"), "xml");
    if (!chosen.accepted || !chosen.path)
        return;
    // The plan's name inside the file is the file name without folder and last extension:
    // "a/plan.xml" gives "plan".
    const std::string name = std::filesystem::path(document.fileName).stem().string();
    const auto written = writeFileAtomically(*chosen.path, [&](const auto& write) -> std::expected<void, Error> {
        writeMspdi(document.project, name, write);
        return {};
    });
    if (written)
        ui.alert(prompt("导出成功！"));
    else
        ui.alert(prompt(""), written.error().message);
}

} // namespace tarnel
