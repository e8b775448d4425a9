// The recovery folder: copies, the paths they belong to, and the locks of the processes that keep
// them.
#include "document/recovery/RecoveryCopies.h"

#include "document/file/AtomicWrite.h"
#include "document/file/FileReading.h"
#include "document/file/TemporaryFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnel {

namespace {

// Stores a plan's text in one folder as up to three files that share a hashed key: the text
// itself, the path it came from and a lock holding a process id. A session gets its key from
// keyOf(), takes it with claim(), then calls write() as the plan changes and remove() when the
// copy is no longer needed. A later session finds copies through unclaimed() or unclaimedFor(),
// then loads them with read() or puts them away with setAside(). Only the folder is held in
// memory, so each answer comes from the disk. write() does not look at the lock, so claim() has to
// come first.
constexpr std::string_view copyExtension = ".trl";

// FNV-1a: a short, stable file name for any path.
std::string hashName(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed, and a
        // non-ASCII path would get a different name there.
        hash ^= std::uint8_t(c);
        hash *= 1099511628211ull;
    }
    // Sixteen zero-padded hex digits and the terminating null.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

RecoveryCopies::RecoveryCopies(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

std::string RecoveryCopies::keyOf(const std::optional<std::string>& path, std::string_view fileUuid)
{
    // The prefixes keep a path and an identity with the same text from hashing the same input. A
    // plan's key changes once it gains a path.
    return hashName(path ? "path:" + *path : "file:" + std::string(fileUuid));
}

std::filesystem::path RecoveryCopies::copyFile(const std::string& key) const
{
    return m_folder / (key + std::string(copyExtension));
}

std::filesystem::path RecoveryCopies::pathFile(const std::string& key) const
{
    return m_folder / (key + ".path");
}

std::filesystem::path RecoveryCopies::lockFile(const std::string& key) const
{
    return m_folder / (key + ".lock");
}

std::optional<pid_t> RecoveryCopies::keeper(const std::string& key) const
{
    const auto text = readWholeFile(lockFile(key));
    pid_t pid = 0;
    // A missing lock, text that does not start with a number, and an id that is not running all
    // count as no keeper.
    if (!text || std::from_chars(text->data(), text->data() + text->size(), pid).ec != std::errc()
        || !isProcessRunning(pid))
        return std::nullopt;
    return pid;
}

bool RecoveryCopies::claim(const std::string& key) const
{
    // A lock already ours is not written again: each write waits for the disk.
    if (const auto pid = keeper(key))
        return *pid == ::getpid();
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    // Replaces the lock of a process that has ended, if there is one.
    return writeFileAtomically(lockFile(key), std::to_string(::getpid())).has_value();
}

std::expected<void, Error> RecoveryCopies::write(const std::string& key, std::string_view text,
                                                 const std::optional<std::string>& path) const
{
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    // The path first: a copy is never found without it.
    if (path) {
        if (auto written = writeFileAtomically(pathFile(key), *path); !written)
            return written;
    } else {
        // A path left from an earlier write would otherwise be reported by copyOf() as this
        // plan's.
        std::filesystem::remove(pathFile(key), ignored);
    }
    return writeFileAtomically(copyFile(key), text);
}

void RecoveryCopies::remove(const std::string& key) const
{
    std::error_code ignored;
    // The lock goes last, so the key stays claimed while the other files are removed.
    std::filesystem::remove(copyFile(key), ignored);
    std::filesystem::remove(pathFile(key), ignored);
    std::filesystem::remove(lockFile(key), ignored);
}

std::optional<RecoveryCopies::Copy> RecoveryCopies::copyOf(const std::string& key) const
{
    struct stat status {};
    if (::stat(copyFile(key).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Whole seconds only: copies written within the same second compare as equal when sorted.
    Copy copy{key, std::nullopt, std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec)};
    if (auto path = readWholeFile(pathFile(key)))
        copy.path = std::move(*path);
    return copy;
}

std::vector<RecoveryCopies::Copy> RecoveryCopies::unclaimed() const
{
    std::vector<Copy> found;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        if (entry.path().extension() != copyExtension)
            continue;
        const std::string key = entry.path().stem().string();
        if (keeper(key))
            continue;
        if (auto copy = copyOf(key))
            found.push_back(std::move(*copy));
    }
    std::sort(found.begin(), found.end(), [](const Copy& a, const Copy& b) { return a.written > b.written; });
    return found;
}

std::optional<RecoveryCopies::Copy> RecoveryCopies::unclaimedFor(const std::optional<std::string>& path,
                                                                 std::string_view fileUuid) const
{
    const std::string key = keyOf(path, fileUuid);
    if (keeper(key))
        return std::nullopt;
    return copyOf(key);
}

std::expected<std::string, Error> RecoveryCopies::read(const std::string& key) const
{
    return readWholeFile(copyFile(key));
}

std::filesystem::path RecoveryCopies::setAside(const std::string& key) const
{
    // The new name no longer ends in copyExtension, so unclaimed() passes over it.
    const auto aside = m_folder / (key + ".unreadable-" + std::to_string(::time(nullptr)));
    std::error_code ignored;
    std::filesystem::rename(copyFile(key), aside, ignored);
    std::filesystem::remove(pathFile(key), ignored);
    std::filesystem::remove(lockFile(key), ignored);
    return aside;
}

} // namespace tarnel
