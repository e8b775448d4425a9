// Title and save status of the open project.
#include "document/ProjectDocument.h"

namespace tarnel {

void refreshTitle(const ProjectDocument& document, DocumentUi& ui)
{
    // The status shows whenever there is something to save, and only then: an untitled project
    // nobody has edited has nothing to lose.
    ui.setTitle(document.fileName, document.unsavedChanges ? document.fileStatus : std::string());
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
