// New, open, save, save as, save as new, revert and import: moving the project between memory and
// file.
#pragma once

#include "document/Clock.h"
#include "document/DocumentObserver.h"
#include "document/DocumentUi.h"
#include "document/ProjectDocument.h"
#include "document/file/StorageObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnel {

struct NewIdentities;

// The diagram scrolled to the project start: the width of the default 7 days before it.
inline constexpr double projectStartScrollPosition = defaultPrevDays * 22.0;

// The document commands, talking to the user only through `ui` and telling the window of every
// change through `observer`.
class DocumentCommands {
public:
    DocumentCommands(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer, const Clock& clock);

    void newProject();
    void open();
    // Files handed over by the system; only the first is opened.
    void openHandedOverFiles(const std::vector<std::string>& paths);
    void save();
    void saveAs();
    void saveAsNew();
    void revert();
    // The open file changed or went on disk: says so once, and reads it again when the user wants.
    void fileChangedOnDisk();
    // Opens a recovery copy's file text as the plan kept at `path` (none: untitled) with its
    // changes unsaved, so that saving writes them there. On failure, or when the user stops it
    // (Cancelled), nothing changes.
    [[nodiscard]] std::expected<void, Error> recover(std::string_view text,
                                                     const std::optional<std::string>& path);

    // A Microsoft Project XML file chosen by the user becomes a new, untitled plan with unsaved
    // changes; what it could not take as it was is listed after.
    void importMspdi();

    // "yyyy-MM-dd_HHmmssSSS.trl" of the current local time.
    std::string defaultFileName() const;


private:
    ProjectDocument& m_document;
    DocumentUi& m_ui;
    DocumentObserver& m_observer;
    const Clock& m_clock;

    // Replaces the document by the file at `path`; on any failure shows why and changes nothing.
    bool load(const std::optional<std::string>& path);
    // The read file becomes the project, recalculated, with an empty history that starts as `plan`
    // says. The progress box goes on from `progressFrom`. False, with nothing changed, when the
    // user stops it.
    bool replaceProject(StorageObject&& storage, double progressFrom, ReplacedPlan plan);
    enum class WriteResult {
        Written,
        NotWritten,   // cancelled, or the user would not write over another program's version
        Failed,       // told the user why
    };
    // Stores the document in the file at `path`, with `identities` when given (a copy saved as a
    // new project). The document takes the location, and the identities, only once the file is
    // written: otherwise it stays as it was.
    WriteResult write(std::string path, NewIdentities* identities = nullptr);
    // A file dialog; the chosen location, or none when cancelled or given none.
    std::optional<std::string> chooseSaveLocation(PromptText title);
    // The project is kept at `path` (none: untitled), as the file there was when read or written:
    // stamped `stamp`, its bytes with the ContentHash `contentHash` when known.
    void takeLocation(const std::optional<std::string>& path, std::optional<std::uint64_t> contentHash,
                      std::optional<FileStamp> stamp);
    bool m_tellingOfFile = false;
};

// The last path component of a location.
std::string fileNameOf(const std::string& path);

} // namespace tarnel
