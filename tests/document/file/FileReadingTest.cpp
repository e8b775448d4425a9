// Whole-file reads, file errors in the user's words, and hashes of a file's bytes.
#include "document/file/AtomicWrite.h"
#include "document/file/FileErrors.h"
#include "document/file/FileReading.h"
#include "document/file/FileStamp.h"

#include "document/TestSupport.h"
#include "document/text/MessageText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnel {
namespace {

namespace fs = std::filesystem;

TEST(FileReading, ReadsWholeFilesAndNamesWhatCannotBeRead)
{
    const test::TempFolder folder;
    // The length is given because the text holds a NUL, at which a plain C string would end: a,
    // NUL, b, a space, three bytes for 中 and 0xFF make 8. The byte 0xFF cannot occur in UTF-8, so
    // the read must hand bytes on without checking their encoding.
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

    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. The read has to refuse it as no regular file, or the test would hang.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const auto pipe = readWholeFile(folder / "pipe");
    ASSERT_FALSE(pipe.has_value());
    EXPECT_EQ(pipe.error().message, "无法读取“" + (folder / "pipe").string() + "”：不是普通文件");
}

// Brackets every template, to show which texts went through the translation.
std::string bracketed(const char* text) { return "[" + std::string(text) + "]"; }

TEST(FileReading, TellsTheCommonFileErrorsInItsOwnWordsAndTheRestInTheSystems)
{
    // For the rows with ours set to false the expected text is asked from the system's own
    // category, so the test does not depend on how the C library words it.
    struct Case {
        int error;
        const char* name;
        std::string text;
        bool ours;   // through the translation
    };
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
        // The translator is a global setting. The text is fetched into shown and the translator
        // removed before anything is compared, so the next case again starts with untranslated
        // text.
        setMessageTranslator(bracketed);
        const std::string shown = fileErrorText(c.error);
        setMessageTranslator(nullptr);
        EXPECT_EQ(shown, c.ours ? "[" + c.text + "]" : c.text);
    }
}

// What the system says of real files, in the messages a user reads.
TEST(FileReading, NamesRealFileErrorsInItsOwnWords)
{
    const test::TempFolder folder;
    test::writeText(folder / "plain.trl", "{}");
    fs::create_directory(folder / "sub");
    // The two links name each other by relative targets, and the first one dangles until the
    // second exists. Following either of them never reaches a file.
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    fs::create_directory(folder / "locked");
    // Without the owner's write bit the folder can still be listed and entered, but no file can be
    // created in it.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // File names are commonly limited to 255 bytes, so 300 is too long for a single path
    // component.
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
        // Permission bits do not hold the superuser back, so the case that relies on them is
        // marked false and skipped under that account.
        bool asSuperuser = true;   // the superuser may write anywhere
    };
    // The reads and writes run while this table is being built, before the loop starts. A skipped
    // case has therefore still made its attempt, and only its comparison is left out.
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
        if (!c.asSuperuser && ::geteuid() == 0)
            continue;
        EXPECT_EQ(c.message, c.expected);
    }
    // The refused save must leave the folder in place instead of replacing it with a file.
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

TEST(FileReading, AContentHashDependsOnTheBytesNotOnHowTheyArePieced)
{
    const std::string bytes = "{\"rows\":[1,2,3]} and some more text, 中文";
    ContentHash whole;
    whole.add(bytes);
    // Cut at the given places.
    const std::vector<std::vector<std::size_t>> cuts = {
        {}, {0}, {1}, {7}, {8}, {9}, {1, 2, 3, 4, 5, 6, 7}, {3, 11, 19, 20, 21}, {bytes.size()}};
    // The cuts fall at, before and after multiples of eight, and in runs of single bytes: {3, 11,
    // 19, 20, 21} gives pieces of 3, 8, 8, 1 and 1 bytes and then the rest. {0} adds an empty
    // piece first and {bytes.size()} an empty one last, neither of which may alter the value.
    for (const auto& at : cuts) {
        SCOPED_TRACE(::testing::PrintToString(at));
        ContentHash pieced;
        std::size_t from = 0;
        for (const std::size_t to : at) {
            // The cuts must be in ascending order: the length is unsigned, so a smaller place
            // after a larger one would wrap round and add the rest of the text too early.
            pieced.add(std::string_view(bytes).substr(from, to - from));
            from = to;
        }
        // Whatever follows the last cut is added here; for the empty list that is the whole text
        // in one piece.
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
        // Flipping one bit guarantees a different byte, whatever the byte was.
        changed[k] = char(changed[k] ^ 0x20);
        EXPECT_NE(hashOf(changed), whole.value()) << k;
    }
    // The NUL is built as a string of length 1, since appending the literal "\0" would append
    // nothing.
    EXPECT_NE(hashOf(bytes + std::string(1, '\0')), whole.value());
    // Zero bytes have to count by their number, so eight of them must not hash like no bytes at
    // all.
    EXPECT_NE(hashOf(""), hashOf(std::string(8, '\0')));
    EXPECT_NE(hashOf("ab"), hashOf("ba"));

    const test::TempFolder folder;
    test::writeText(folder / "plan.trl", bytes);
    EXPECT_EQ(contentHashOf(folder / "plan.trl"), whole.value());
    // A file that cannot be read gives no hash rather than the hash of empty content.
    EXPECT_EQ(contentHashOf(folder / "gone.trl"), std::nullopt);
}

} // namespace
} // namespace tarnel
