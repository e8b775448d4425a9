// New, open, import and revert, driven through a scripted user interface.
#include "document/DocumentCommands.h"

#include "document/CommandsFixture.h"
#include "document/file/FileStamp.h"
#include "document/file/StorageObject.h"
#include "engine/PredecessorLists.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace tarnel {
namespace {

using test::CommandsTest;
using test::FakeDocumentUi;

// Runs the document commands against a scripted ui: a test queues the answers, the command takes
// them as it asks, and the test then compares the plan, its title and identity, and the log of
// prompts. A question with no answer queued counts as refused or cancelled. Many cases check that
// a command which fails or is stopped leaves the open plan as it was. This first test checks the
// fake itself, which has to report a failure for a prompt shown while the document's lock is held.
TEST_F(CommandsTest, APromptWhileTheDocumentIsLockedFailsTheTest)
{
    // The commands' tests rely on this check of the fake.
    DocumentUi& prompts = ui;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // Built after the reporter, so released before it: the prompts below all run with the lock
        // held and their failures intercepted.
        std::lock_guard guard(document.lock);
        prompts.alert(prompt("held"));
        prompts.confirm(prompt("held"));
        prompts.chooseFileToOpen(prompt("held"), "trl");
        prompts.chooseFileToSave(prompt("held"), "a.trl", "trl");
    }
    // One failure for each of the four prompts. Counted outside the block, since inside it a
    // failure of this check would be intercepted as well.
    EXPECT_EQ(failures.size(), 4);
    prompts.alert(prompt("free"));   // no failure, and the lock is free again
    EXPECT_FALSE(document.lock.isHeld());
}

TEST_F(CommandsTest, StatesOfUnsavedChangesAndTitle)
{
    EXPECT_FALSE(document.unsavedChanges);
    EXPECT_EQ(document.fileStatus, "（未保存）");
    markUnsaved(document, ui);
    EXPECT_EQ(ui.title, "Tarnel - 未命名.trl（未保存）");
    EXPECT_TRUE(document.unsavedChanges);

    // The plan has no path yet, so save asks for one; the name chosen here then replaces the
    // default one in the title.
    ui.fileAnswers.push_back(FakeDocumentUi::chosen((folder / "plan.trl").string()));
    commands.save();
    EXPECT_EQ(ui.title, "Tarnel - plan.trl");
    EXPECT_FALSE(document.unsavedChanges);
    EXPECT_EQ(document.savedFilePath, (folder / "plan.trl").string());

    markUnsaved(document, ui);
    EXPECT_EQ(ui.title, "Tarnel - plan.trl（未保存）");
    markSaved(document, ui);
    EXPECT_EQ(ui.title, "Tarnel - plan.trl");
}

TEST_F(CommandsTest, NewAsksFirstWhenThereAreUnsavedChanges)
{
    addTask("kept");
    document.unsavedChanges = true;
    ui.title = "before";
    commands.newProject();   // no answer scripted: refused
    EXPECT_EQ(names(), std::vector<std::string>{"kept"});
    EXPECT_TRUE(document.unsavedChanges);
    EXPECT_EQ(ui.title, "before");
    EXPECT_EQ(ui.shown.back(), "confirm 您当前的项目计划已经修改，您确定放弃保存吗？");

    // The marker points at a row of the plan about to be replaced; left in the map, it would refer
    // to a task that is no longer there.
    document.markers.uuidToNewRowMap["A"] = document.project.rows[0].get();
    ui.confirmAnswers.push_back(true);
    commands.newProject();
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(document.markers.uuidToNewRowMap.empty());   // they marked the tasks just dropped
    EXPECT_FALSE(document.unsavedChanges);
    EXPECT_EQ(ui.title, "Tarnel - 未命名.trl");   // nothing to save yet
    EXPECT_EQ(ui.taskReplacements, 1);
    EXPECT_EQ(document.project.projStartDate, clock.now().day);
    EXPECT_EQ(document.project.projPlanningEndDate, dateOf("2024/05/01"));   // kept
    EXPECT_NE(document.fileUuid, "ORIGINAL");
    // New only requests a recalculation and leaves it to the window, whereas open recalculates by
    // itself and hands over a settled plan.
    ASSERT_EQ(ui.recalculationRequests.size(), 1u);
    EXPECT_EQ(ui.recalculationRequests[0].scrollPosition, 154.0);
}

