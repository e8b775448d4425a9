// What tells one version of a file from another: its stamp, and a hash of its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tarnel {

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
// The stamp of the file a descriptor is open on; none when it cannot be told.
std::optional<FileStamp> fileStampOf(int fd);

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

} // namespace tarnel
