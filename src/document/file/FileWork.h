// Reading and writing a project file with its progress shown: the window is drawn meanwhile, and
// the project it shows is held still until the work is done.
#pragma once

#include "document/DocumentObserver.h"
#include "document/DocumentUi.h"
#include "document/ProjectDocument.h"
#include "document/file/FileStamp.h"
#include "document/file/StorageObject.h"
#include "engine/PredecessorLists.h"
#include "engine/Project.h"

#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <vector>

namespace tarnel {

// Marks the document as working on a file for as long as it lives, so that the window neither closes
// nor reads the file again meanwhile; work within work keeps the mark.
class WorkingOnFile {
public:
    explicit WorkingOnFile(ProjectDocument& document)
        : m_document(document), m_was(std::exchange(document.workingOnFile, true))
    {
    }
    WorkingOnFile(const WorkingOnFile&) = delete;
    WorkingOnFile& operator=(const WorkingOnFile&) = delete;
    ~WorkingOnFile() { m_document.workingOnFile = m_was; }

private:
    ProjectDocument& m_document;
    bool m_was;
};

// The file at `path`, read with its progress shown; Cancelled when the user stops it. The reading
// fills the progress box up to `share`; short of all of it, the box stays up for what follows.
[[nodiscard]] std::expected<StorageObject, Error>
readShowingProgress(ProjectDocument& document, DocumentUi& ui, const std::string& path, double share = 1);

// The first recalculation of a plan just read, before it becomes the document's plan: the window
// meanwhile shows the plan it had, and the progress box goes on from `from`, so a large plan is
// never a silent wait. The lists it corrected go to `corrected`. False when the user stops it.
[[nodiscard]] bool settleShowingProgress(ProjectDocument& document, DocumentUi& ui, Project& opened,
                                         double from, ReplacedLists& corrected);

// Identities a project is written with in place of its own: those of a copy saved as a new
// project.
struct NewIdentities {
    std::string fileUuid;
    std::vector<std::string> taskUuids;   // one per task, depth-first
};

// A file as it was written: the ContentHash of its bytes and its stamp, taken before the window
// turns its event loop again, in which another program may change the file.
struct WrittenFile {
    std::uint64_t contentHash;
    std::optional<FileStamp> stamp;
};

// The document's project written to `path` a slice of tasks at a time, after any requested
// recalculation, with its progress shown, and with `identities` when given; the document is not
// changed. Cancelled when the user stops it, the file then as it was.
[[nodiscard]] std::expected<WrittenFile, Error>
writeShowingProgress(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer,
                     const std::string& path, const NewIdentities* identities = nullptr);

} // namespace tarnel
