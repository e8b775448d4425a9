// Whole-file reads, and writes that leave the old file whole when they fail.
#include "document/AtomicWrite.h"
#include "document/FileErrors.h"
#include "document/FileReading.h"
#include "document/FileStamp.h"
#include "document/TemporaryFile.h"

#include "TestSupport.h"
#include "document/MessageText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <system_error>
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
    // A directory iterator gives entries in no fixed order, so the names are sorted to let tests
    // compare whole lists. Hidden names are included, and those are the ones a leftover temporary
    // file would have.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileIo, ReadsWholeFilesAndNamesWhatCannotBeRead)
{
    const test::TempFolder folder;
    // The length is given because a plain literal would end at the zero byte. It counts a, the
    // zero, b and the space, three UTF-8 bytes for 中, and 0xFF, which is not valid UTF-8: 4 + 3 +
    // 1 = 8.
    const std::string bytes("a\0b 中\xFF", 8);
    test::writeText(folder / "plain", bytes);
    EXPECT_EQ(readWholeFile(folder / "plain").value_or(""), bytes);

    const auto missing = readWholeFile(folder / "missing.trl");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, Error::Code::CannotRead);
    EXPECT_EQ(missing.error().message,
              "无法读取“" + (folder / "missing.trl").string() + "”：没有这个文件或文件夹");

    const auto directory = readWholeFile(folder.path());
    ASSERT_FALSE(directory.has_value());
    EXPECT_EQ(directory.error().message, "无法读取“" + folder.path().string() + "”：这是一个文件夹");

    // Nothing ever opens the other end of this pipe, so an ordinary blocking open for reading
    // would wait forever. The read has to refuse it by its kind rather than try its content.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const auto pipe = readWholeFile(folder / "pipe");
    ASSERT_FALSE(pipe.has_value());
    EXPECT_EQ(pipe.error().message, "无法读取“" + (folder / "pipe").string() + "”：不是普通文件");
}

// Brackets every template, to show which texts went through the translation.
std::string bracketed(const char* text) { return "[" + std::string(text) + "]"; }

TEST(FileIo, TellsTheCommonFileErrorsInItsOwnWordsAndTheRestInTheSystems)
{
    struct Case {
        int error;
        const char* name;
        std::string text;
        bool ours;   // through the translation
    };
    // Both EACCES and EPERM give one text, as do ENOSPC and EDQUOT. For the last two entries the
    // expected text is taken from the C++ library, since its wording belongs to the system.
    const Case cases[] = {
        {ENOENT, "ENOENT", "没有这个文件或文件夹", true},
        {EACCES, "EACCES", "没有权限", true},
        {EPERM, "EPERM", "没有权限", true},
        {ELOOP, "ELOOP", "符号链接的层级太多", true},
        {EISDIR, "EISDIR", "这是一个文件夹", true},
        {ENOTDIR, "ENOTDIR", "路径中有一项不是文件夹", true},
        {ENOSPC, "ENOSPC", "磁盘空间不足", true},
        {EDQUOT, "EDQUOT", "磁盘空间不足", true},
        {EROFS, "EROFS", "文件系统是只读的", true},
        {EFBIG, "EFBIG", "文件太大", true},
        {ENAMETOOLONG, "ENAMETOOLONG", "文件名或路径太长", true},
        {EIO, "EIO", std::generic_category().message(EIO), false},
        {EBUSY, "EBUSY", std::generic_category().message(EBUSY), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileErrorText(c.error), c.text);
        // The translator is a setting shared by the whole process, so it is in place for just one
        // call and is taken out before the check. The next round's first check expects the plain
        // text again.
        setMessageTranslator(bracketed);
        const std::string shown = fileErrorText(c.error);
        setMessageTranslator(nullptr);
        // For ENOSPC this expects "[磁盘空间不足]", while the EIO text must come back without brackets,
        // because the system's own words have no template to translate.
        EXPECT_EQ(shown, c.ours ? "[" + c.text + "]" : c.text);
    }
}