TEST_F(CommandsTest, OpenReadsTasksAsStored)
{
    const auto path = test::writeFile(folder, "plan.trl", test::fiveTasks("1"));
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(path));
    commands.open();
    // Depth-first order: "five" is the child of "two", so it comes third, before "three", and
    // carries number 3.
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "two", "five", "three", "four"}));
    EXPECT_EQ(document.project.rows[1]->children[0]->no, 3);
    EXPECT_EQ(document.project.rows[1]->children[0]->parent, document.project.rows[1].get());
    EXPECT_EQ(ui.title, "Tarnel - plan.trl");
    EXPECT_EQ(document.fileUuid, "F1");
    EXPECT_EQ(document.project.projStartDate, dateOf("2024/03/04"));
    EXPECT_EQ(document.project.holidayMap.at("2024/03/06"), "memo");
    EXPECT_FALSE(document.unsavedChanges);
    EXPECT_EQ(ui.shown.front(), "open 打开项目文件 .trl");
    EXPECT_EQ(ui.shown.back(), "alert 已完成文件读入！");
    // Opened recalculated: the window only draws it.
    EXPECT_TRUE(document.project.projEndDate);
    EXPECT_TRUE(ui.recalculationRequests.empty());
    ASSERT_EQ(ui.settledPlans.size(), 1u);
    EXPECT_EQ(ui.settledPlans[0].scrollPosition, 154.0);
    EXPECT_EQ(ui.settledPlans[0].removedPrevNumbers, "");
}

// An imported Microsoft Project file is a new plan, untitled and unsaved, with what it could not
// take as it was listed; a refused one leaves the open plan as it was.
TEST_F(CommandsTest, ImportMakesANewUnsavedPlanAndListsItsRemarks)
{
    addTask("mine");
    const std::string fixture = std::string(TARNEL_TEST_DATA) + "/mspdi/project2010.xml";
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(folder.path() / "none.xml"));
    commands.importMspdi();
    EXPECT_EQ(names(), std::vector<std::string>{"mine"});
    EXPECT_TRUE(ui.shown.back().starts_with("alert 导入失败：")) << ui.shown.back();

    // The refused import left the plan in place; with unsaved changes the next one has to ask
    // before it shows the file dialog.
    document.unsavedChanges = true;
    ui.confirmAnswers.push_back(true);
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(fixture));
    ui.shown.clear();
    commands.importMspdi();
    EXPECT_EQ(names(), (std::vector<std::string>{"准备", "清点物品", "订搬家公司", "搬家 & 收尾"}));
    EXPECT_EQ(document.fileName, "未命名.trl");
    // Without a path the next save asks for a place, so it cannot write over the XML file that was
    // imported.
    EXPECT_FALSE(document.savedFilePath);
    EXPECT_TRUE(document.unsavedChanges);
    EXPECT_NE(document.fileUuid, "ORIGINAL");
    // Guards the indexes below. Just the first two lines and the last are compared, so others may
    // come between them.
    ASSERT_GE(ui.shown.size(), 3u);
    EXPECT_EQ(ui.shown[0], "confirm 您当前的项目计划已经修改，您确定放弃保存吗？");
    EXPECT_EQ(ui.shown[1], "open 导入 Microsoft Project XML .xml");
    EXPECT_EQ(ui.shown.back(), "list 导入完成。以下内容没有照原样导入： | 没有导入项目摘要任务");
}

