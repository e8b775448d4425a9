// Title and save status of the open project.
#include "document/ProjectDocument.h"

namespace tarnel {

void refreshTitle(const ProjectDocument& document, DocumentUi& ui)
{
    ui.setTitle(document.fileName, document.fileStatus);
}

void markUnsaved(ProjectDocument& document, DocumentUi& ui)
{
    document.unsavedChanges = true;
    document.fileStatus = unsavedStatus;
    refreshTitle(document, ui);
}

void markSaved(ProjectDocument& document, DocumentUi& ui)
{
    document.unsavedChanges = false;
    document.fileStatus.clear();
    refreshTitle(document, ui);
}

} // namespace tarnel
