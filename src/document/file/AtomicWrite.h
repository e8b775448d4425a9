// Writing whole files so that a failed write never costs the user the old file: the new content
// replaces a file only once it is complete on disk.
#pragma once

#include "document/Error.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <string_view>

namespace tarnel {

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

// Hands out a file's content piece by piece, in order, to `write`. An error abandons the file:
// the target stays as it was.
using ContentSource =
    std::function<std::expected<void, Error>(const std::function<void(std::string_view)>& write)>;

// The same for content produced piece by piece, so a large file never has to be held whole. The
// source's error, when it gives one, is the result.
[[nodiscard]] std::expected<void, Error> writeFileAtomically(const std::filesystem::path& path,
                                                             const ContentSource& source);

} // namespace tarnel
