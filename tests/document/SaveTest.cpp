// Save, Save As and Save As New: what is written, and where the plan is kept afterwards, written
// or not.
#include "document/CommandsFixture.h"

#include "document/file/FileStamp.h"
#include "document/file/StorageObject.h"
#include "engine/PredecessorLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace tarnel {
namespace {

using test::CommandsTest;
using test::FakeDocumentUi;
using test::Session;

// The task identities in table order.
std::vector<std::optional<std::string>> taskUuidsOf(const ProjectDocument& document)
{
    // Each identity is copied into a plain optional string, so a list taken before a save does not
    // follow later changes of the rows; a task without an identity gives an empty optional.
    std::vector<std::optional<std::string>> uuids;
    forEachDepthFirst(document.project.rows, [&](const Row& row) { uuids.push_back(std::optional<std::string>(row.uuid)); });
    return uuids;
}

// Where a plan is kept and how it stands, in one line, identities of its tasks aside.
std::string locationOf(const ProjectDocument& document, const FakeDocumentUi& ui)
{
    // A file replaced under the same name shows in the inode, one rewritten in place in the size
    // or the modification time. A plan without a stamp reads "none".
    const auto stamp = [](const std::optional<FileStamp>& s) {
        return s ? std::to_string(s->inode) + "/" + std::to_string(s->size) + "/"
                       + std::to_string(s->modifiedNanoseconds)
                 : std::string("none");
    };
    // Joined into one string, the whole state is held to one comparison, and a failure prints both
    // lines. The stamp last told of and the content hash belong to it, since a save that wrote
    // nothing must not change which version on disk counts as known.
    return document.savedFilePath.value_or("untitled") + " | " + document.fileName + " | "
           + document.fileStatus + " | " + ui.title + " | " + document.fileUuid + " | "
           + (document.unsavedChanges ? "unsaved" : "saved") + " | " + stamp(document.savedFileStamp)
           + " | " + stamp(document.toldFileStamp) + " | "
           + (document.savedFileHash ? std::to_string(*document.savedFileHash) : "no hash");
}

// A Save As or Save As New that is cancelled, refused or fails leaves the plan where it was, with
// its identities, its changes unsaved and the file it would have written as it was.
TEST_F(CommandsTest, ASaveAsThatDoesNotWriteLeavesThePlanAsItWas)
{
    // Large enough for the save to show its progress, and so to be cancelled.
    Project large;
    // With 10,000 tasks the save reports 0.4 first, as ALargeSaveShowsItsProgressAndCanBeCancelled
    // expects, so there is a moment before the end at which it can be cancelled.
    for (int i = 0; i < 10'000; ++i)
        large.rows.push_back(test::task(i + 1, "task " + std::to_string(i)));
    // The writer makes the opened file's text itself, so the text can be read back and compared
    // byte for byte later. The result is taken without a check, which holds only while each number
    // in these tasks is finite.
    const std::string planText = *writeStorageObject(large, "LARGE");
    const std::string plan = (folder / "plan.trl").string();
    const std::string theirs = test::projectJson(test::taskJson("T", 1, "theirs"));

    // How the save ends. It decides both what is prepared before the command and which of the
    // checks in the switch apply.
    enum class Outcome { Cancelled, Refused, Failed };
    struct Case {
        const char* name;
        std::string path;   // where the copy goes
        Outcome outcome;
    };
    // A folder under the name of the target: the path exists, yet no file can be written there.
    std::filesystem::create_directory(folder / "taken.trl");
    // The refused case aims at the plan's own path, because the overwrite question compares the
    // file with the version this plan opened. The other three aim elsewhere, so the opened file
    // must come through them unchanged.
    const Case cases[] = {
        {"progress cancelled", (folder / "copy.trl").string(), Outcome::Cancelled},
        {"own file changed by another program, overwrite refused", plan, Outcome::Refused},
        {"folder missing", (folder / "missing" / "copy.trl").string(), Outcome::Failed},
        {"a folder in the way", (folder / "taken.trl").string(), Outcome::Failed},
    };
    for (const auto& c : cases) {
        for (const bool asNew : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (asNew ? ", as new" : ""));
            // A session of its own for each run, so that no title, count or queued answer of the
            // run before reaches this one.
            Session session(clock);
            auto& [ui, document, commands] = session;
            // Written again in each run, since a refused run leaves the other program's text in
            // this file.
            test::writeText(plan, planText);
            session.open(plan);
            document.project.rows[0]->task = "edited";
            // The task was changed directly in the model, so the document has to be told that it
            // has unsaved changes.
            markUnsaved(document, ui);
            // This must come after the opening: written earlier, their text would be the version
            // the plan knows, and no question would be asked.
            if (c.outcome == Outcome::Refused)
                test::writeText(plan, theirs);

            // Taken when the edit and the other program's write are done, so that any difference
            // found later comes from the save alone.
            const std::string before = locationOf(document, ui);
            const auto uuidsBefore = taskUuidsOf(document);
            const int savedFileChanges = ui.savedFileChanges;
            const std::size_t requests = ui.recalculationRequests.size();
            // From here on the lists hold only what this one command shows.
            ui.shown.clear();
            ui.progress.clear();
            if (c.outcome == Outcome::Cancelled)
                ui.progressBeforeCancel = 0;
            // Queued before the command, which takes it as the answer to its file dialog.
            ui.fileAnswers.push_back(FakeDocumentUi::chosen(c.path));
            if (asNew)
                commands.saveAsNew();
            else
                commands.saveAs();

            EXPECT_EQ(locationOf(document, ui), before);
            // This matters most for Save As New, where the copy would carry new identities: the
            // plan may take them only once the file is written.
            EXPECT_TRUE(taskUuidsOf(document) == uuidsBefore);
            EXPECT_EQ(document.project.rows[0]->task, "edited");
            // Opening may already have counted here, so the number is compared with the one taken
            // before the command, while the count of saved states must still be zero.
            EXPECT_EQ(ui.savedFileChanges, savedFileChanges);
            EXPECT_EQ(ui.recalculationRequests.size(), requests);
            EXPECT_EQ(ui.savedStates, 0);
            // Each way out, cancelled, refused or failed, has to clear this mark again.
            EXPECT_FALSE(document.workingOnFile);
            // The checks below read the last entry, which an empty list does not have.
            ASSERT_GE(ui.shown.size(), 1u);
            switch (c.outcome) {
            case Outcome::Cancelled:
                EXPECT_EQ(ui.shown.size(), 1u) << ui.shown.back();   // the file dialog only
                // A cancelled save ends its progress at 1.0 as well, so the last report does not
                // tell whether the file was written.
                EXPECT_EQ(ui.progress.back(), "正在保存… 1.000000");
                EXPECT_FALSE(std::filesystem::exists(c.path));
                break;
            case Outcome::Refused:
                EXPECT_EQ(ui.shown.back(), "confirm 文件已被其他程序修改，您确定要用当前的项目覆盖它吗？");
                // No progress at all: the question is asked before any task is written.
                EXPECT_TRUE(ui.progress.empty());
                EXPECT_EQ(test::readText(plan), theirs);
                break;
            case Outcome::Failed:
                EXPECT_TRUE(ui.shown.back().starts_with("alert 保存文件错误：")) << ui.shown.back();
                // Not a plain check of existence, since in the case of the folder in the way
                // something does exist at this path.
                EXPECT_FALSE(std::filesystem::is_regular_file(c.path));
                break;
            }
            // In the refused case this file holds the other program's text, which was checked
            // above.
            if (c.outcome != Outcome::Refused) {
                EXPECT_EQ(test::readText(plan), planText);
            }
        }
    }
}

TEST_F(CommandsTest, ASaveAsTakesTheNewLocationOnceWritten)
{
    const auto original = test::writeFile(folder, "plan.trl", test::fiveTasks("1"));
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(original));
    commands.open();
    const auto uuidsBefore = taskUuidsOf(document);
    markUnsaved(document, ui);
    // Counted from zero here: the Save As makes it 1 and the Save As New after it 2.
    ui.recalculationRequests.clear();

