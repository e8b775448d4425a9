// Merging another project file into the open project: tasks matched by identity are updated,
// missing tasks are added at their place, and every change is remembered in the merge markers.
#pragma once

#include "document/DocumentObserver.h"
#include "document/DocumentUi.h"
#include "document/ProjectDocument.h"

namespace tarnel {

// The whole command from the menu: the questions, the file dialog, reading and merging.
void mergeOtherTrl(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer);

// Merges an already read and linked task tree into the document (markers emptied first), as one
// user action.
void mergeRows(ProjectDocument& document, DocumentObserver& observer, RowList& readRows);

} // namespace tarnel
