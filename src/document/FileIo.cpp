// Whole-file reads, atomic writes, file stamps and content hashes on POSIX, and the user's words
// for what goes wrong with files.
#include "document/FileIo.h"

#include "document/MessageText.h"
#include "document/Uuid.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tarnel {

namespace {

// Far beyond any project; stops a mistaken pick of a huge file from exhausting memory.
constexpr off_t maxFileSize = off_t{1} << 30;

std::string tooLarge() { return translated("文件超过 1 GiB，不是项目文件"); }

Error readError(const std::filesystem::path& path, const std::string& what)
{
    return {Error::Code::CannotRead, translated("无法读取“{0}”：{1}", {path.string(), what})};
}

Error writeError(const std::filesystem::path& path, int error)
{
    return {Error::Code::CannotWrite,
            translated("无法写入“{0}”：{1}", {path.string(), fileErrorText(error)})};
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
    // Hands the descriptor over, no longer to be closed here.
    int release() { return std::exchange(m_fd, -1); }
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

// Holds back, in this thread, the signals that stop a process from a terminal or by kill; they
// take effect once the object is gone.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t stopping;
        sigemptyset(&stopping);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&stopping, signal);
        pthread_sigmask(SIG_BLOCK, &stopping, &m_old);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }

private:
    sigset_t m_old;
};

TemporaryFiles allowedTemporaryFiles = TemporaryFiles::Unnamed;

// Hidden names carry the writing process's id, so that a later write can tell a stopped process's
// leftover from another process's file still being written.
constexpr std::string_view hiddenPrefix = ".tarnel-";
constexpr std::string_view hiddenSuffix = ".tmp";

std::filesystem::path hiddenNameIn(const std::filesystem::path& folder)
{
    return folder / (std::string(hiddenPrefix) + std::to_string(::getpid()) + "-" + generateUuid()
                     + std::string(hiddenSuffix));
}

// Removes the hidden files that processes no longer running left in the folder.
void removeLeftovers(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(hiddenPrefix) || !name.ends_with(hiddenSuffix))
            continue;
        const std::string_view rest = std::string_view(name).substr(hiddenPrefix.size());
        pid_t pid = 0;
        const auto [end, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (parsed == std::errc() && end != rest.data() && *end == '-' && pid > 0
            && !isProcessRunning(pid))
            ::unlink(entry.path().c_str());
    }
}

// The new content's file until it is complete. It has no name where the file system allows
// (O_TMPFILE), so a process stopped part way, by a signal or a crash, leaves nothing behind: the
// system frees the file with its last descriptor. Elsewhere it has a hidden name beside the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& folder)
        : m_folder(folder), m_fd(openIn(folder, m_name))
    {
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }

    // Negative when no file could be made, with errno set.
    int fd() const { return m_fd.get(); }

    // Closes the complete file and puts it in the target's place: 0 or an errno value. A link
    // cannot replace a file, so an unnamed file is named first and then renamed over the target,
    // with the stopping signals held so that the name never outlives a failure or a stop.
    int moveTo(const std::filesystem::path& target)
    {
        const SignalsHeld held;
        if (m_name.empty()) {
            const std::filesystem::path name = hiddenNameIn(m_folder);
            const std::string self = "/proc/self/fd/" + std::to_string(m_fd.get());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
                return errno;
            m_name = name;
        }
        int failure = m_fd.close();
        if (failure == 0 && ::rename(m_name.c_str(), target.c_str()) != 0)
            failure = errno;
        if (failure != 0)
            ::unlink(m_name.c_str());
        m_name.clear();
        return failure;
    }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_name;   // empty while the file has no name
    Descriptor m_fd;

    static int openIn(const std::filesystem::path& folder, std::filesystem::path& name)
    {
        if (allowedTemporaryFiles == TemporaryFiles::None) {
            errno = EACCES;
            return -1;
        }
        if (allowedTemporaryFiles == TemporaryFiles::Unnamed) {
            const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                                  O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            // EOPNOTSUPP: the file system has no unnamed files; EISDIR: the kernel has none.
            if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
                return fd;
        }
        removeLeftovers(folder);
        const std::filesystem::path hidden = hiddenNameIn(folder);
        const int named = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (named >= 0)
            name = hidden;
        return named;
    }
};