    const std::string copy = (folder / "copy.trl").string();
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(copy));
    commands.saveAs();
    EXPECT_EQ(document.savedFilePath, copy);
    EXPECT_EQ(document.fileName, "copy.trl");
    EXPECT_EQ(ui.title, "Tarnel - copy.trl");
    EXPECT_FALSE(document.unsavedChanges);
    EXPECT_EQ(document.fileUuid, "F1");
    EXPECT_TRUE(taskUuidsOf(document) == uuidsBefore);
    // Stamp and hash must be those of the copy. Left at the original's values, they would make the
    // next check for outside changes compare the copy with another file.
    EXPECT_EQ(document.savedFileStamp, fileStampOf(copy));
    EXPECT_EQ(document.savedFileHash, contentHashOf(copy));
    EXPECT_EQ(ui.recalculationRequests.size(), 1u);
    // The edits go to the copy only; the file first opened keeps its text.
    EXPECT_EQ(test::readText(original), test::fiveTasks("1"));

    // As a new project: the plan takes the identities the file was written with.
    const std::string fresh = (folder / "new.trl").string();
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(fresh));
    commands.saveAsNew();
    EXPECT_EQ(document.savedFilePath, fresh);
    EXPECT_EQ(ui.title, "Tarnel - new.trl");
    EXPECT_EQ(document.savedFileHash, contentHashOf(fresh));
    // Read from the disk again, so that the identities in the file are compared with those in the
    // document, not the document with itself.
    const auto written = readStorageObject(test::readText(fresh));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->fileUuid, document.fileUuid);
    EXPECT_NE(document.fileUuid, "F1");
    std::vector<std::optional<std::string>> writtenUuids;
    forEachDepthFirst(written->rows, [&](Row& row) { writtenUuids.push_back(std::optional<std::string>(row.uuid)); });
    EXPECT_EQ(writtenUuids, taskUuidsOf(document));
    const auto uuidsNow = taskUuidsOf(document);
    // The k-th task is compared with the k-th of before, which works because saving neither adds
    // nor moves tasks.
    for (std::size_t k = 0; k < uuidsNow.size(); ++k)
        EXPECT_NE(uuidsNow[k], uuidsBefore[k]);
    EXPECT_EQ(ui.recalculationRequests.size(), 2u);
}