TEST_F(CommandsTest, FailedOpenKeepsTheOpenProject)
{
    struct Case {
        const char* name;
        std::string file;       // empty: the dialog gives no location
        const char* message;
    };
    // The files are written while this table is built; gone.trl is never written. The last two
    // differ in how far reading gets: one is no JSON at all, the other is JSON that lacks required
    // keys.
    const Case cases[] = {
        {"no location", "", "alert 无法打开文件"},
        {"missing file", (folder / "gone.trl").string(), "alert 打开文件失败："},
        {"not JSON", test::writeFile(folder, "text.trl", "plain text"), "alert 打开文件失败："},
        {"missing key", test::writeFile(folder, "nokey.trl", "{\"rows\":[]}"), "alert 打开文件失败："},
    };
    // Set once, before the loop: each case has to hand this state on unharmed to the next.
    addTask("mine");
    document.savedFilePath = (folder / "mine.trl").string();
    document.fileName = "mine.trl";
    document.fileStatus = "（未保存）";
    document.unsavedChanges = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan stays marked as unsaved throughout, so each pass needs its own consent to get
        // as far as the file dialog.
        ui.confirmAnswers.push_back(true);
        ui.fileAnswers.push_back(c.file.empty() ? FileChoice{true, std::nullopt}
                                                 : FakeDocumentUi::chosen(c.file));
        commands.open();
        // A search with rfind from position 0 can match only at the very start, so this compares
        // the beginning of the alert and leaves the detail after it open.
        EXPECT_EQ(ui.shown.back().rfind(c.message, 0), 0u) << ui.shown.back();
        EXPECT_EQ(names(), std::vector<std::string>{"mine"});
        EXPECT_EQ(document.savedFilePath, (folder / "mine.trl").string());
        EXPECT_EQ(document.fileName, "mine.trl");
        EXPECT_EQ(document.fileStatus, "（未保存）");
        EXPECT_EQ(document.fileUuid, "ORIGINAL");
        EXPECT_TRUE(document.unsavedChanges);
        EXPECT_TRUE(ui.recalculationRequests.empty());
    }
}

TEST_F(CommandsTest, CancelledFileChoicesAndRefusalsChangeNothing)
{
    addTask("mine");
    // No answers are queued, so each dialog comes back as cancelled. The plan is not marked
    // unsaved either, so open has no reason to ask first.
    commands.open();
    commands.save();
    commands.saveAs();
    commands.saveAsNew();
    EXPECT_EQ(names(), std::vector<std::string>{"mine"});
    EXPECT_FALSE(document.savedFilePath);
    // The identities of file and task are compared too: a cancelled saveAsNew must not leave the
    // plan with new ones.
    EXPECT_EQ(document.fileUuid, "ORIGINAL");
    EXPECT_EQ(document.project.rows[0]->uuid, "U-mine");
    EXPECT_TRUE(ui.title.empty());
}

