// The export command: the whole task table as an XML spreadsheet file chosen by the user.
#pragma once

#include "document/DocumentUi.h"
#include "document/ProjectDocument.h"
#include "document/SpreadsheetExport.h"

namespace tarnel {

// Exports the values of the last recalculation; never marks the document.
void exportXls(ProjectDocument& document, DocumentUi& ui, const ExportTexts& texts = {});

} // namespace tarnel
