// Writes that leave the old file whole when they fail, and the temporary files they use.
#include "document/file/AtomicWrite.h"
#include "document/file/TemporaryFile.h"

#include "document/TestSupport.h"
#include "document/file/FileStamp.h"
#include "document/text/MessageText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnel {
namespace {

namespace fs = std::filesystem;

// The names in a folder, so that a test sees a temporary file left behind.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.xls";
    ASSERT_TRUE(writeFileAtomically(target, "first").has_value());
    EXPECT_EQ(test::readText(target), "first");

    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileAtomically(target, "second").has_value());
    EXPECT_EQ(test::readText(target), "second");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"plan.xls"}));
}

TEST(AtomicWrite, WritingThroughALinkReplacesTheFileItPointsTo)
{
    const test::TempFolder folder;
    test::writeText(folder / "real.trl", "old");
    fs::create_symlink("real.trl", folder / "link.trl");
    ASSERT_TRUE(writeFileAtomically(folder / "link.trl", "new").has_value());
    EXPECT_TRUE(fs::is_symlink(folder / "link.trl"));
    EXPECT_EQ(test::readText(folder / "real.trl"), "new");
}

TEST(AtomicWrite, FailedWritesLeaveNoTemporaryFile)
{
    const test::TempFolder folder;
    // The folder does not exist: nothing can be created.
    auto written = writeFileAtomically(folder / "missing" / "plan.xls", "text");
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().code, Error::Code::CannotWrite);
    EXPECT_EQ(written.error().message, "无法在文件夹“" + (folder / "missing").string()
                                           + "”中创建文件：没有这个文件或文件夹");

    // The rename fails: the target is a folder, which stays as it was.
    fs::create_directory(folder / "taken.xls");
    written = writeFileAtomically(folder / "taken.xls", "text");
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().code, Error::Code::CannotWrite);
    EXPECT_TRUE(fs::is_directory(folder / "taken.xls"));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"taken.xls"}));
}

TEST(AtomicWrite, AReadOnlyFileIsRefusedAndKeptAsItWas)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    test::writeText(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    const auto written = writeFileAtomically(target, "new");
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().message, "无法写入“" + target.string() + "”：文件是只读的");
    EXPECT_EQ(test::readText(target), "old");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"plan.trl"});
}

TEST(AtomicWrite, AReplacedFileKeepsItsOwnerWhereTheUserMayGiveItAway)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another user";
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    test::writeText(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(writeFileAtomically(target, "new").has_value());
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
}

// The writer's temporary files as a test asks for them, and back to the normal case after.
class TemporaryFilesAllowed {
public:
    explicit TemporaryFilesAllowed(TemporaryFiles allowed) { setTemporaryFilesForTesting(allowed); }
    TemporaryFilesAllowed(const TemporaryFilesAllowed&) = delete;
    TemporaryFilesAllowed& operator=(const TemporaryFilesAllowed&) = delete;
    ~TemporaryFilesAllowed() { setTemporaryFilesForTesting(TemporaryFiles::Unnamed); }
};

TEST(AtomicWrite, InAFolderWhereNoFileCanBeMadeAWritableFileIsWrittenInPlace)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    test::writeText(target, std::string(5000, 'o'));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    const TemporaryFilesAllowed none(TemporaryFiles::None);

    ASSERT_TRUE(writeFileAtomically(target, "new").has_value());
    EXPECT_EQ(test::readText(target), "new");
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);   // the same file, written over
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A new file there cannot be made: the message names the folder.
    const auto written = writeFileAtomically(folder / "other.trl", "text");
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().message,
              "无法在文件夹“" + folder.path().string() + "”中创建文件：没有权限");
}

// A source that gives up part way, as a cancelled save does, leaves the file as it was and no
// temporary file beside it, whichever way the file would have been written.
TEST(AtomicWrite, ASourceThatGivesUpLeavesTheFileAsItWas)
{
    for (const auto allowed : {TemporaryFiles::Unnamed, TemporaryFiles::NamedOnly, TemporaryFiles::None}) {
        SCOPED_TRACE(int(allowed));
        const test::TempFolder folder;
        const fs::path target = folder / "plan.trl";
        test::writeText(target, "old");
        const TemporaryFilesAllowed temporaries(allowed);
        const auto written = writeFileAtomically(target, [](const auto& write) -> std::expected<void, Error> {
            write(std::string(3 << 20, 'n'));   // beyond one buffer: on its way to disk
            return std::unexpected(Error{Error::Code::Cancelled, {}});
        });
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().code, Error::Code::Cancelled);
        EXPECT_EQ(test::readText(target), "old");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"plan.trl"});
    }
}

// Where the system has no unnamed files, a stopped save leaves its hidden file; the next write
// into the folder removes it, and leaves alone those of processes still running.
TEST(AtomicWrite, TheNextWriteRemovesWhatAKilledSaveLeftBehind)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    test::writeText(target, "old");
    const TemporaryFilesAllowed named(TemporaryFiles::NamedOnly);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)writeFileAtomically(target, [](const auto& write) -> std::expected<void, Error> {
            write(std::string(3 << 20, 'n'));
            ::raise(SIGKILL);
            return {};
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test::readText(target), "old");
    const std::vector<std::string> left = namesIn(folder.path());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rfind(".tarnel-" + std::to_string(child) + "-", 0), 0u) << left[0];

    const std::string running = ".tarnel-" + std::to_string(::getpid()) + "-mine.tmp";
    test::writeText(folder / running, "still being written");
    test::writeText(folder / ".tarnel-notes.tmp", "not one of ours");
    ASSERT_TRUE(writeFileAtomically(target, "new").has_value());
    EXPECT_EQ(test::readText(target), "new");
    std::vector<std::string> kept{".tarnel-notes.tmp", running, "plan.trl"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(folder.path()), kept);
}

// A write that stops part way, as on a full disk: the file-size limit makes write() fail.
TEST(AtomicWrite, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    const std::string old(3000, 'o');
    test::writeText(target, old);

    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    limit.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto written = writeFileAtomically(target, std::string(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);

    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().message, "无法写入“" + target.string() + "”：文件太大");
    EXPECT_EQ(test::readText(target), old);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"plan.trl"}));
}

// Ctrl+C during a long export or save: the process stops part way through the content.
TEST(AtomicWrite, AWriteStoppedByASignalLeavesTheOldFileAndNothingElse)
{
    for (const bool hasOldFile : {true, false}) {
        SCOPED_TRACE(hasOldFile ? "replacing a file" : "a new file");
        const test::TempFolder folder;
        const fs::path target = folder / "plan.xls";
        if (hasOldFile)
            test::writeText(target, "old export");

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGINT, SIG_DFL);
            (void)writeFileAtomically(target, [](const auto& write) -> std::expected<void, Error> {
                write(std::string(3 << 20, 'n'));   // beyond one buffer: on its way to disk
                ::raise(SIGINT);
                write("never written");
                return {};
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGINT);

        if (hasOldFile) {
            EXPECT_EQ(test::readText(target), "old export");
            EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"plan.xls"}));
        } else {
            EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace tarnel
