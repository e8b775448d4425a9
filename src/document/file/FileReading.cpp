// Whole-file and piecewise reads of regular files on POSIX.
#include "document/file/FileReading.h"

#include "document/file/FileDescriptor.h"
#include "document/file/FileErrors.h"
#include "document/text/MessageText.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace tarnel {

namespace {

// Far beyond any project; stops a mistaken pick of a huge file from exhausting memory.
constexpr off_t maxFileSize = off_t{1} << 30;

std::string tooLarge() { return translated("文件超过 1 GiB，不是项目文件"); }

} // namespace

FileReader::FileReader(int fd, std::filesystem::path path, std::size_t size)
    : m_fd(fd), m_path(std::move(path)), m_sizeWhenOpened(size)
{
}

FileReader::FileReader(FileReader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)),
      m_sizeWhenOpened(other.m_sizeWhenOpened)
{
}

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::expected<FileReader, Error> FileReader::open(const std::filesystem::path& path)
{
    // Non-blocking, so that opening a pipe by mistake does not wait for a writer.
    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.get() < 0)
        return std::unexpected(readError(path, fileErrorText(errno)));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return std::unexpected(readError(path, fileErrorText(errno)));
    if (S_ISDIR(status.st_mode))
        return std::unexpected(readError(path, fileErrorText(EISDIR)));
    if (!S_ISREG(status.st_mode))
        return std::unexpected(readError(path, translated("不是普通文件")));
    if (status.st_size > maxFileSize)
        return std::unexpected(readError(path, tooLarge()));
    return FileReader(fd.release(), path, std::size_t(status.st_size));
}

std::expected<std::size_t, Error> FileReader::read(std::span<char> buffer)
{
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer.data(), buffer.size());
        if (count >= 0)
            return std::size_t(count);
        if (errno != EINTR)
            return std::unexpected(readError(m_path, fileErrorText(errno)));
    }
}

std::expected<std::string, Error> readWholeFile(const std::filesystem::path& path,
                                               const std::function<bool(double done)>& progress)
{
    // Pieces small enough to tell of progress a few times a second on a slow disk.
    constexpr std::size_t pieceBytes = std::size_t(8) << 20;
    auto file = FileReader::open(path);
    if (!file)
        return std::unexpected(file.error());
    // Read straight into the text, with room for one byte more than the file had, so that its
    // end shows without growing; a file that grows meanwhile is read to its new end.
    const double size = double(std::max<std::size_t>(file->sizeWhenOpened(), 1));
    std::string bytes(file->sizeWhenOpened() + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        const std::size_t room = bytes.size() - used;
        const auto count = file->read({bytes.data() + used, progress ? std::min(room, pieceBytes) : room});
        if (!count)
            return std::unexpected(count.error());
        used += *count;
        if (progress && *count > 0 && !progress(std::min(double(used) / size, 1.0)))
            return std::unexpected(Error{Error::Code::Cancelled, {}});
        if (*count == 0) {
            bytes.resize(used);
            return bytes;
        }
        if (used > std::size_t(maxFileSize))
            return std::unexpected(readError(path, tooLarge()));
        if (used == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, std::size_t(maxFileSize) + 1));
    }
}

} // namespace tarnel
