// Merging another project file: matching by identity, adding at the read place, the markers.
#include "document/editing/Merge.h"

#include "document/DocumentCommands.h"
#include "document/DocumentFixture.h"
#include "document/editing/StructureCommands.h"
#include "document/file/StorageObject.h"
#include "engine/PredecessorLists.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnel {
namespace {

using test::FakeDocumentUi;
using test::taskJson;

// Opens and merges through the same commands the user runs, with the answers to the dialogs queued
// beforehand. Answers must be queued before the command starts, since it asks while it runs.
struct MergeTest : test::DocumentFixture {
    void open(const std::string& text)
    {
        DocumentCommands commands(document, ui, ui, clock);
        ui.fileAnswers.push_back(FakeDocumentUi::chosen(test::writeFile(folder, "open.trl", text)));
        // A merge leaves changes to save, which opening over is asked first.
        ui.confirmAnswers.assign(document.unsavedChanges ? 1 : 0, true);
        commands.open();
        // Drops what opening showed and requested, so that the tests see only the messages and
        // recalculations of the merge.
        ui.shown.clear();
        ui.recalculationRequests.clear();
    }

    void merge(const std::string& text)
    {
        ui.fileAnswers.push_back(FakeDocumentUi::chosen(test::writeFile(folder, "other.trl", text)));
        // Merging over unsaved changes is asked first.
        ui.confirmAnswers.assign(document.unsavedChanges ? 2 : 1, true);
        // Asks up to two questions: whether to go on over unsaved changes, then the notice about
        // what a merge takes in. That is why two answers are queued for a changed document and one
        // for an unchanged one.
        mergeOtherTrl(document, ui, ui);
    }

