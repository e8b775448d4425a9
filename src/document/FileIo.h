// Moving whole files between disk and memory. Writing replaces a file only once the new content
// is complete on disk, so a failed write never costs the user the old file.
#pragma once

#include "document/Error.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tarnel {

// What the user is told of an errno value from a file operation: our own words for the common
// ones (a missing file, a refused permission, a full disk, ...), the system's for the rest.
std::string fileErrorText(int error);

// The whole content of a regular file; CannotRead with fileErrorText's description otherwise.
// With `progress`, it is read in pieces and told how far it has come (0 to 1) after each; false
// from it stops the reading with Error::Code::Cancelled.
[[nodiscard]] std::expected<std::string, Error> readWholeFile(
    const std::filesystem::path& path, const std::function<bool(double done)>& progress = {});

// A regular file open for reading a piece at a time, so that a large one is never held whole.
class FileReader {
public:
    // With the checks and errors of readWholeFile.
    [[nodiscard]] static std::expected<FileReader, Error> open(const std::filesystem::path& path);
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&&) = delete;
    ~FileReader();

    // Fills the start of `buffer`: how many bytes, 0 at the end of the file.
    [[nodiscard]] std::expected<std::size_t, Error> read(std::span<char> buffer);
    [[nodiscard]] std::size_t sizeWhenOpened() const { return m_sizeWhenOpened; }

private:
    FileReader(int fd, std::filesystem::path path, std::size_t size);
    int m_fd;
    std::filesystem::path m_path;
    std::size_t m_sizeWhenOpened;
};

// Writes bytes to a temporary file in the target's folder, flushes it to disk and renames it over
// the target, keeping the target's permissions and, where allowed, its owner; through a symbolic
// link the file it points to is replaced. On failure the temporary file is removed, the target is
// as it was, and the error is CannotWrite with the system's description.
// - A read-only target is refused and left as it is.
// - In a folder where no file can be made, a writable target is written in place, and flushed to
//   disk before success is reported; a new file there fails, naming the folder.
// - A process stopped part way (Ctrl+C, kill) leaves the target as it was. Where the file system
//   has unnamed files, it leaves no temporary file either; elsewhere the next write into the folder
//   removes the hidden file a stopped process left.
[[nodiscard]] std::expected<void, Error> writeFileAtomically(const std::filesystem::path& path,
                                                             std::string_view bytes);

// Whether a process runs with this id; one of another user counts. What a process that no longer
// runs left (a hidden file, a lock) is free to take.
bool isProcessRunning(pid_t pid);

// What tells one version of a file from another: where it is stored, its size and when it was
// last written, to the nanosecond.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
// None when there is no file at the path.
std::optional<FileStamp> fileStampOf(const std::filesystem::path& path);

// A fast hash of a file's bytes, fed a piece at a time: the same bytes give the same value however
// they are cut into pieces. It tells a file that was only touched (written again with the same
// bytes, or its time set) from one that was changed; it is no defence against a deliberate
// collision.
class ContentHash {
public:
    void add(std::string_view bytes);
    [[nodiscard]] std::uint64_t value() const;

private:
    std::uint64_t m_state = 0xcbf29ce484222325;
    std::uint64_t m_length = 0;
    // The bytes after the last whole 8-byte word.
    char m_tail[8] = {};
    std::size_t m_tailSize = 0;
};

// The ContentHash of the file's bytes, read a piece at a time; none when it cannot be read.
std::optional<std::uint64_t> contentHashOf(const std::filesystem::path& path);

// Hands out a file's content piece by piece, in order, to `write`. An error abandons the file:
// the target stays as it was.
using ContentSource =
    std::function<std::expected<void, Error>(const std::function<void(std::string_view)>& write)>;

// The same for content produced piece by piece, so a large file never has to be held whole. The
// source's error, when it gives one, is the result.
[[nodiscard]] std::expected<void, Error> writeFileAtomically(const std::filesystem::path& path,
                                                             const ContentSource& source);

// What the writer's temporary files may be, for tests of the fallbacks that file systems and
// folders force: unnamed where the system allows (the normal case), named only, or none at all.
enum class TemporaryFiles { Unnamed, NamedOnly, None };
void setTemporaryFilesForTesting(TemporaryFiles allowed);

} // namespace tarnel
