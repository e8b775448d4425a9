// The project file: its root record, reading it from JSON text and writing a project as that text.
#pragma once

#include "document/Error.h"
#include "document/file/FileStamp.h"
#include "engine/Calendar.h"
#include "engine/Project.h"
#include "engine/Row.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarnel {

// The version every file is written with; reading accepts any text.
inline constexpr std::string_view currentFileTypeVersion = "3.0.0";

// Tasks nest at most this many levels; a deeper file is a read error.
inline constexpr std::size_t maxTaskLevels = 1000;

// The root record as read, before the normalisation that makes it a project: dates are still the
// text of the file, and tasks may lack identities.
struct StorageObject {
    std::optional<std::string> fileUuid;               // absent when the file has none or ""
    std::string fileTypeVersion;
    RowList rows;                                      // parents not linked yet
    std::string projStartDate;
    std::string myStartDate;
    std::optional<std::string> projPlanningEndDate;
    DayMap holidayMap;
    DayMap dayOnMap;
    // The ContentHash of the bytes read, so that a later touch of the file is told from a change.
    std::uint64_t contentHash = 0;
    // The file read, as it was when it was opened; none for bytes not read from a file.
    std::optional<FileStamp> fileStamp;
};

// Reads the bytes of a project file. Nothing of a file with an error is used: the error names the
// byte where the text stops being JSON, the missing key, or the key with the wrong type and the
// task that holds it.
[[nodiscard]] std::expected<StorageObject, Error> readStorageObject(std::string_view bytes);

// The same for the file at `path`; CannotRead when it cannot be read. `progress` is told the share
// read, from 0 to 1, every MB; when it answers false, reading stops with Cancelled.
[[nodiscard]] std::expected<StorageObject, Error>
readProjectFile(const std::filesystem::path& path,
                const std::function<bool(double done)>& progress = {});

// The file text of a project with the given file identity. Absent dates are written as "".
// Fails with NotFinite when a number of a task is infinite or not a number, and with TooDeep when
// tasks nest deeper than maxTaskLevels.
[[nodiscard]] std::expected<std::string, Error> writeStorageObject(const Project& project,
                                                                   std::string_view fileUuid);

// The same text written some tasks at a time, so that a large project can be written between
// other work. The project must stay as it is, untouched, until the text is finished. `taskUuids`,
// when not empty, holds one identity per task in depth-first order, written in place of the tasks'
// own: a copy saved as a new project, whose identities the tasks take only once it is on disk.
class StorageObjectWriter {
public:
    StorageObjectWriter(const Project& project, std::string_view fileUuid,
                        std::span<const std::string> taskUuids = {});
    ~StorageObjectWriter();
    StorageObjectWriter(const StorageObjectWriter&) = delete;
    StorageObjectWriter& operator=(const StorageObjectWriter&) = delete;

    // Writes up to `count` more tasks; true once every task is written, or writing has failed.
    bool writeTasks(std::size_t count);
    // Hands the text written so far to `write` and keeps no copy, so that a large file goes to disk
    // as it is made.
    void handOver(const std::function<void(std::string_view)>& write);
    // The whole text, once writeTasks() has said so; after handOver() only the rest of it.
    [[nodiscard]] std::expected<std::string, Error> finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace tarnel