// What the system says of real files, in the messages a user reads.
TEST(FileIo, NamesRealFileErrorsInItsOwnWords)
{
    const test::TempFolder folder;
    test::writeText(folder / "plain.trl", "{}");
    fs::create_directory(folder / "sub");
    // The two links name each other, so following either one never reaches a file and the system
    // gives up with ELOOP. Their targets are relative and are looked up in the links' own folder.
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    fs::create_directory(folder / "locked");
    // Without the owner's write permission names can be looked up in this folder but not added. It
    // stays empty for an ordinary user, so the temporary folder can still be removed at the end.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // 300 bytes is more than the 255 that common file systems allow for one name.
    const std::string longName(300, 'n');

    // The message of a failure; empty for a success.
    const auto messageOf = [](const auto& result) { return result ? std::string() : result.error().message; };
    const auto read = [&](const fs::path& path) { return messageOf(readWholeFile(path)); };
    const auto write = [&](const fs::path& path) { return messageOf(writeFileAtomically(path, "text")); };
    const auto cannotRead = [](const fs::path& path, const std::string& why) {
        return "无法读取“" + path.string() + "”：" + why;
    };
    struct Case {
        const char* name;
        std::string message;
        std::string expected;
        bool asSuperuser = true;   // the superuser may write anywhere
    };
    // The reads and writes run here, while the table is being built, and the loop below only
    // compares their messages. The write into the locked folder therefore happens for the
    // superuser too, where it may succeed.
    const Case cases[] = {
        {"a missing file", read(folder / "gone.trl"),
         cannotRead(folder / "gone.trl", "没有这个文件或文件夹")},
        {"a folder opened as a file", read(folder / "sub"), cannotRead(folder / "sub", "这是一个文件夹")},
        {"a loop of symbolic links", read(folder / "loop1"),
         cannotRead(folder / "loop1", "符号链接的层级太多")},
        {"a file taken for a folder", read(folder / "plain.trl" / "x.trl"),
         cannotRead(folder / "plain.trl" / "x.trl", "路径中有一项不是文件夹")},
        {"a name too long", read(folder / longName), cannotRead(folder / longName, "文件名或路径太长")},
        {"saved over a folder", write(folder / "sub"),
         "无法写入“" + (folder / "sub").string() + "”：这是一个文件夹"},
        {"a new file in a read-only folder", write(folder / "locked" / "new.trl"),
         "无法在文件夹“" + (folder / "locked").string() + "”中创建文件：没有权限", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Permission bits do not stop the superuser, so the expected refusal would not come.
        if (!c.asSuperuser && ::geteuid() == 0)
            continue;
        EXPECT_EQ(c.message, c.expected);
    }
    // The refused write must not have replaced the folder with a file.
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

TEST(FileIo, AContentHashDependsOnTheBytesNotOnHowTheyArePieced)
{
    const std::string bytes = "{\"rows\":[1,2,3]} and some more text, 中文";
    ContentHash whole;
    whole.add(bytes);
    // Cut at the given places.
    const std::vector<std::vector<std::size_t>> cuts = {
        {}, {0}, {1}, {7}, {8}, {9}, {1, 2, 3, 4, 5, 6, 7}, {3, 11, 19, 20, 21}, {bytes.size()}};
    // Each number ends one piece, and whatever remains is added after the loop. {3, 11, 19, 20,
    // 21} gives pieces of 3, 8, 8, 1 and 1 bytes and then the rest, while {0} and {bytes.size()}
    // add an empty piece at the start or at the end, which must change nothing.
    for (const auto& at : cuts) {
        SCOPED_TRACE(::testing::PrintToString(at));
        ContentHash pieced;
        std::size_t from = 0;
        for (const std::size_t to : at) {
            pieced.add(std::string_view(bytes).substr(from, to - from));
            from = to;
        }
        pieced.add(std::string_view(bytes).substr(from));
        EXPECT_EQ(pieced.value(), whole.value());
    }

    // Any one byte changed, or bytes added, gives another value.
    const auto hashOf = [](std::string_view text) {
        ContentHash hash;
        hash.add(text);
        return hash.value();
    };
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        std::string changed = bytes;
        // Flipping one bit makes sure that the byte differs whatever it was: 'r' (0x72) becomes
        // 'R' (0x52).
        changed[k] = char(changed[k] ^ 0x20);
        EXPECT_NE(hashOf(changed), whole.value()) << k;
    }
    // Zero bytes must count as well. A hash that filled up its last block with zeros and left out
    // the length could give the same value for these pairs.
    EXPECT_NE(hashOf(bytes + std::string(1, '\0')), whole.value());
    EXPECT_NE(hashOf(""), hashOf(std::string(8, '\0')));
    EXPECT_NE(hashOf("ab"), hashOf("ba"));

    const test::TempFolder folder;
    test::writeText(folder / "plan.trl", bytes);
    // The hash of a file must equal the hash of the same bytes in memory, or the two could not be
    // compared. A file that cannot be read gives no value rather than the hash of empty content.
    EXPECT_EQ(contentHashOf(folder / "plan.trl"), whole.value());
    EXPECT_EQ(contentHashOf(folder / "gone.trl"), std::nullopt);
}

TEST(FileIo, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.xls";
    ASSERT_TRUE(writeFileAtomically(target, "first").has_value());
    EXPECT_EQ(test::readText(target), "first");

    // This is mode 0640, which differs from both 0600 and the common 0644, so a replacement file
    // that merely kept its creation mode would be noticed below.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileAtomically(target, "second").has_value());
    EXPECT_EQ(test::readText(target), "second");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"plan.xls"}));
}