// A plain save into a new location that does not happen leaves the plan untitled.
TEST_F(CommandsTest, AFirstSaveThatIsCancelledLeavesThePlanUntitled)
{
    for (int i = 0; i < 10'000; ++i)
        addTask("t" + std::to_string(i));
    shortRenumberingPass(document.project);
    markUnsaved(document, ui);
    ui.progressBeforeCancel = 0;
    // The plan has no path yet, so a plain save asks for one. The answer is a real, writable
    // place, and only the cancelling keeps it from being taken.
    ui.fileAnswers.push_back(FakeDocumentUi::chosen((folder / "plan.trl").string()));
    commands.save();
    EXPECT_FALSE(document.savedFilePath);
    EXPECT_EQ(ui.title, "Tarnel - 未命名.trl（未保存）");
    EXPECT_TRUE(document.unsavedChanges);
    EXPECT_EQ(ui.savedFileChanges, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "plan.trl"));
}

TEST_F(CommandsTest, SaveProposesATimeStampedNameAndWritesTheFile)
{
    addTask("mine");
    ui.fileAnswers.push_back(FakeDocumentUi::chosen((folder / "2024-03-01_093005120.trl").string()));
    commands.save();
    // The proposed name is a date followed by the time down to milliseconds, 09:30:05.120. It is
    // fixed text here, so the test depends on the fixture's clock standing at that moment.
    EXPECT_EQ(ui.shown.front(), "save 保存当前项目到文件 2024-03-01_093005120.trl .trl");
    const auto read = readStorageObject(test::readText((folder / "2024-03-01_093005120.trl").string()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows[0]->task, "mine");
    EXPECT_EQ(read->fileUuid, "ORIGINAL");

    // A second save writes to the same file without asking.
    document.project.rows[0]->task = "renamed";
    // Nothing marks the new name as unsaved, and the save writes it all the same. The one entry in
    // the list of shown things is still the dialog of the first save.
    commands.save();
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(readStorageObject(test::readText(*document.savedFilePath))->rows[0]->task, "renamed");
}

// A large plan is written a slice of tasks at a time, with its progress shown, after the pending
// recalculation; cancelled, the file stays as it was and the changes stay unsaved.
TEST_F(CommandsTest, ALargeSaveShowsItsProgressAndCanBeCancelled)
{
    for (int i = 0; i < 10'000; ++i)
        addTask("t" + std::to_string(i));
    shortRenumberingPass(document.project);
    const std::string path = (folder / "plan.trl").string();
    test::writeText(path, "old");
    // Only the path is set, no stamp, as if the plan were kept here already; the "old" text in the
    // file then leads to no overwrite question.
    document.savedFilePath = path;
    document.unsavedChanges = true;

    ui.progressBeforeCancel = 1;
    commands.save();
    EXPECT_EQ(ui.savesBegun, 1);
    // The reports fit slices of 4,000 tasks: 4,000 of 10,000 is 0.4, 8,000 is 0.8, and the end is
    // 1.0.
    EXPECT_EQ(ui.progress, (std::vector<std::string>{"正在保存… 0.400000", "正在保存… 0.800000",
                                                     "正在保存… 1.000000"}));
    EXPECT_EQ(test::readText(path), "old");
    EXPECT_TRUE(document.unsavedChanges);
    EXPECT_EQ(ui.savedStates, 0);
    EXPECT_TRUE(ui.shown.empty());

    ui.progress.clear();
    // The largest value of the type, so the cancelling is not reached and the same save runs to
    // its end.
    ui.progressBeforeCancel = std::size_t(-1);
    commands.save();
    EXPECT_EQ(ui.progress.back(), "正在保存… 1.000000");
    // Written in slices, the file must still equal the text made in one go.
    EXPECT_EQ(test::readText(path), *writeStorageObject(document.project, "ORIGINAL"));
    EXPECT_FALSE(document.unsavedChanges);
    EXPECT_FALSE(document.workingOnFile);
}

// A save that fails, whatever the cause, keeps the plan's name and place: once the cause is mended,
// the next save writes there without asking.
TEST_F(CommandsTest, AFailedSaveKeepsThePlansNameAndPlace)
{
    // The plan's path and its task's duration make the save fail; `mend` then removes that one
    // cause and nothing else.
    struct Case {
        const char* name;
        std::filesystem::path path;
        double days;
        std::function<void()> mend;
    };
    const std::filesystem::path replaced = folder / "replaced.trl";
    // A duration that is not a number fails while the text is made, the other two causes when the
    // file is written. Both kinds must leave name and path alone.
    const Case cases[] = {
        {"folder missing", folder / "missing/plan.trl", 1, [this] { std::filesystem::create_directory(folder / "missing"); }},
        {"duration not a number", folder / "plan.trl", std::nan(""), [this] { document.project.rows[0]->days = 1; }},
        {"the file replaced by a folder", replaced, 1, [&replaced] {
             std::filesystem::remove(replaced);
         }},
    };
    std::filesystem::create_directory(replaced);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's document, so tasks, path, name and stamp are set anew for
        // each.
        document.project.rows.clear();
        addTask("mine");
        document.project.rows[0]->days = c.days;
        document.unsavedChanges = true;
        document.savedFilePath = c.path.string();   // the plan's own file
        // A stamp left from the case before would belong to another file and could bring up the
        // overwrite question.
        document.savedFileStamp.reset();
        document.fileName = c.path.filename().string();
        commands.save();
        EXPECT_EQ(ui.shown.back().rfind("alert 保存文件错误：", 0), 0u) << ui.shown.back();
        EXPECT_EQ(document.savedFilePath, c.path.string());
        EXPECT_EQ(document.fileName, c.path.filename().string());
        EXPECT_TRUE(document.unsavedChanges);
        EXPECT_EQ(names(), std::vector<std::string>{"mine"});
        // Nothing half written may stay behind, and the folder standing in the file's place is not
        // a regular file.
        EXPECT_FALSE(std::filesystem::is_regular_file(c.path));

        c.mend();
        // The list still holds the earlier alerts, so the count is remembered, and the mended save
        // must add nothing to it.
        const auto asked = ui.shown.size();
        commands.save();
        EXPECT_EQ(ui.shown.size(), asked);
        EXPECT_EQ(readStorageObject(test::readText(c.path))->rows[0]->task, "mine");
        EXPECT_FALSE(document.unsavedChanges);
        EXPECT_EQ(ui.title, "Tarnel - " + c.path.filename().string());
    }
}

TEST_F(CommandsTest, SaveAsNewGivesNewIdentitiesAndLeavesTheOldFile)
{
    const auto original = test::writeFile(folder, "plan.trl", test::fiveTasks("1"));
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(original));
    commands.open();
    ui.fileAnswers.push_back(FakeDocumentUi::chosen((folder / "copy.trl").string()));
    commands.saveAsNew();

    EXPECT_EQ(test::readText(original), test::fiveTasks("1"));
    const auto before = readStorageObject(test::fiveTasks("1"));
    const auto copy = readStorageObject(test::readText((folder / "copy.trl").string()));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->fileUuid, before->fileUuid);
    std::vector<std::string> oldIds, newIds;
    // Both trees are walked in the same order, so equal positions in the two lists mean the same
    // task. Taking the value directly requires that each task has an identity.
    forEachDepthFirst(before->rows, [&](Row& row) { oldIds.emplace_back(*row.uuid); });
    forEachDepthFirst(copy->rows, [&](Row& row) { newIds.emplace_back(*row.uuid); });
    ASSERT_EQ(newIds.size(), 5u);
    for (std::size_t k = 0; k < newIds.size(); ++k)
        EXPECT_NE(newIds[k], oldIds[k]);
    EXPECT_EQ(ui.title, "Tarnel - copy.trl");
}

} // namespace
} // namespace tarnel
