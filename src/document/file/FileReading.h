// Reading whole files, or a piece at a time.
#pragma once

#include "document/Error.h"
#include "document/file/FileStamp.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace tarnel {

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
    // The version being read: a change of the file once it is open is another version.
    [[nodiscard]] std::optional<FileStamp> stamp() const { return fileStampOf(m_fd); }

private:
    FileReader(int fd, std::filesystem::path path, std::size_t size);
    int m_fd;
    std::filesystem::path m_path;
    std::size_t m_sizeWhenOpened;
};

} // namespace tarnel