// A large file is read with its progress shown every MB; cancelled, the open project stays.
TEST_F(CommandsTest, ALargeOpenShowsItsProgressAndCanBeCancelled)
{
    Project large;
    // The file has to be larger than 1 MB (1 << 20 bytes); otherwise the share expected of the
    // first report would lie above the 0.6 that reading may fill.
    for (int i = 0; i < 10'000; ++i)
        large.rows.push_back(test::task(i + 1, "task " + std::to_string(i)));
    const std::string path = (folder / "large.trl").string();
    test::writeText(path, *writeStorageObject(large, "LARGE"));
    addTask("mine");

    // The reading fills the first 60 % of the box.
    const double firstMb = 0.6 * double(1 << 20) / double(std::filesystem::file_size(path));
    // Opens the large file and cancels after `calls` reports have been let through: with 0, the
    // very first is answered with cancel, though still recorded. The log may hold nothing but the
    // file dialog, as a cancel brings no alert.
    const auto stoppedAt = [&](std::size_t calls) {
        ui.progress.clear();
        ui.shown.clear();
        ui.progressBeforeCancel = calls;
        ui.fileAnswers.push_back(FakeDocumentUi::chosen(path));
        commands.open();
        EXPECT_TRUE(ui.shown.size() == 1 && ui.shown[0].starts_with("open ")) << ui.shown.back();
        EXPECT_EQ(names(), std::vector<std::string>{"mine"});
        EXPECT_FALSE(document.workingOnFile);
    };
    {
        SCOPED_TRACE("stopped while reading");
        stoppedAt(0);
        // The cancelled report and then 1.0, which ends the box even when the work was stopped.
        // For a file of 2 MB the first figure would be 0.6 * 1 / 2 = 0.3.
        EXPECT_EQ(ui.progress, (std::vector<std::string>{"正在读入… " + std::to_string(firstMb),
                                                         "正在读入… 1.000000"}));
    }

    ui.progress.clear();
    // The largest value of the type, so no report is ever answered with cancel.
    ui.progressBeforeCancel = std::size_t(-1);
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(path));
    commands.open();
    EXPECT_EQ(ui.progress.front(), "正在读入… " + std::to_string(firstMb));
    EXPECT_EQ(ui.progress.back(), "正在读入… 1.000000");
    EXPECT_EQ(names().size(), 10'000u);
    EXPECT_EQ(document.fileUuid, "LARGE");
    // The first recalculation goes on in the same box, step by step, the figure only growing.
    const std::string prefix = "正在读入… ";
    std::vector<double> shown;
    for (const std::string& line : ui.progress)
        shown.push_back(std::stod(line.substr(prefix.size())));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Reports up to 0.6 belong to reading, later ones to the recalculation. The figures were
    // parsed back from six decimals, so a report of 0.600000 equals the literal 0.6 and is counted
    // as reading.
    const auto readingCalls = std::size_t(std::count_if(shown.begin(), shown.end(), [](double d) { return d <= 0.6; }));
    EXPECT_GE(shown.size() - readingCalls, 5u);   // a pass's steps, and the end

    {
        SCOPED_TRACE("stopped while recalculating");
        // The completed open replaced the plan, and stoppedAt expects to find "mine". The rows are
        // changed directly, without markUnsaved, because a confirm would add a second line to the
        // log that stoppedAt checks.
        document.project.rows.clear();
        addTask("mine");
        // Lets all of the reading and one report of the recalculation pass, and cancels at the
        // next.
        stoppedAt(readingCalls + 1);
        EXPECT_EQ(ui.progress.back(), "正在读入… 1.000000");
        EXPECT_GT(ui.progress.size(), readingCalls + 1);
    }
}

// A recovery copy stopped while its plan is recalculated says so, and changes nothing: the window
// keeps the copy for the next start.
TEST_F(CommandsTest, ARecoveryStoppedWhileRecalculatingChangesNothing)
{
    addTask("mine");
    Project copy;
    copy.rows.push_back(test::task(1, "recovered"));
    ui.progressBeforeCancel = 0;
    const auto recovered = commands.recover(*writeStorageObject(copy, "COPY"), std::nullopt);
    ASSERT_FALSE(recovered);
    // The code sets a cancel apart from a copy that cannot be read, so the caller can tell the two
    // cases from each other.
    EXPECT_EQ(recovered.error().code, Error::Code::Cancelled);
    EXPECT_EQ(names(), std::vector<std::string>{"mine"});
    EXPECT_FALSE(document.workingOnFile);

    ui.progressBeforeCancel = std::size_t(-1);
    ASSERT_TRUE(commands.recover(*writeStorageObject(copy, "COPY"), std::nullopt));
    EXPECT_EQ(names(), std::vector<std::string>{"recovered"});
    // Unlike an opened plan, a recovered one counts as unsaved, so a command that would drop it
    // asks first.
    EXPECT_TRUE(document.unsavedChanges);
}

TEST_F(CommandsTest, RevertRereadsTheFileWithoutAsking)
{
    // Nothing was opened or saved yet, so there is no path to read again.
    commands.revert();
    EXPECT_EQ(ui.shown.back(), "alert 请先打开文件");

    const auto path = test::writeFile(folder, "plan.trl", test::fiveTasks("1"));
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(path));
    commands.open();
    document.project.rows[0]->task = "edited";
    markUnsaved(document, ui);
    // No confirm answer is queued: if revert asked, that would count as a refusal, the edit would
    // stay and the next check would fail.
    commands.revert();
    EXPECT_EQ(document.project.rows[0]->task, "one");
    EXPECT_FALSE(document.unsavedChanges);
    EXPECT_EQ(ui.title, "Tarnel - plan.trl");
    EXPECT_EQ(ui.shown.back(), "alert 已完成文件读入！");

    // The file went bad meanwhile: the edits stay.
    document.project.rows[0]->task = "edited again";
    markUnsaved(document, ui);
    // Broken JSON at the very path revert reads. The file must be read successfully before the
    // plan is replaced, or the edits would be lost with nothing to put in their place.
    test::writeFile(folder, "plan.trl", "{");
    commands.revert();
    EXPECT_EQ(document.project.rows[0]->task, "edited again");
    EXPECT_TRUE(document.unsavedChanges);
    EXPECT_EQ(ui.title, "Tarnel - plan.trl（未保存）");
}

