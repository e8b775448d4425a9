// Title and save status of the open project, and what lets go of tasks that leave it.
#include "document/ProjectDocument.h"

#include "engine/TaskTree.h"

#include <unordered_set>

namespace tarnel {

MarkedRows forgetTasks(ProjectDocument& document, const Row& removed)
{
    std::unordered_set<const Row*> gone{&removed};
    forEachDepthFirst(removed.children, [&gone](Row& row) { gone.insert(&row); });
    std::erase_if(document.project.currentKeyRows, [&gone](const Row* row) { return gone.contains(row); });
    MarkedRows marked = document.markers.take(gone);
    marked.clearings = document.markerClearings;
    return marked;
}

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
