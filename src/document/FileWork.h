// Reading and writing a project file with its progress shown: the window is drawn meanwhile, and
// the project it shows is held still until the work is done.
#pragma once

#include "document/DocumentObserver.h"
#include "document/DocumentUi.h"
#include "document/ProjectDocument.h"
#include "document/StorageObject.h"

#include <expected>
#include <string>

namespace tarnel {

// The file at `path`, read with its progress shown; Cancelled when the user stops it.
[[nodiscard]] std::expected<StorageObject, Error>
readShowingProgress(ProjectDocument& document, DocumentUi& ui, const std::string& path);

// The document's project written to `path` a slice of tasks at a time, after any requested
// recalculation, with its progress shown; Cancelled when the user stops it, the file then as it
// was.
[[nodiscard]] std::expected<void, Error> writeShowingProgress(ProjectDocument& document,
                                                             DocumentUi& ui,
                                                             DocumentObserver& observer,
                                                             const std::string& path);

} // namespace tarnel