TEST_F(CommandsTest, NewOpenAndRevertStartTheHistoryAndSavingMarksItsState)
{
    const auto path = test::writeFile(folder, "plan.trl", test::fiveTasks("1"));
    struct Case {
        const char* name;
        std::function<void(CommandsTest&)> command;
        int historyStarts;
        int savedStates;
    };
    // A command that replaces the plan starts a new history, since the old steps belong to tasks
    // that are gone; a save keeps the steps and only marks the current state. A failed command
    // must do neither, because plan and file are still what they were.
    const Case cases[] = {
        {"new", [](auto& t) { t.commands.newProject(); }, 1, 0},
        {"open", [&](auto& t) { t.ui.fileAnswers.push_back(FakeDocumentUi::chosen(path)); t.commands.open(); }, 1, 0},
        {"open of a bad file", [&](auto& t) {
             // Written under a name of its own, so that plan.trl stays readable for the revert
             // case that follows.
             t.ui.fileAnswers.push_back(FakeDocumentUi::chosen(test::writeFile(t.folder, "bad.trl", "{")));
             t.commands.open();
         }, 0, 0},
        {"revert", [&](auto& t) { t.document.savedFilePath = path; t.commands.revert(); }, 1, 0},
        {"save", [&](auto& t) { t.document.savedFilePath = path; t.commands.save(); }, 0, 1},
        {"failed save", [&](auto& t) { t.document.savedFilePath = (t.folder / "none" / "x.trl").string(); t.commands.save(); }, 0, 0},
    };
    // The cases share one document and run in this order. None may leave unsaved changes behind:
    // the next would ask, be refused and report no history start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.historyStarts = ui.savedStates = 0;
        c.command(*this);
        EXPECT_EQ(ui.historyStarts, c.historyStarts);
        EXPECT_EQ(ui.savedStates, c.savedStates);
    }
}

TEST_F(CommandsTest, HandedOverFilesOpenOnlyTheFirstAfterAsking)
{
    const auto first = test::writeFile(folder, "first.trl", test::fiveTasks("1"));
    // A valid plan without tasks: opened after the first, it would leave no names and change the
    // file name.
    const auto second = test::writeFile(folder, "second.trl", test::projectJson(""));
    document.unsavedChanges = true;
    commands.openHandedOverFiles({first, second});
    EXPECT_EQ(ui.shown.back(), "confirm 您当前的项目计划已经修改，您确定放弃保存、并打开新的文件吗？");
    EXPECT_TRUE(names().empty());

    // One answer for two files: the question is asked once for the whole list.
    ui.confirmAnswers.push_back(true);
    commands.openHandedOverFiles({first, second});
    EXPECT_EQ(names().size(), 5u);
    EXPECT_EQ(document.fileName, "first.trl");
    // An empty list opens nothing and keeps the current plan.
    commands.openHandedOverFiles({});
    EXPECT_EQ(document.fileName, "first.trl");
}

} // namespace
} // namespace tarnel
