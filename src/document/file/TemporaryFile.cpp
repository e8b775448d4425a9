// Temporary files beside the file they will replace, on POSIX.
#include "document/file/TemporaryFile.h"

#include "document/file/Uuid.h"

#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <system_error>

namespace tarnel {

namespace {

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

int openIn(const std::filesystem::path& folder, std::filesystem::path& name)
{
    if (allowedTemporaryFiles == TemporaryFiles::None) {
        errno = EACCES;
        return -1;
    }
    if (allowedTemporaryFiles == TemporaryFiles::Unnamed) {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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

} // namespace

bool isProcessRunning(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

void setTemporaryFilesForTesting(TemporaryFiles allowed)
{
    allowedTemporaryFiles = allowed;
}

TemporaryFile::TemporaryFile(const std::filesystem::path& folder)
    : m_folder(folder), m_fd(openIn(folder, m_name))
{
}

TemporaryFile::~TemporaryFile()
{
    if (!m_name.empty())
        ::unlink(m_name.c_str());
}

// A link cannot replace a file, so an unnamed file is named first and then renamed over the
// target, with the stopping signals held so that the name never outlives a failure or a stop.
int TemporaryFile::moveTo(const std::filesystem::path& target)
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

} // namespace tarnel
