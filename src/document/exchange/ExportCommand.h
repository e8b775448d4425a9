// The export commands: the whole task table as an XML spreadsheet, or the plan as Microsoft
// Project XML, in a file chosen by the user.
#pragma once

#include "document/DocumentUi.h"
#include "document/ProjectDocument.h"
#include "document/exchange/SpreadsheetExport.h"

namespace tarnel {

// Exports the values of the last recalculation; never marks the document.
void exportXls(ProjectDocument& document, DocumentUi& ui, const ExportTexts& texts = {});
// The same as a Microsoft Project XML file, named as the plan is.
void exportMspdi(ProjectDocument& document, DocumentUi& ui);

} // namespace tarnel