TEST(FileIo, WritingThroughALinkReplacesTheFileItPointsTo)
{
    const test::TempFolder folder;
    test::writeText(folder / "real.trl", "old");
    fs::create_symlink("real.trl", folder / "link.trl");
    ASSERT_TRUE(writeFileAtomically(folder / "link.trl", "new").has_value());
    // A rename onto the link's own path would turn the link into an ordinary file and leave
    // real.trl with the old text. The writer has to find the link's target first and replace that.
    EXPECT_TRUE(fs::is_symlink(folder / "link.trl"));
    EXPECT_EQ(test::readText(folder / "real.trl"), "new");
}

TEST(FileIo, FailedWritesLeaveNoTemporaryFile)
{
    const test::TempFolder folder;
    // The folder does not exist: nothing can be created.
    auto written = writeFileAtomically(folder / "missing" / "plan.xls", "text");
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().code, Error::Code::CannotWrite);
    // The message names the folder, not plan.xls, because creating a file in it is the step that
    // failed.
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

TEST(FileIo, AReadOnlyFileIsRefusedAndKeptAsItWas)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    test::writeText(target, "old");
    // Renaming over a file needs write permission on its folder only, so a replacement would
    // succeed in spite of these bits. The writer has to look at the file itself, and since this
    // test is not skipped for the superuser, the refusal cannot rest on a failed open.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    const auto written = writeFileAtomically(target, "new");
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().message, "无法写入“" + target.string() + "”：文件是只读的");
    EXPECT_EQ(test::readText(target), "old");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"plan.trl"});
}

TEST(FileIo, AReplacedFileKeepsItsOwnerWhereTheUserMayGiveItAway)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another user";
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    test::writeText(target, "old");
    // Any numbers will do, as chown does not ask whether such accounts exist. They differ from
    // each other so that a mixed-up user and group would show, and a new file made by the
    // superuser would not have them by itself.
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
    // A copy's destructor would put the setting back while the first object is still meant to hold
    // it.
    TemporaryFilesAllowed(const TemporaryFilesAllowed&) = delete;
    TemporaryFilesAllowed& operator=(const TemporaryFilesAllowed&) = delete;
    // This goes back to Unnamed and not to the earlier setting, so these objects must not be
    // nested.
    ~TemporaryFilesAllowed() { setTemporaryFilesForTesting(TemporaryFiles::Unnamed); }
};

