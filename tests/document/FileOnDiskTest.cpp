// Another program's change of the plan's file: told once, never written over unasked.
#include "document/CommandsFixture.h"

#include "document/file/FileStamp.h"
#include "document/file/StorageObject.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string_view>
#include <utility>
#include <sys/stat.h>

namespace tarnel {
namespace {

using test::CommandsTest;
using test::FakeDocumentUi;
using test::Session;

// Sets a file's modification time `seconds` after the one it has: a touch that no clock decides.
void touchLater(const std::string& path, int seconds)
{
    const auto stamp = fileStampOf(path);
    ASSERT_TRUE(stamp);
    const std::int64_t at = stamp->modifiedNanoseconds + std::int64_t(seconds) * 1'000'000'000;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(at / 1'000'000'000), long(at % 1'000'000'000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A file written again with the bytes it had, or only touched, is no news, whether this plan
// opened or saved it; a change of a byte is, even at the same size.
TEST_F(CommandsTest, AFileTouchedWithoutAChangeIsNoNews)
{
    const std::string text = test::fiveTasks("1");
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const std::string& bytes)> change;
        bool told;
    };
    const Case cases[] = {
        {"touched", [](const auto& path, const auto&) { touchLater(path, 5); }, false},
        {"written again with the same bytes",
         [](const auto& path, const auto& bytes) {
             const std::string aside = path + ".new";
             test::writeText(aside, bytes);
             std::filesystem::rename(aside, path);   // a new file, as an editor saves
             touchLater(path, 5);
         },
         false},
        {"one byte changed at the same size",
         [](const auto& path, const auto& bytes) {
             std::string changed = bytes;
             changed[changed.find("five")] = 'h';
             test::writeText(path, changed);
             touchLater(path, 5);
         },
         true},
        {"a byte added",
         [](const auto& path, const auto& bytes) { test::writeText(path, bytes + " "); },
         true},
    };
    for (const auto& c : cases) {
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (saved ? ", after a save" : ", after opening"));
            Session session(clock);
            auto& [ui, document, commands] = session;
            const std::string path = test::writeFile(folder, "plan.trl", text);
            session.open(path);
            if (saved) {
                document.project.rows[0]->task = "ours";
                markUnsaved(document, ui);
                commands.save();
                ASSERT_FALSE(document.unsavedChanges);
            }
            const std::string bytes = test::readText(path);
            ui.shown.clear();

            c.change(path, bytes);
            commands.fileChangedOnDisk();
            if (c.told) {
                EXPECT_EQ(ui.shown, std::vector<std::string>{"confirm 项目文件已被其他程序修改。要重新读入文件吗？"});
                // Kept; a touch of their version is the same news.
                touchLater(path, 10);
                commands.fileChangedOnDisk();
                EXPECT_EQ(ui.shown.size(), 1u);
            } else {
                EXPECT_TRUE(ui.shown.empty()) << ui.shown.front();
                EXPECT_EQ(document.savedFileStamp, fileStampOf(path));
                // Still the version opened or saved here: a save writes over it without asking.
                const int savedStates = ui.savedStates;
                commands.save();
                EXPECT_TRUE(ui.shown.empty()) << ui.shown.front();
                EXPECT_EQ(ui.savedStates, savedStates + 1);
            }
        }
    }
}

// Another program's version of the open file: told once, read again or kept out, never written
// over without asking.
TEST_F(CommandsTest, AFileChangedOnDiskIsToldOnceAndNotWrittenOverUnasked)
{
    using test::taskJson;
    const std::string path = test::writeFile(folder, "plan.trl", test::fiveTasks("1"));
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(path));
    commands.open();
    ui.shown.clear();
    commands.fileChangedOnDisk();   // nothing changed: nothing to tell
    EXPECT_TRUE(ui.shown.empty());

    // Changed while nothing is unsaved: read again when the user wants.
    test::writeText(path, test::projectJson(taskJson("A", 1, "theirs")));
    ui.confirmAnswers.push_back(true);
    commands.fileChangedOnDisk();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.front(), "confirm 项目文件已被其他程序修改。要重新读入文件吗？");
    EXPECT_EQ(names(), std::vector<std::string>{"theirs"});

    // Changed while ours are unsaved: the user keeps ours; the news is not told again.
    markUnsaved(document, ui);
    test::writeText(path, test::projectJson(taskJson("A", 1, "theirs again")));
    ui.shown.clear();
    ui.confirmAnswers.push_back(false);
    commands.fileChangedOnDisk();
    commands.fileChangedOnDisk();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].starts_with("confirm 项目文件已被其他程序修改，而您的修改尚未保存"));
    EXPECT_EQ(names(), std::vector<std::string>{"theirs"});

    // Saving over their version asks first.
    ui.shown.clear();
    ui.confirmAnswers.push_back(false);
    commands.save();
    EXPECT_EQ(ui.shown, std::vector<std::string>{"confirm 文件已被其他程序修改，您确定要用当前的项目覆盖它吗？"});
    EXPECT_TRUE(test::readText(path).find("theirs again") != std::string::npos);
    EXPECT_TRUE(document.unsavedChanges);
    ui.confirmAnswers.push_back(true);
    commands.save();
    EXPECT_TRUE(test::readText(path).find("theirs again") == std::string::npos);
    EXPECT_FALSE(document.unsavedChanges);
    ui.shown.clear();
    commands.save();   // now the file is ours again
    EXPECT_TRUE(ui.shown.empty());

    // Deleted: told once; the next save writes it again without asking.
    std::filesystem::remove(path);
    commands.fileChangedOnDisk();
    commands.fileChangedOnDisk();
    EXPECT_EQ(ui.shown, std::vector<std::string>{"alert 项目文件已被其他程序删除或移走。保存时会重新写入。"});
    commands.save();
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// Another program may write the file while the window shows that it has just read or written it:
// that version is theirs, told of and never written over unasked.
TEST_F(CommandsTest, AChangeMadeWhileReadingOrWritingIsShownIsAnotherVersion)
{
    using test::taskJson;
    const std::string theirs = test::projectJson(taskJson("A", 1, "theirs"));
    for (const char* moment : {"已完成文件读入！", "正在保存…"}) {
        SCOPED_TRACE(moment);
        Session session(clock);
        auto& [ui, document, commands] = session;
        const std::string path = test::writeFile(folder, "plan.trl", test::fiveTasks("1"));
        bool changed = false;
        ui.whileShown = [&](std::string_view shown) {
            if (shown == moment && !std::exchange(changed, true))
                test::writeText(path, theirs);
        };
        session.open(path);
        document.project.rows[0]->task = "ours";
        markUnsaved(document, ui);
        commands.save();
        ASSERT_TRUE(changed);
        ui.shown.clear();

        ui.confirmAnswers.push_back(false);
        commands.fileChangedOnDisk();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(ui.shown[0].starts_with("confirm 项目文件已被其他程序修改")) << ui.shown[0];
        ui.confirmAnswers.push_back(false);
        commands.save();
        EXPECT_EQ(ui.shown.back(), "confirm 文件已被其他程序修改，您确定要用当前的项目覆盖它吗？");
        EXPECT_EQ(test::readText(path), theirs);
    }
}

} // namespace
} // namespace tarnel
