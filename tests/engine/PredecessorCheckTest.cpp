// The tree-wide predecessor check gives exactly what checking task by task gives.
#include "engine/PredecessorLists.h"

#include "RandomProjects.h"
#include "TestTrees.h"
#include "reference/ReferencePredecessorLists.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

// Gives one entry per task in tree order, so two projects of the same shape can be compared
// position by position, and a failure prints both sets of lists.
std::vector<std::string> listsOf(const RowList& rows)
{
    std::vector<std::string> lists;
    for (Row* row : test::flatten(rows))
        lists.push_back(row->prevTasks.str());
    return lists;
}

// Both checks rewrite the lists in place, so each needs a project of its own; the callers build
// the same one twice from one seed.
void expectSameAsReference(Project fast, Project reference)
{
    checkPrevTasks(fast);
    // The reference check looks tasks up by number and needs this map first. The tree-wide check
    // is called without such a step.
    rebuildNoToRowMap(reference);
    reference::checkPrevTasks(reference, reference.rows);
    EXPECT_EQ(listsOf(fast.rows), listsOf(reference.rows));
}

TEST(PredecessorCheck, MatchesTaskByTaskCheckOnRandomProjects)
{
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        expectSameAsReference(test::randomProject(seed), test::randomProject(seed));
    }
}

TEST(PredecessorCheck, MatchesTaskByTaskCheckOnDenseLoops)
{
    // List entries are mostly drawn from the project's own task numbers, so in a small project
    // they meet more often and close more loops.
    const test::RandomProjectShape shapes[] = {{8, 2}, {60, 3}, {12, 6}};
    for (const auto& shape : shapes)
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE(seed);
            expectSameAsReference(test::randomProject(seed, shape), test::randomProject(seed, shape));
        }
}

// Lists that name only earlier tasks (and ancestors, duplicates, text that is no number) cannot
// close a loop, but still need inheriting and rewriting.
Project withOnlyEarlierTasksListed(std::uint64_t seed)
{
    auto project = test::randomProject(seed);
    for (Row* row : test::flatten(project.rows)) {
        std::string kept;
        std::string_view rest = row->prevTasks;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            const auto piece = rest.substr(0, comma);
            // Text that is no number reads as 0 and passes, and so does the task's own number.
            // Task 3 with "5,2,x,3" keeps "2,x,3,".
            if (readPrevPiece(piece) <= row->no)
                kept.append(piece).append(",");
            // Without the test for npos, adding 1 would wrap to 0 and the last piece would be read
            // again without end.
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        // Assigned only after the loop, because rest is a view of the old list.
        row->prevTasks = kept;
    }
    return project;
}

TEST(PredecessorCheck, MatchesTaskByTaskCheckWhenListsNameOnlyEarlierTasks)
{
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        expectSameAsReference(withOnlyEarlierTasksListed(seed), withOnlyEarlierTasksListed(seed));
    }
}

TEST(PredecessorCheck, ARingLosesOneEdge)
{
    std::vector<test::TaskSpec> ring;
    const int size = 2000;
    // Task 1 waits for the last task and each other task for the one before it, which closes a
    // single loop through 2000 tasks.
    for (int k = 1; k <= size; ++k)
        ring.push_back({"t", std::to_string(k == 1 ? size : k - 1)});
    Project project;
    project.rows = test::makeTree(ring);
    checkPrevTasks(project);
    // The last task is visited first and loses its only entry. That opens the ring, so the rest
    // must keep theirs.
    EXPECT_EQ(project.rows.back()->prevTasks, "");
    EXPECT_EQ(project.rows.front()->prevTasks, std::to_string(size));
    // Index 1998 holds task 1999, the neighbour of the emptied one, which still waits for 1998.
    EXPECT_EQ(project.rows[size - 2]->prevTasks, std::to_string(size - 2));
}

TEST(PredecessorCheck, OneTaskCheckMatchesTheTraceOnRandomProjects)
{
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        auto fast = test::randomProject(seed);
        auto reference = test::randomProject(seed);
        const auto fastRows = test::flatten(fast.rows);
        const auto referenceRows = test::flatten(reference.rows);
        // Each check sees the lists already shortened by the checks before it, so the two projects
        // must be worked through in step.
        for (std::size_t k = 0; k < fastRows.size(); ++k) {
            checkOneTask(fast, *fastRows[k]);
            reference::checkOneTask(reference, *referenceRows[k]);
            // Stops at the first difference, since later tasks would differ only as a result of
            // it.
            ASSERT_EQ(fastRows[k]->prevTasks, referenceRows[k]->prevTasks) << "task " << k + 1;
        }
    }
}

} // namespace
} // namespace tarnel