// A folder where no new file can be made leaves only the file itself: the whole content is made
// first, so that nothing fails after the file is emptied but the disk itself.
std::expected<void, Error> writeInPlace(const std::filesystem::path& target,
                                        const std::filesystem::path& path, const ContentSource& source)
{
    std::string content;
    if (auto made = source([&content](std::string_view piece) { content += piece; }); !made)
        return made;
    Descriptor fd{::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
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

// Mixes one 8-byte word into the hash. For a given word each step maps states one to one, and for
// a given state words, so bytes that differ within a single word always give another value; the
// shift lets the high bits, which the multiplication leaves alone, reach the low ones.
std::uint64_t mixWord(std::uint64_t state, std::uint64_t word)
{
    state ^= word;
    state *= 0x9e3779b97f4a7c15;   // odd
    return state ^ (state >> 32);
}

std::uint64_t wordAt(const char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

} // namespace

std::string fileErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return translated("没有这个文件或文件夹");
    case EACCES:
    case EPERM:
        return translated("没有权限");
    case ELOOP:
        return translated("符号链接的层级太多");
    case EISDIR:
        return translated("这是一个文件夹");
    case ENOTDIR:
        return translated("路径中有一项不是文件夹");
    case ENOSPC:
    case EDQUOT:
        return translated("磁盘空间不足");
    case EROFS:
        return translated("文件系统是只读的");
    case EFBIG:
        return translated("文件太大");
    case ENAMETOOLONG:
        return translated("文件名或路径太长");
    default:
        return std::generic_category().message(error);
    }
}

void ContentHash::add(std::string_view bytes)
{
    if (bytes.empty())
        return;
    m_length += bytes.size();
    if (m_tailSize > 0) {
        const std::size_t taken = std::min(bytes.size(), sizeof m_tail - m_tailSize);
        std::memcpy(m_tail + m_tailSize, bytes.data(), taken);
        m_tailSize += taken;
        bytes.remove_prefix(taken);
        if (m_tailSize < sizeof m_tail)
            return;
        m_state = mixWord(m_state, wordAt(m_tail));
        m_tailSize = 0;
    }
    std::uint64_t state = m_state;
    for (; bytes.size() >= sizeof m_tail; bytes.remove_prefix(sizeof m_tail))
        state = mixWord(state, wordAt(bytes.data()));
    m_state = state;
    std::memcpy(m_tail, bytes.data(), bytes.size());
    m_tailSize = bytes.size();
}

std::uint64_t ContentHash::value() const
{
    std::uint64_t state = m_state;
    if (m_tailSize > 0) {
        char last[sizeof m_tail] = {};
        std::memcpy(last, m_tail, m_tailSize);
        state = mixWord(state, wordAt(last));
    }
    // The length tells the bytes from the same bytes with zeros after them.
    return mixWord(state, m_length);
}

std::optional<std::uint64_t> contentHashOf(const std::filesystem::path& path)
{
    auto file = FileReader::open(path);
    if (!file)
        return std::nullopt;
    ContentHash hash;
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const auto count = file->read(buffer);
        if (!count)
            return std::nullopt;
        if (*count == 0)
            return hash.value();
        hash.add({buffer.data(), *count});
    }
}

bool isProcessRunning(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

std::optional<FileStamp> fileStampOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino),
                     std::int64_t(status.st_size),
                     std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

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
    Descriptor fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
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

std::expected<void, Error> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes)
{
    return writeFileAtomically(path, [bytes](const auto& write) -> std::expected<void, Error> {
        write(bytes);
        return {};
    });
}

void setTemporaryFilesForTesting(TemporaryFiles allowed)
{
    allowedTemporaryFiles = allowed;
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
