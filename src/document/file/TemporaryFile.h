// The file a new content is written to until it is complete, and what a stopped process left.
#pragma once

#include "document/file/FileDescriptor.h"

#include <filesystem>
#include <sys/types.h>

namespace tarnel {

// Whether a process runs with this id; one of another user counts. What a process that no longer
// runs left (a hidden file, a lock) is free to take.
bool isProcessRunning(pid_t pid);

// The new content's file until it is complete. It has no name where the file system allows
// (O_TMPFILE), so a process stopped part way, by a signal or a crash, leaves nothing behind: the
// system frees the file with its last descriptor. Elsewhere it has a hidden name beside the target,
// and a later write into the folder removes the hidden files that stopped processes left.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& folder);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Negative when no file could be made, with errno set.
    int fd() const { return m_fd.get(); }

    // Closes the complete file and puts it in the target's place: 0 or an errno value.
    int moveTo(const std::filesystem::path& target);

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_name;   // empty while the file has no name
    FileDescriptor m_fd;
};

// What the writer's temporary files may be, for tests of the fallbacks that file systems and
// folders force: unnamed where the system allows (the normal case), named only, or none at all.
enum class TemporaryFiles { Unnamed, NamedOnly, None };
void setTemporaryFilesForTesting(TemporaryFiles allowed);

} // namespace tarnel
