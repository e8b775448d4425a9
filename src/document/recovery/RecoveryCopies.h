// Recovery copies of plans with unsaved changes: what a crash or a killed session would lose,
// kept in one folder apart from the user's files.
#pragma once

#include "document/Error.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tarnel {

// One copy per plan, named after the plan: its file's path, or its file identity while it has
// none. Beside the copy, the path it belongs to, and a lock naming the process that keeps it; a
// lock whose process no longer runs is free.
class RecoveryCopies {
public:
    explicit RecoveryCopies(std::filesystem::path folder);

    // The name of a plan's copy.
    static std::string keyOf(const std::optional<std::string>& path, std::string_view fileUuid);

    // Takes the plan's copy for this process; false while another running process keeps it.
    bool claim(const std::string& key) const;
    // Writes the copy atomically: the plan's file text and the path it belongs to.
    [[nodiscard]] std::expected<void, Error> write(const std::string& key, std::string_view text,
                                                   const std::optional<std::string>& path) const;
    // Removes the copy with its lock.
    void remove(const std::string& key) const;

    struct Copy {
        std::string key;
        std::optional<std::string> path;   // none for a plan that was never saved
        std::chrono::system_clock::time_point written;
    };
    // The copies no running process keeps (this one included), the newest first.
    std::vector<Copy> unclaimed() const;
    // The copy of the plan at `path`, when no running process keeps it.
    std::optional<Copy> unclaimedFor(const std::optional<std::string>& path,
                                     std::string_view fileUuid) const;
    [[nodiscard]] std::expected<std::string, Error> read(const std::string& key) const;
    // Moves a copy that cannot be used out of the way, under a name that keeps it; returns where.
    std::filesystem::path setAside(const std::string& key) const;

private:
    std::filesystem::path m_folder;

    std::filesystem::path copyFile(const std::string& key) const;
    std::filesystem::path pathFile(const std::string& key) const;
    std::filesystem::path lockFile(const std::string& key) const;
    // The running process that keeps the copy, this one included.
    std::optional<pid_t> keeper(const std::string& key) const;
    std::optional<Copy> copyOf(const std::string& key) const;
};

} // namespace tarnel
