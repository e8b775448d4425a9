// Atomic writes through a temporary file, and the in-place fallback, on POSIX.
#include "document/file/AtomicWrite.h"

#include "document/file/FileDescriptor.h"
#include "document/file/FileErrors.h"
#include "document/file/TemporaryFile.h"
#include "document/text/MessageText.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace tarnel {

namespace {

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
    const FileDescriptor fd{::open(folder.empty() ? "." : folder.c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// A folder where no new file can be made leaves only the file itself: the whole content is made
// first, so that nothing fails after the file is emptied but the disk itself.
std::expected<void, Error> writeInPlace(const std::filesystem::path& target,
                                        const std::filesystem::path& path, const ContentSource& source)
{
    std::string content;
    if (auto made = source([&content](std::string_view piece) { content += piece; }); !made)
        return made;
    FileDescriptor fd{::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    if (fd.get() < 0)
        return std::unexpected(writeError(path, errno));
    int failure = writeAll(fd.get(), content);
    if (failure == 0 && ::fsync(fd.get()) != 0 && errno != EINVAL)
        failure = errno;
    if (const int closed = fd.close(); failure == 0)
        failure = closed;
    if (failure != 0)
        return std::unexpected(writeError(path, failure));
    return {};
}

} // namespace

std::expected<void, Error> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes)
{
    return writeFileAtomically(path, [bytes](const auto& write) -> std::expected<void, Error> {
        write(bytes);
        return {};
    });
}

std::expected<void, Error> writeFileAtomically(const std::filesystem::path& path,
                                               const ContentSource& source)
{
    std::error_code ignored;
    std::filesystem::path target = std::filesystem::canonical(path, ignored);
    if (target.empty())
        target = path;   // a new file
    const std::filesystem::path folder = target.parent_path();

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // The rename would replace a read-only file as if it were not protected; the write bits count
    // too, for a user whom the system lets write anything.
    const bool writable = exists && (old.st_mode & 0222) != 0 && ::access(target.c_str(), W_OK) == 0;
    if (exists && !writable)
        return std::unexpected(Error{Error::Code::CannotWrite,
                                     translated("无法写入“{0}”：文件是只读的", {path.string()})});

    TemporaryFile temporary{folder};
    if (temporary.fd() < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return writeInPlace(target, path, source);
        return std::unexpected(Error{Error::Code::CannotWrite,
                                     translated("无法在文件夹“{0}”中创建文件：{1}",
                                                {folder.string(), fileErrorText(error)})});
    }
    if (exists) {
        ::fchmod(temporary.fd(), old.st_mode & 07777);
        // Kept only where the system lets this user give the file away; otherwise it is theirs.
        [[maybe_unused]] const int owned = ::fchown(temporary.fd(), old.st_uid, old.st_gid);
    }

    // Pieces are gathered into large writes; after a failure the rest is not written. Each write
    // is sent on to the disk at once, so that a large file is mostly there when it is synced.
    int failure = 0;
    std::string pending;
    off_t offset = 0;
    const auto flush = [&] {
        if (failure == 0)
            failure = writeAll(temporary.fd(), pending);
        if (failure == 0)
            ::sync_file_range(temporary.fd(), offset, off_t(pending.size()), SYNC_FILE_RANGE_WRITE);
        offset += off_t(pending.size());
        pending.clear();
    };
    const auto made = source([&](std::string_view piece) {
        pending += piece;
        if (pending.size() >= (1u << 20))
            flush();
    });
    if (!made)
        return made;
    flush();
    // EINVAL: the file system cannot sync; the data still reaches it through close and rename.
    if (failure == 0 && ::fsync(temporary.fd()) != 0 && errno != EINVAL)
        failure = errno;
    if (failure == 0)
        failure = temporary.moveTo(target);
    if (failure != 0)
        return std::unexpected(writeError(path, failure));
    syncFolder(folder);
    return {};
}

} // namespace tarnel
