// Whole-file reads and atomic writes on POSIX.
#include "document/FileIo.h"

#include "document/Uuid.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tarnel {

namespace {

// Far beyond any project; stops a mistaken pick of a huge file from exhausting memory.
constexpr off_t maxFileSize = off_t{1} << 30;

std::string quoted(const std::filesystem::path& path) { return "“" + path.string() + "”"; }

std::string describe(int error) { return std::generic_category().message(error); }

Error readError(const std::filesystem::path& path, const std::string& what)
{
    return {Error::Code::CannotRead, "无法读取" + quoted(path) + "：" + what};
}

Error writeError(const std::filesystem::path& path, int error)
{
    return {Error::Code::CannotWrite, "无法写入" + quoted(path) + "：" + describe(error)};
}

// Closes a file descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now, so that the caller sees the error; 0 or an errno value.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        // On Linux the descriptor is gone even when close is interrupted.
        return result == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int m_fd;
};

// 0 or an errno value.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

// Makes the rename itself durable. Best effort: the new file is already complete in place.
void syncFolder(const std::filesystem::path& folder)
{
    const Descriptor fd{::open(folder.empty() ? "." : folder.c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

} // namespace

std::expected<std::string, Error> readWholeFile(const std::filesystem::path& path)
{
    // Non-blocking, so that opening a pipe by mistake does not wait for a writer.
    Descriptor fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.get() < 0)
        return std::unexpected(readError(path, describe(errno)));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return std::unexpected(readError(path, describe(errno)));
    if (!S_ISREG(status.st_mode))
        return std::unexpected(readError(path, "不是普通文件"));
    if (status.st_size > maxFileSize)
        return std::unexpected(readError(path, "文件超过 1 GiB，不是项目文件"));

    std::string bytes;
    bytes.reserve(std::size_t(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(readError(path, describe(errno)));
        }
        if (count == 0)
            return bytes;
        if (bytes.size() + std::size_t(count) > std::size_t(maxFileSize))
            return std::unexpected(readError(path, "文件超过 1 GiB，不是项目文件"));
        bytes.append(buffer, std::size_t(count));
    }
}

std::expected<void, Error> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes)
{
    return writeFileAtomically(path, [bytes](const auto& write) { write(bytes); });
}

std::expected<void, Error> writeFileAtomically(const std::filesystem::path& path,
                                               const ContentSource& source)
{
    std::error_code ignored;
    std::filesystem::path target = std::filesystem::canonical(path, ignored);
    if (target.empty())
        target = path;   // a new file
    const std::filesystem::path temporary =
        target.parent_path() / (".tarnel-" + generateUuid() + ".tmp");

    Descriptor fd{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (fd.get() < 0)
        return std::unexpected(writeError(path, errno));
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd.get(), old.st_mode & 07777);

    // Pieces are gathered into large writes; after a failure the rest is not written.
    int failure = 0;
    std::string pending;
    const auto flush = [&] {
        if (failure == 0)
            failure = writeAll(fd.get(), pending);
        pending.clear();
    };
    source([&](std::string_view piece) {
        pending += piece;
        if (pending.size() >= (1u << 20))
            flush();
    });
    flush();
    // EINVAL: the file system cannot sync; the data still reaches it through close and rename.
    if (failure == 0 && ::fsync(fd.get()) != 0 && errno != EINVAL)
        failure = errno;
    const int closeFailure = fd.close();
    if (failure == 0)
        failure = closeFailure;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return std::unexpected(writeError(path, failure));
    }
    syncFolder(target.parent_path());
    return {};
}

} // namespace tarnel