    std::vector<std::string> outline() const
    {
        std::vector<std::string> lines;
        forEachDepthFirst(document.project.rows, [&](Row& row) {
            // Gives the number, the name and the list in brackets. A task below another is
            // indented by two spaces whatever its depth, so the child "five" with number 3 reads
            // "3   five []".
            lines.push_back(std::to_string(row.no) + " " + std::string(std::size_t(row.parent ? 2 : 0), ' ')
                            + row.task.str() + " [" + row.prevTasks.str() + "]");
        });
        return lines;
    }
};

// Every read task is new here, so all five are marked as added and are also found in
// `uuidToRowMap`, which covers old and new tasks alike.
TEST_F(MergeTest, IntoAnEmptyProjectAddsEverythingInPlace)
{
    merge(test::fiveTasks());
    EXPECT_EQ(outline(), (std::vector<std::string>{"1 one []", "2 two []", "3   five []", "4 three []", "5 four []"}));
    EXPECT_EQ(document.markers.uuidToNewRowMap.size(), 5u);
    EXPECT_EQ(document.markers.uuidToRowMap.size(), 5u);
    EXPECT_TRUE(document.unsavedChanges);
    EXPECT_EQ(ui.title, "Tarnel - 未命名.trl（未保存）");
    // One request for the whole merge, not one for each added task.
    ASSERT_EQ(ui.recalculationRequests.size(), 1u);
    EXPECT_FALSE(ui.recalculationRequests[0].scrollPosition);
    // The notice is the last thing shown, so no error followed it.
    EXPECT_EQ(ui.shown.back(),
              "confirm 注意：您正在合入“other.trl”。合入.trl过程，只会合入新增行，以及任务名称、实际开始、实际结束的修改！");
}

TEST_F(MergeTest, AnUnchangedCopyChangesNothing)
{
    open(test::fiveTasks());
    const auto before = outline();
    merge(test::fiveTasks());
    EXPECT_EQ(outline(), before);
    EXPECT_TRUE(document.markers.uuidToNewRowMap.empty());
    EXPECT_TRUE(document.markers.uuidToNewTaskNameMap.empty());
    EXPECT_TRUE(document.markers.uuidToNewDaysMap.empty());
    EXPECT_TRUE(document.markers.uuidToNewPrevTasksMap.empty());
    // This map is filled by any merge, so unlike the others it does not say that something
    // changed.
    EXPECT_EQ(document.markers.uuidToRowMap.size(), 5u);
}

// Task "A" gains an end date and a new name, task "B" loses its start date. The maps with `New` in
// their name hold the read values, the others the values they replaced.
TEST_F(MergeTest, ChangedValuesAreRecordedBesideTheOldOnes)
{
    open(test::projectJson(taskJson("A", 1, "one") + ","
                           + taskJson("B", 2, "two", "", "", ",\"actualStartDate\":\"2024/03/04\"")));
    merge(test::projectJson(taskJson("A", 1, "one renamed", "", "", ",\"actualEndDate\":\"2024/03/08\"") + ","
                            + taskJson("B", 2, "two")));
    const auto& markers = document.markers;
    EXPECT_EQ(markers.uuidToNewTaskNameMap.at("A"), "one renamed");
    EXPECT_EQ(markers.uuidToTaskNameMap.at("A"), "one");
    EXPECT_EQ(markers.uuidToNewActualEndDateMap.at("A"), "2024/03/08");
    // The task had no end date before, so there is no old value to record.
    EXPECT_FALSE(markers.uuidToActualEndDateMap.contains("A"));
    EXPECT_EQ(document.project.rows[0]->no, 1);
    EXPECT_EQ(document.project.rows[0]->task, "one renamed");
    // A cleared actual start: gone from the task, no new value recorded.
    EXPECT_FALSE(document.project.rows[1]->actualStartDate);
    EXPECT_FALSE(markers.uuidToNewActualStartDateMap.contains("B"));
    EXPECT_EQ(markers.uuidToActualStartDateMap.at("B"), "2024/03/04");
}

TEST_F(MergeTest, ACopyWithNewIdentitiesIsAddedAgain)
{
    open(test::fiveTasks());
    std::string copy = test::fiveTasks();
    // Turns "A" into "NA" and so on, quotes included. `id[1]` is the letter between the quotes,
    // and 3 is the length of the quoted identity.
    for (const char* id : {"\"A\"", "\"B\"", "\"C\"", "\"D\"", "\"E\""})
        copy.replace(copy.find(id), 3, std::string("\"N") + id[1] + "\"");
    merge(copy);
    EXPECT_EQ(document.markers.uuidToNewRowMap.size(), 5u);
    // Names do not count for matching: five tasks with equal names but new identities give ten
    // tasks.
    EXPECT_EQ(outline().size(), 10u);
}

TEST_F(MergeTest, AddedTasksGoToTheirReadPlaceOrTheEndOfTheirSiblings)
{
    open(test::projectJson(taskJson("A", 1, "one") + "," + taskJson("B", 2, "two", "1")));
    merge(test::projectJson(taskJson("X", 1, "new first") + "," + taskJson("A", 2, "one") + ","
                            + taskJson("B", 3, "two", "1", taskJson("Y", 4, "under two")) + ","
                            + taskJson("Z", 5, "far") + "," + taskJson("W", 6, "farther")));
    // "new first" stands at place 0 in the read file and goes there, moving "one" to number 2.
    // "two" takes the list "1" from the read file, where it means "new first", and "under two"
    // receives the list of its parent. "far" was read at place 3, which is the end of the three
    // tasks present by then.
    EXPECT_EQ(outline(), (std::vector<std::string>{"1 new first []", "2 one []", "3 two [1]",
                                                   "4   under two [1]", "5 far []", "6 farther []"}));
}

// The save falls between the steps and their undoing. Marks kept in the history from before the
// save must not reappear, while those of a merge made after it must.
TEST_F(MergeTest, MarksASaveClearedStayClearedThroughUndoAndRedo)
{
    open(test::fiveTasks());
    merge(test::projectJson(taskJson("A", 1, "one renamed")));
    merge(test::projectJson(taskJson("A", 1, "one renamed") + "," + taskJson("N", 2, "added")));
    ASSERT_EQ(document.markers.uuidToNewRowMap.size(), 1u);
    // The added task leaves, taking its mark along to the history.
    StructureCommands structure(document, ui, ui);
    // "added" was read at place 1 and stands there.
    structure.removeTask(document.project.rows[1].get());
    ASSERT_TRUE(document.markers.uuidToNewRowMap.empty());
    // Saving clears the marks in the document, but the three steps were recorded before it and
    // remain to be undone.
    DocumentCommands(document, ui, ui, clock).save();
    ASSERT_EQ(ui.savedStates, 1);

    // Run after each undo, so that a mark coming back is reported at the step that brought it.
    const auto expectNoMarks = [this](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(document.markers.uuidToRowMap.empty());
        EXPECT_TRUE(document.markers.uuidToNewRowMap.empty());
        EXPECT_TRUE(document.markers.uuidToNewTaskNameMap.empty());
    };
    // Two merges and the removal; opening and saving add no step, so the indexes below can be
    // fixed.
    ASSERT_EQ(ui.steps.size(), 3u);
    undoStep(document, ui, ui.steps[2]);
    // The task itself does return, although its mark does not.
    EXPECT_EQ(outline()[1], "2 added []");
    expectNoMarks("the removal taken back");
    undoStep(document, ui, ui.steps[1]);
    expectNoMarks("the second merge taken back");
    undoStep(document, ui, ui.steps[0]);
    expectNoMarks("the first merge taken back");
    EXPECT_EQ(outline()[0], "1 one []");
    // Forward order matters, since the removal needs the task that the second merge adds.
    for (ChangeStep& step : ui.steps)
        redoStep(document, ui, step);
    expectNoMarks("all done again");

    // A merge after the save marks as before, and its undo and redo bring its marks back.
    merge(test::projectJson(taskJson("A", 1, "one again")));
    EXPECT_EQ(document.markers.uuidToNewTaskNameMap.at("A"), "one again");
    undoStep(document, ui, ui.steps.back());
    EXPECT_TRUE(document.markers.uuidToNewTaskNameMap.empty());
    redoStep(document, ui, ui.steps.back());
    EXPECT_EQ(document.markers.uuidToNewTaskNameMap.at("A"), "one again");
}

// Three ways a merge ends early: a file that cannot be read, a refused notice and a refused
// question about unsaved changes. The outline and the requests are checked once, after all three.
TEST_F(MergeTest, ErrorsAndRefusalsChangeNothing)
{
    open(test::fiveTasks());
    const auto before = outline();
    // Valid JSON, but an array where a project object is expected.
    ui.fileAnswers.push_back(FakeDocumentUi::chosen(test::writeFile(folder, "bad.trl", "[1,2]")));
    ui.confirmAnswers.push_back(true);
    mergeOtherTrl(document, ui, ui);
    // `rfind` with position 0 matches only at the beginning, so the detail after the colon is left
    // open.
    EXPECT_EQ(ui.shown.back().rfind("alert 打开文件失败：", 0), 0u);

    ui.fileAnswers.push_back(FakeDocumentUi::chosen(test::writeFile(folder, "other.trl", test::projectJson(""))));
    mergeOtherTrl(document, ui, ui);   // the notice is refused

    // Set by hand, so that the question about saving is asked without editing the tasks that are
    // compared below.
    document.unsavedChanges = true;
    mergeOtherTrl(document, ui, ui);   // saving first is not given up
    EXPECT_EQ(ui.shown.back(), "confirm 您当前的项目计划已经修改，您确定放弃在合入前进行保存吗？");
    EXPECT_EQ(outline(), before);
    EXPECT_TRUE(ui.recalculationRequests.empty());
}

// Adding task by task, each addition renumbering and checking the whole tree: what a merge must equal.
void mergeOneByOne(ProjectDocument& document, RowList& readRows)
{
    document.markers.clear();
    // Indexes the open tasks by identity; tasks added later join the index, so that children can
    // find their parents in it.
    forEachDepthFirst(document.project.rows, [&](Row& row) { document.markers.uuidToRowMap[std::string(*row.uuid)] = &row; });
    // `parent` is used below to find siblings and the parent's identity, so the read rows must be
    // linked first.
    linkParents(readRows, nullptr);
    forEachDepthFirst(readRows, [&](Row& read) {
        const auto matched = document.markers.uuidToRowMap.find(*read.uuid);
        if (matched != document.markers.uuidToRowMap.end()) {
            // Only the list and the name are taken over, since these are what `outline` shows of a
            // matched task.
            matched->second->prevTasks = read.prevTasks;
            matched->second->task = read.task;
            return;
        }
        const RowList& siblings = read.parent ? read.parent->children : readRows;
        std::size_t position = 0;
        // Finds the place among the read siblings by number. The task is in that list, so the loop
        // ends before running past it.
        while (siblings[position]->no != read.no)
            ++position;
        // Taken before the insertion, while the numbers still fit the lists; renumbering needs it
        // to tell which task each old number meant.
        const auto oldMap = numberMapOf(document.project.rows);
        auto added = std::make_unique<Row>();
        added->uuid = read.uuid;
        added->task = read.task;
        // Depth-first order visits a parent before its children, so the parent is already in the
        // index, whether matched or added.
        Row* parent = read.parent ? document.markers.uuidToRowMap.find(*read.parent->uuid)->second : nullptr;
        RowList& list = parent ? parent->children : document.project.rows;
        added->parent = parent;
        // Registered before the next line moves the pointer away; the address stays the same when
        // the list takes the row over.
        document.markers.uuidToRowMap[std::string(*read.uuid)] = added.get();
        // The read place is limited to the end of the list: place 4 in a list of two tasks inserts
        // at 2.
        list.insert(list.begin() + std::ptrdiff_t(std::min(position, list.size())), std::move(added));
        // Must run before the next read task, because a matched task's list replaces the old one
        // in the state reached so far.
        renumberingPass(document.project, oldMap);
    });
}

// Compares the merge with the slow way on 200 random pairs of files. Both start from the same open
// project, and numbers, nesting, names and lists must agree.
TEST_F(MergeTest, RunsOfAdditionsGiveTheSameListsAsAddingOneByOne)
{
    // A fixed seed, so every run tests the same pairs and a failing round can be repeated by its
    // number.
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Open tasks T0..Tn with random lists; the read file keeps some of them, adds new ones
        // between and below, and gives kept tasks new lists in its own numbers.
        std::string open;
        std::string read;
        const int count = 2 + int(random() % 8);
        int readNo = 0;
        for (int k = 0; k < count; ++k) {
            // Draws from 1 to `count` + 3, so a list may name the task itself, a later task or a
            // number no open task has. With two tasks the range is 1 to 5.
            const auto list = [&] { return std::to_string(1 + random() % std::uint32_t(count + 3)); };
            if (!open.empty())
                open += ",";
            open += taskJson("T" + std::to_string(k), k + 1, "t" + std::to_string(k), list());
            if (random() % 3 == 0) {
                read += (read.empty() ? "" : ",")
                        + taskJson("N" + std::to_string(k), ++readNo, "n" + std::to_string(k), list());
            }
            if (random() % 4 != 0) {
                // Taken before the child draws its number, because the read file is numbered
                // depth-first: a parent with 4 has its child at 5.
                const int own = ++readNo;
                std::string children;
                if (random() % 3 == 0)
                    children = taskJson("M" + std::to_string(k), ++readNo, "m" + std::to_string(k), list());
                read += (read.empty() ? "" : ",")
                        + taskJson("T" + std::to_string(k), own, "t" + std::to_string(k), list(), children);
            }
        }
        open = test::projectJson(open);
        read = test::projectJson(read);

        // `this->` is needed because the local text `open` hides the method.
        this->open(open);
        // Moves the rows out of the result, which ends with this statement; a reference to them
        // would dangle.
        auto readRows = std::move(readStorageObject(read)->rows);
        linkParents(readRows, nullptr);
        mergeRows(document, ui, readRows);
        const auto merged = outline();

        this->open(open);
        // Read again from the text, so that nothing the first merge did to its rows can reach the
        // second.
        auto again = std::move(readStorageObject(read)->rows);
        mergeOneByOne(document, again);
        EXPECT_EQ(merged, outline());
    }
}

} // namespace
} // namespace tarnel
