// The one open project with its file identity, location, display name, save status and merge
// markers, and the two operations that set its save status: mark unsaved and mark saved.
#pragma once

#include "document/DocumentUi.h"
#include "document/TreeGuard.h"
#include "document/editing/MergeMarkers.h"
#include "document/file/FileStamp.h"
#include "engine/Project.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarnel {

inline constexpr std::string_view untitledFileName = "未命名.trl";
inline constexpr std::string_view unsavedStatus = "（未保存）";
// The days the diagram shows before the project start and after its end when a plan is new.
inline constexpr int defaultPrevDays = 7;

struct ProjectDocument {
    Project project;
    std::optional<std::string> savedFilePath;   // the file last opened from or saved to
    // That file as it was when opened or saved, and as it was when another program's change was
    // last told to the user: a change is told once.
    std::optional<FileStamp> savedFileStamp;
    std::optional<FileStamp> toldFileStamp;
    // The ContentHash of those two versions' bytes, where known: a file written again with the same
    // bytes, or only touched, is still the same version.
    std::optional<std::uint64_t> savedFileHash;
    std::optional<std::uint64_t> toldFileHash;
    std::string fileName{untitledFileName};
    std::string fileStatus{unsavedStatus};
    std::string fileUuid;
    // True after an edit that has not been saved, opened over or discarded. Written only through
    // markUnsaved and markSaved, by the undo history (DocumentObserver), which the mark follows.
    bool unsavedChanges = false;
    MergeMarkers markers;
    // Counts the saves, each of which clears the markers. Markers the history keeps from before a
    // save are not put back by an undo or redo: the save cleared them.
    int markerClearings = 0;
    // Held around each change of the tree and around rebuilding the table from it.
    TreeGuard lock;
    // A file is being read or written with its progress shown: the window is drawn meanwhile, and
    // neither closes nor takes up a change of the file on disk.
    bool workingOnFile = false;
};

// Lets go of what points at the tasks of `removed`'s subtree, which just left the tree: the key
// route and the merge markers. Returns the markers' entries, to put back if the tasks come back.
MarkedRows forgetTasks(ProjectDocument& document, const Row& removed);

void refreshTitle(const ProjectDocument& document, DocumentUi& ui);
void markUnsaved(ProjectDocument& document, DocumentUi& ui);
void markSaved(ProjectDocument& document, DocumentUi& ui);

} // namespace tarnel