TEST(FileIo, InAFolderWhereNoFileCanBeMadeAWritableFileIsWrittenInPlace)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    // The old content is much longer than the new, so writing over it without cutting the file
    // short would leave 4997 old bytes behind "new".
    test::writeText(target, std::string(5000, 'o'));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    struct stat before {};
    // The inode number is kept for the comparison after the write: replacing the file by a rename
    // would give the name another inode.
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
TEST(FileIo, ASourceThatGivesUpLeavesTheFileAsItWas)
{
    // In the None round there is no second file to throw away, so the old text survives only if
    // the target is left untouched until the source has finished.
    for (const auto allowed : {TemporaryFiles::Unnamed, TemporaryFiles::NamedOnly, TemporaryFiles::None}) {
        SCOPED_TRACE(int(allowed));
        const test::TempFolder folder;
        const fs::path target = folder / "plan.trl";
        test::writeText(target, "old");
        const TemporaryFilesAllowed temporaries(allowed);
        // This form of the write takes a callback in place of a text. The callback hands over
        // content in pieces through `write`, and the error it returns stops the save and comes
        // back to the caller with its code unchanged.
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
TEST(FileIo, TheNextWriteRemovesWhatAKilledSaveLeftBehind)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    test::writeText(target, "old");
    const TemporaryFilesAllowed named(TemporaryFiles::NamedOnly);

    // The child inherits the NamedOnly setting and the folder's path. It must end by the signal or
    // by _exit(), since a normal return would run the TempFolder destructor and delete the folder
    // the parent still checks.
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
    // Waiting also releases the child's process id. Until then the dead child still counts as an
    // existing process, and its file could be taken for one in use.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the write had failed before it called the source, the child would have exited normally
    // and the checks below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test::readText(target), "old");
    const std::vector<std::string> left = namesIn(folder.path());
    ASSERT_EQ(left.size(), 2u);
    // The dot sorts before the 'p' of plan.trl, so the hidden file comes first. Its name carries
    // the id of the process that wrote it, which is how a later write can tell whether the owner
    // still runs.
    EXPECT_EQ(left[0].rfind(".tarnel-" + std::to_string(child) + "-", 0), 0u) << left[0];

    // The test's own process id is sure to belong to a running process, so this file must stay.
    const std::string running = ".tarnel-" + std::to_string(::getpid()) + "-mine.tmp";
    test::writeText(folder / running, "still being written");
    // It has the same beginning and ending but no process id, so the prefix alone must not be
    // enough for removal.
    test::writeText(folder / ".tarnel-notes.tmp", "not one of ours");
    ASSERT_TRUE(writeFileAtomically(target, "new").has_value());
    EXPECT_EQ(test::readText(target), "new");
    std::vector<std::string> kept{".tarnel-notes.tmp", running, "plan.trl"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(folder.path()), kept);
}

// A write that stops part way, as on a full disk: the file-size limit makes write() fail.
TEST(FileIo, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    const test::TempFolder folder;
    const fs::path target = folder / "plan.trl";
    const std::string old(3000, 'o');
    test::writeText(target, old);

    // By default this signal ends the process when a write goes past the limit. It is ignored
    // before the limit is set, so that write() returns the error EFBIG instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    limit.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // At most 1000 of the 5000 bytes fit before write() fails. The limit is lifted straight after,
    // ahead of the checks, because it would also apply to other files this process writes, and the
    // signal is restored last so that it cannot strike while the limit still holds.
    const auto written = writeFileAtomically(target, std::string(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);

    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().message, "无法写入“" + target.string() + "”：文件太大");
    EXPECT_EQ(test::readText(target), old);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"plan.trl"}));
}

// Ctrl+C during a long export or save: the process stops part way through the content.
TEST(FileIo, AWriteStoppedByASignalLeavesTheOldFileAndNothingElse)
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
            // A process can inherit an ignored SIGINT, for example when started in the background
            // by a shell. raise() would then return and the write would run to its end.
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
        // The exact signal is checked so that a crash of the child does not pass for the intended
        // stop.
        EXPECT_EQ(WTERMSIG(status), SIGINT);

        if (hasOldFile) {
            EXPECT_EQ(test::readText(target), "old export");
            EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"plan.xls"}));
        } else {
            // A signal's default action runs no destructors, so getting rid of the unfinished
            // content cannot depend on them. Here not even a partial plan.xls may appear.
            EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace tarnel
