// Predecessor lists: reading, rewriting, checking, inheriting, closures and the renumbering pass.
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"

#include "RandomProjects.h"
#include "TestTrees.h"
#include "reference/ReferencePredecessorLists.h"
#include "reference/ReferenceSchedule.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnel {
namespace {

using test::makeTree;

// Takes over the rows and builds the number map, which the checks of a single task and the
// closures look tasks up in.
Project projectOf(RowList rows)
{
    Project project;
    project.rows = std::move(rows);
    rebuildNoToRowMap(project);
    return project;
}

// The lists come in task order, so entry k belongs to task k + 1 once the tree is numbered.
std::vector<std::string> prevTasksOf(const RowList& rows)
{
    std::vector<std::string> lists;
    for (Row* row : test::flatten(rows))
        lists.push_back(row->prevTasks.str());
    return lists;
}

TEST(PredecessorLists, ReadsNumbersInTextOrder)
{
    struct Case { const char* text; std::vector<std::int64_t> numbers; };
    // Empty pieces are skipped, while a piece that cannot be read still counts and gives 0.
    // Spaces, fractions, hex and a lone sign are unreadable; a leading plus or zeros are accepted.
    // A number just outside the 64-bit range also becomes 0 instead of wrapping round.
    const Case cases[] = {
        {"", {}},
        {"3,,5,", {3, 5}},
        {"3,x,+4,-2", {3, 0, 4, -2}},
        {",,", {}},
        {"7,7,1", {7, 7, 1}},
        {" 3,3 ,1.5,0x10,+,-", {0, 0, 0, 0, 0, 0}},
        {"9223372036854775807,9223372036854775808", {9223372036854775807, 0}},
        {"-9223372036854775808,-9223372036854775809", {INT64_MIN, 0}},
        {"99999999999999999999999", {0}},
        {"0012", {12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readPrevNumbers(c.text), c.numbers);
    }
    // Sorted by value: as text, "11" would come before "2".
    EXPECT_EQ(joinPrevNumbers({11, 2, 5}), "2,5,11");
    EXPECT_EQ(joinPrevNumbers({}), "");
}

TEST(PredecessorLists, CheckDropsTheEdgeOfALoopVisitedFirst)
{
    // The tasks wait for each other. The last one is visited first, so task 2 loses its entry and
    // task 1 may then keep its own.
    auto project = projectOf(makeTree({{"one", "2"}, {"two", "1"}}));
    checkPrevTasks(project);
    EXPECT_EQ(prevTasksOf(project.rows), (std::vector<std::string>{"2", ""}));
}

// Calls checkOneTask on a nested task, which has both an ancestor and a subtask to refuse. Entries
// that cannot be used vanish without an error, and what remains is sorted and free of duplicates.
TEST(PredecessorLists, CheckDropsNumbersThatCannotBeMeant)
{
    struct Case { const char* name; const char* list; const char* kept; };
    // Task 2 sits under task 1 and has child 3; tasks 4 and 5 are at top level.
    const Case cases[] = {
        {"itself", "2,4", "4"},        {"its parent", "1,4", "4"},  {"its child", "3,4", "4"},
        {"zero and negative", "0,-1,4", "4"}, {"beyond the last task", "4,6,99", "4"},
        {"duplicates and order", "5,4,5", "4,5"}, {"not a number", "x,5", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The names match the numbers given depth first: 1, 2 and 3 are nested in each other, 4
        // and 5 follow. With five tasks, 6 is the first number past the end.
        auto project = projectOf(makeTree({{"1", "", {{"2", c.list, {{"3"}}}}}, {"4"}, {"5"}}));
        Row& row = *project.rows[0]->children[0];
        checkOneTask(project, row);
        EXPECT_EQ(row.prevTasks, c.kept);
    }
}

// Unlike checkOneTask, which drops bad entries, the check of typed text refuses the whole list and
// names the first piece at fault. With "4,6,99" that is 6, although 99 does not exist either.
TEST(PredecessorLists, TypedListIsTakenWholeOrRefusedWithItsPiece)
{
    using Reason = PrevTasksRefusal::Reason;
    struct Case {
        const char* name;
        const char* typed;
        // Either the cell text expected after a successful check, or the reason and the piece of
        // the refusal.
        std::expected<std::string, PrevTasksRefusal> checked;
    };
    // Shortens the table: it wraps the refusal so that it converts to the error side of
    // std::expected.
    const auto refused = [](Reason reason, const char* piece) {
        return std::unexpected(PrevTasksRefusal{reason, piece});
    };
    // Task 2 sits under task 1 and has child 3; tasks 4 and 5 are at top level, and 5 waits for 3.
    const Case cases[] = {
        {"duplicates, spaces and empty pieces", " 4 ,4,, ", "4"},
        {"nothing", "", ""},
        {"itself", "4,2", refused(Reason::Itself, "2")},
        {"its parent", "1,4", refused(Reason::Ancestor, "1")},
        {"its child", "4, 3", refused(Reason::Subtask, "3")},
        {"a task waiting for its child", "5,4", refused(Reason::Loop, "5")},
        {"beyond the last task", "4,6,99", refused(Reason::NoSuchTask, "6")},
        {"zero", "0", refused(Reason::NoSuchTask, "0")},
        {"more digits than any number", "99999999999999999999999", refused(Reason::NoSuchTask, "99999999999999999999999")},
        {"links of each type; the later link to a task stands", "4ss+1.5d, 4FS-2", "4FS-2"},
        {"a start-to-finish link without lag", "4 sf", "4SF"},
        {"a finish-to-start link without lag is a bare number", "4FS+0", "4"},
        {"a link to no task names the number", "4,20SS", refused(Reason::NoSuchTask, "20")},
        {"a lag without a type", "20+2", refused(Reason::NotATaskNumber, "20+2")},
        {"an unknown type", "4XX", refused(Reason::NotATaskNumber, "4XX")},
        {"a lag in weeks", "4SS+1w", refused(Reason::NotATaskNumber, "4SS+1w")},
        {"a lag beyond any calendar", "4SS+1e9", refused(Reason::NotATaskNumber, "4SS+1e9")},
        {"a sign", "-1", refused(Reason::NotATaskNumber, "-1")},
        {"words", "4 5", refused(Reason::NotATaskNumber, "4 5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Task 5 waits for 3, a subtask of 2, and 2 cannot end before its subtask. If 2 also
        // waited for 5 the wait would go round in a circle, which is why "5,4" is refused as a
        // loop.
        auto project = projectOf(makeTree({{"1", "", {{"2", "", {{"3"}}}}}, {"4"}, {"5", "3"}}));
        const Row& row = *project.rows[0]->children[0];
        project.noToRowMap.clear();   // the check must not rely on a map someone built before
        const auto checked = checkTypedPrevTasks(project, row, c.typed);
        // Must stop the test when the outcomes differ, because the lines below read the value or
        // the error of both sides.
        ASSERT_EQ(checked.has_value(), c.checked.has_value());
        if (checked) {
            // Numbers and link types come back separately, so they are joined into cell text
            // again. This shows that "4FS+0" shrinks to "4" and that the later of two links to one
            // task stands.
            EXPECT_EQ(predecessorCellText(checked->prevTasks, checked->prevLinks), *c.checked);
        } else {
            EXPECT_EQ(checked.error().reason, c.checked.error().reason);
            // The piece is given without surrounding spaces, as in "4, 3", where the refusal holds
            // "3".
            EXPECT_EQ(checked.error().piece, c.checked.error().piece);
        }
        // The check only reports. Whether the list was accepted or refused, the row keeps the list
        // it had.
        EXPECT_EQ(row.prevTasks, "");
    }
}

TEST(PredecessorLists, CheckBreaksALongerLoopAtTheTaskVisitedFirst)
{
    // 1 waits for 3, 3 for 2, 2 for 1: task 3 is visited first and loses its entry.
    auto project = projectOf(makeTree({{"1", "3"}, {"2", "1"}, {"3", "2"}}));
    checkPrevTasks(project);
    // With task 3 emptied, 1 waits for 3 and 2 for 1, which is no longer a loop, so both entries
    // stay.
    EXPECT_EQ(prevTasksOf(project.rows), (std::vector<std::string>{"3", "1", ""}));
}

TEST(PredecessorLists, SubtasksInheritTheirAncestorsPredecessors)
{
    auto project = projectOf(makeTree({{"1", "4", {{"2"}, {"3", "", {{"5-ish"}}}}}, {"4"}}));
    // Numbers: 1 (4), 2, 3, 4 (grandchild), 5 (top level). Point 1 at 5 instead.
    project.rows[0]->prevTasks = "5";
    checkPrevTasks(project);
    // The 5 reaches the grandchild, task 4, through task 3, whose own list was empty. Task 5
    // inherits nothing because it lies outside that branch.
    EXPECT_EQ(prevTasksOf(project.rows), (std::vector<std::string>{"5", "5", "5", "5", ""}));
}

// Inherited numbers are written into the subtasks' own lists, where nothing marks them as
// inherited. A later check therefore cannot take them back.
TEST(PredecessorLists, InheritedNumbersStayWhenTheParentLosesThem)
{
    auto project = projectOf(makeTree({{"1", "4", {{"2"}, {"3"}}}, {"4"}}));
    checkPrevTasks(project);
    EXPECT_EQ(prevTasksOf(project.rows), (std::vector<std::string>{"4", "4", "4", ""}));
    // Only the parent is emptied; the second check finds the 4 in both subtasks as if it had been
    // typed there.
    project.rows[0]->prevTasks = "";
    checkPrevTasks(project);
    EXPECT_EQ(prevTasksOf(project.rows), (std::vector<std::string>{"", "4", "4", ""}));
}

TEST(PredecessorLists, RewriteFollowsTheNewNumbersAndDropsRemovedTasks)
{
    auto project = projectOf(makeTree({{"1"}, {"2", "1,3"}, {"3"}}));
    // Has to be taken before the tree changes, because it is the only record of which task each
    // old number meant.
    const auto oldMap = numberMapOf(project.rows);
    // Moved out rather than destroyed, so the row outlives the pass. The empty slot it leaves is
    // erased next.
    auto removed = std::move(project.rows[0]);
    project.rows.erase(project.rows.begin());
    renumberingPass(project, oldMap);
    // The old tasks 2 and 3 are now 1 and 2. In "1,3" the 1 names the removed task and goes, and
    // the 3 becomes 2.
    EXPECT_EQ(prevTasksOf(project.rows), (std::vector<std::string>{"2", ""}));
    // The pass also renews the map, which must lead from the new number to the moved-up row.
    EXPECT_EQ(project.noToRowMap.find(2), project.rows[1].get());
}

TEST(PredecessorLists, RenumberingPassAfterAMoveKeepsTheSameTasks)
{
    auto project = projectOf(makeTree({{"a"}, {"b", "1"}, {"c", "2"}}));
    const auto oldMap = numberMapOf(project.rows);
    // c gets number 1 and a gets 3, while b stays 2. So c, which waits for b, still reads "2", and
    // b, which waits for a, changes from "1" to "3".
    std::swap(project.rows[0], project.rows[2]);   // c, b, a
    renumberingPass(project, oldMap);
    EXPECT_EQ(project.rows[0]->task, "c");
    EXPECT_EQ(prevTasksOf(project.rows), (std::vector<std::string>{"2", "3", ""}));
}

TEST(PredecessorLists, RenumberingPassAgreesWithThePlainRewriteOnAFilesNumbers)
{
    // A file written elsewhere: numbers with gaps, repeats, zero, negatives and huge ones, and a
    // task removed before the pass.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Project project = test::randomProject(seed);
        std::mt19937_64 random(seed);
        const std::int64_t odd[] = {0, -2, 1'000'000'000'000, 3, 3};
        // About one task in four gets an odd number and the rest one below 40, so repeats are
        // common and list entries may name several tasks or none.
        for (Row* row : test::flatten(project.rows))
            row->no = random() % 4 == 0 ? odd[random() % 5] : std::int64_t(random() % 40);
        Project expected = test::randomProject(seed);
        auto expectedAll = test::flatten(expected.rows);
        const auto all = test::flatten(project.rows);
        // Both projects come from one seed and have the same shape, so position k is the same task
        // in each.
        for (std::size_t k = 0; k < all.size(); ++k)
            expectedAll[k]->no = all[k]->no;

        // Both maps are taken after the odd numbers are set and before the removal, the same order
        // as in a real change.
        const auto oldMap = numberMapOf(project.rows);
        const auto expectedOldMap = numberMapOf(expected.rows);
        // Declared outside the condition so that the removed rows live until both rewrites are
        // done.
        std::unique_ptr<Row> removed, expectedRemoved;
        if (project.rows.size() > 1) {
            removed = removeRow(project.rows, *project.rows[0]);
            expectedRemoved = removeRow(expected.rows, *expected.rows[0]);
        }
        renumberAndRewrite(project, oldMap);

        std::int64_t counter = 1;
        // The new numbers must be in place before newMap is built, since that map records the
        // number each row has now. The rewrite then goes from old number to row to new number.
        renumber(expected.rows, counter);
        reference::RowToNoMap newMap;
        reference::buildTaskNumberMap(expected.rows, newMap);
        reference::rewritePrevTasks(expected.rows, expectedOldMap, newMap);
        EXPECT_EQ(prevTasksOf(project.rows), prevTasksOf(expected.rows));
    }
}

TEST(PredecessorLists, ShortFormNumbersAnAppendedTask)
{
    auto project = projectOf(makeTree({{"a"}, {"b", "1"}}));
    project.rows.push_back(std::make_unique<Row>());
    // Needs no map of old numbers: a task added at the end moves no other task, so the existing
    // lists stay right.
    shortRenumberingPass(project);
    EXPECT_EQ(project.rows[2]->no, 3);
    EXPECT_EQ(project.noToRowMap.find(3), project.rows[2].get());
}

TEST(PredecessorLists, ClosureFollowsListsAndKeepsUnknownNumbers)
{
    auto project = projectOf(makeTree({{"1"}, {"2", "1"}, {"3", "2,9"}, {"4", "0,3"}}));
    // From 4 the walk reaches 3, then 2 and 9, then 1. The 0 is left out, but 9 is kept although
    // no task has it.
    EXPECT_EQ(reference::predecessorClosure(project, 4), (std::set<std::int64_t>{1, 2, 3, 9}));
    // Clears the remembered closures, so the next call starts from nothing and the last check sees
    // only what that call stored.
    project.tracedRowNoToPrevMap.clear();
    EXPECT_EQ(reference::predecessorClosure(project, 9), (std::set<std::int64_t>{}));
    EXPECT_FALSE(project.tracedRowNoToPrevMap.contains(9));   // beyond the map: not memoised
}

TEST(PredecessorLists, ClosureOfALoopEnds)
{
    auto project = projectOf(makeTree({{"1", "3"}, {"2", "1"}, {"3", "2"}}));
    // Going round the loop leads back to the start, so task 1 appears in its own closure.
    EXPECT_EQ(reference::predecessorClosure(project, 1), (std::set<std::int64_t>{1, 2, 3}));
}

} // namespace
} // namespace tarnel
