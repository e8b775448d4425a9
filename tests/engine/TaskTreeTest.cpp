// Tree walks: numbering, maps, levels, parents and clearing; inserting, removing and moving tasks.
#include "engine/TaskTree.h"

#include "RandomProjects.h"
#include "TestTrees.h"
#include "engine/PredecessorLists.h"
#include "reference/ReferencePredecessorLists.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace tarnel {
namespace {

using test::makeTree;

// With no tasks, renumber leaves the next free number where it was, the highest number stays 0,
// and assignLevels hands back the level it was given, here 3.
TEST(TaskTree, EmptyTreeLeavesCountersAsGiven)
{
    RowList rows;
    std::int64_t counter = 1;
    renumber(rows, counter);
    EXPECT_EQ(counter, 1);
    NoToRowMap map;
    std::int64_t highest = 0;
    buildNumberMap(rows, map, highest);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(assignLevels(rows, 3), 3);
}

// The name order shows that a task's subtasks come before its next sibling: "grandchild" gets 3
// and "second" gets 4.
TEST(TaskTree, NumbersDepthFirstAndAssignsLevels)
{
    auto rows = makeTree({{"task", "", {{"first", "", {{"grandchild"}}}, {"second"}}}});
    const auto all = test::flatten(rows);
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> names;
    std::vector<std::int64_t> numbers;
    for (Row* row : all) {
        names.push_back(row->task.str());
        numbers.push_back(row->no);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"task", "first", "grandchild", "second"}));
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3, 4}));

    // The return value is the deepest level reached, so three nested tasks starting at level 0
    // give 2.
    EXPECT_EQ(assignLevels(rows, 0), 2);
    EXPECT_EQ(all[0]->level, 0);
    EXPECT_EQ(all[1]->level, 1);
    EXPECT_EQ(all[2]->level, 2);
    EXPECT_EQ(all[3]->level, 1);
}

TEST(TaskTree, LinksParentsAtEveryDepth)
{
    auto rows = makeTree({{"a", "", {{"b", "", {{"c"}}}}}, {"d"}});
    const auto all = test::flatten(rows);
    EXPECT_EQ(all[0]->parent, nullptr);
    EXPECT_EQ(all[1]->parent, all[0]);
    EXPECT_EQ(all[2]->parent, all[1]);
    EXPECT_EQ(all[3]->parent, nullptr);
}

// Clearing is not a return to the defaults: predictEndTime starts at 1 but is cleared to 0, while
// actualEndTime, which is input and not a result, keeps its 1.
TEST(TaskTree, NewTaskDefaultsAndClearingComputedFields)
{
    Row row;
    EXPECT_EQ(row.actualEndTime, 1.0);
    EXPECT_EQ(row.actualStartTime, 0.0);
    EXPECT_EQ(row.planningStartTime, 0.0);
    EXPECT_EQ(row.predictEndTime, 1.0);
    EXPECT_FALSE(row.uuid);

    RowList rows;
    rows.push_back(std::make_unique<Row>());
    rows[0]->isOnKeyRoute = true;
    rows[0]->calendarDays = 4;
    rows[0]->predictEndDate = dateOf("2024/03/05");
    rows[0]->planningRealEndTime = 1;
    clearComputedFields(rows);
    EXPECT_EQ(rows[0]->predictEndTime, 0.0);
    EXPECT_EQ(rows[0]->actualEndTime, 1.0);
    EXPECT_FALSE(rows[0]->isOnKeyRoute);
    EXPECT_EQ(rows[0]->calendarDays, 0.0);
    EXPECT_FALSE(rows[0]->predictEndDate);
    EXPECT_EQ(rows[0]->planningRealEndTime, 0.0);
}

TEST(TaskTree, TheLaterTaskOfANumberWinsTheMap)
{
    auto rows = makeTree({{"a"}, {"b"}});
    // Both tasks now carry number 1, which numbering alone would not produce. The map entry goes
    // to the one met later in the walk.
    rows[1]->no = 1;
    NoToRowMap map;
    std::int64_t highest = 0;
    buildNumberMap(rows, map, highest);
    EXPECT_EQ(map.find(1), rows[1].get());
    EXPECT_EQ(highest, 1);
}

// A walk or a destructor that called itself once per level would risk overflowing the stack here.
// The freeing is tested when rows goes out of scope at the end.
TEST(TaskTree, DeepTreeIsWalkedAndFreedWithoutRecursion)
{
    RowList rows;
    rows.push_back(std::make_unique<Row>());
    Row* tip = rows[0].get();
    for (int depth = 1; depth < 200000; ++depth) {
        tip->children.push_back(std::make_unique<Row>());
        tip = tip->children[0].get();
    }
    // The chain was built by pushing into children directly, so no parent is set until this call.
    linkParents(rows, nullptr);
    std::int64_t counter = 1;
    renumber(rows, counter);
    // One root and 199999 tasks below it take the numbers 1 to 200000, which leaves the counter at
    // 200001 and the deepest level at 199999.
    EXPECT_EQ(counter, 200001);
    EXPECT_EQ(assignLevels(rows, 0), 199999);
    EXPECT_EQ(countRows(rows), 200000u);
}

// Each task as "name under parent @ position #number [list]", depth-first.
std::vector<std::string> describe(const RowList& rows)
{
    std::vector<std::string> lines;
    for (const Row* row : test::flatten(rows))
        lines.push_back(row->task.str() + " under " + (row->parent ? row->parent->task.str() : "top") + " @ "
                        + std::to_string(row->position) + " #" + std::to_string(row->no) + " ["
                        + row->prevTasks.str() + "]");
    return lines;
}

TEST(TaskTree, InsertRemoveAndMoveKeepParentsAndPositions)
{
    auto rows = makeTree({{"a"}, {"b", "", {{"c"}, {"d"}}}, {"e"}});
    // The reference stays usable through the steps below because the lists hold pointers to tasks:
    // a change of place moves the pointer, not the task.
    Row& b = *rows[1];
    auto f = std::make_unique<Row>();
    f->task = "f";
    insertRow(rows, &b, 1, std::move(f));   // a, b (c, f, d), e
    // The insertion at 1 pushed d from position 1 to 2, so the stored positions of later siblings
    // must follow.
    EXPECT_EQ(b.children[2]->position, 2u);

    moveRow(rows, *b.children[2], nullptr, 0);   // d, a, b (c, f), e
    auto removed = removeRow(rows, *rows[1]);    // d, b (c, f), e
    EXPECT_EQ(removed->task, "a");
    EXPECT_EQ(removed->parent, nullptr);
    moveRow(rows, *rows[0], &b, 2);   // b (c, f, d), e: d leaves the top level and joins b's list
    moveRow(rows, *rows[1], nullptr, 0);   // e, b (c, f, d): within its own list

    // Numbers are given anew here, after all the moves, because describe prints them along with
    // the positions and parents.
    std::int64_t counter = 1;
    renumber(rows, counter);
    EXPECT_EQ(describe(rows), (std::vector<std::string>{
                                  "e under top @ 0 #1 []", "b under top @ 1 #2 []",
                                  "c under b @ 0 #3 []", "f under b @ 1 #4 []", "d under b @ 2 #5 []"}));
}

TEST(TaskTree, SubtreeIsToldByIdentity)
{
    auto rows = makeTree({{"a", "", {{"b", "", {{"c"}}}}}, {"d"}});
    const auto all = test::flatten(rows);
    // The first argument is the task looked for, the second the root of the subtree. A task counts
    // as part of its own subtree, as the next line shows.
    EXPECT_TRUE(isInSubtree(*all[2], *all[0]));
    EXPECT_TRUE(isInSubtree(*all[1], *all[1]));
    EXPECT_FALSE(isInSubtree(*all[0], *all[1]));
    all[3]->no = all[0]->no;   // the same number is not the same task
    EXPECT_FALSE(isInSubtree(*all[3], *all[0]));
}

// The same changes made on a plain copy of the tree, which is then built anew: the copy holds the
// tasks by name and the lists by the names they point at.
class PlainTree {
public:
    // Everything here is keyed by name, so names must be unique and not empty, and "top" is kept
    // for the top level. The lists are turned into names at once, while the numbers in them still
    // fit the tree.
    explicit PlainTree(const RowList& rows)
    {
        m_tasks = copy(rows);
        for (const Row* row : test::flatten(rows))
            m_listNames[row->task.str()] = namesOf(row->prevTasks.str(), rows);
    }

    // The parent must exist and the position may be at most the size of its list. The new task's
    // predecessors go into m_listNames, not into its TaskSpec.
    void insert(const std::string& parent, std::size_t position, const std::string& name,
                const std::set<std::string>& listNames)
    {
        auto& list = childrenOf(parent);
        list.insert(list.begin() + std::ptrdiff_t(position), test::TaskSpec{name});
        m_listNames[name] = listNames;
    }
    // The subtasks leave with the task. Its entry in m_listNames stays, as do the mentions of it
    // in other lists; rebuilt passes over names that no longer have a number. The name must be in
    // the tree, since the search result is used unchecked.
    test::TaskSpec remove(const std::string& name)
    {
        auto& list = childrenOf(parentOf(name, m_tasks, "top"));
        const auto at = std::find_if(list.begin(), list.end(), [&](const auto& t) { return t.task == name; });
        test::TaskSpec removed = std::move(*at);
        list.erase(at);
        return removed;
    }
    void move(const std::string& name, const std::string& parent, std::size_t position)
    {
        // Removing comes first, so the position counts in a list that no longer holds the task.
        // The parent's list is looked up only afterwards, because the erase may shift the specs in
        // memory. The parent must lie outside the moved subtree, or it could not be found.
        test::TaskSpec moved = remove(name);
        auto& list = childrenOf(parent);
        list.insert(list.begin() + std::ptrdiff_t(position), std::move(moved));
    }

    // The tree built from scratch, its lists pointing at the same tasks by their new numbers and
    // then checked the plain way.
    Project rebuilt() const
    {
        Project project;
        project.rows = test::makeTree(m_tasks);
        std::map<std::string, std::int64_t> numberOf;
        for (const Row* row : test::flatten(project.rows))
            numberOf[row->task.str()] = row->no;
        for (Row* row : test::flatten(project.rows)) {
            std::set<std::int64_t> numbers;
            // Each task in the tree got its entry from the constructor or from insert, so at()
            // finds one. A removed predecessor has no new number and drops out.
            for (const auto& name : m_listNames.at(row->task.str()))
                if (numberOf.contains(name))
                    numbers.insert(numberOf[name]);
            row->prevTasks = joinPrevNumbers(numbers);
        }
        rebuildNoToRowMap(project);
        // Pointing the lists at new numbers is not enough: a change of shape can close a loop or
        // put a task under its own predecessor, and the check takes such entries out.
        reference::checkPrevTasks(project, project.rows);
        return project;
    }

    // The tasks a list names, by the numbers of `rows`.
    static std::set<std::string> namesOf(const std::string& text, const RowList& rows)
    {
        const auto all = test::flatten(rows);
        std::set<std::string> names;
        // Number n is found at index n - 1, which holds only while rows is numbered 1, 2, 3, ...
        // depth-first. With 5 tasks, 0 and 6 name nothing and are skipped.
        for (auto n : readPrevNumbers(text))
            if (n >= 1 && n <= std::int64_t(all.size()))
                names.insert(all[std::size_t(n - 1)]->task.str());
        return names;
    }

private:
    std::vector<test::TaskSpec> m_tasks;
    std::map<std::string, std::set<std::string>> m_listNames;

    static std::vector<test::TaskSpec> copy(const RowList& rows)
    {
        std::vector<test::TaskSpec> specs;
        // The predecessor text is left empty because rebuilt writes the lists from m_listNames.
        for (const auto& row : rows)
            specs.push_back({row->task.str(), "", copy(row->children)});
        return specs;
    }
    std::vector<test::TaskSpec>& childrenOf(const std::string& parent)
    {
        return parent == "top" ? m_tasks : *find(parent, m_tasks);
    }
    // Gives the subtask list of the named task, not the task itself, or null if the name is not in
    // this part of the tree.
    static std::vector<test::TaskSpec>* find(const std::string& name, std::vector<test::TaskSpec>& list)
    {
        for (auto& t : list) {
            if (t.task == name)
                return &t.children;
            if (auto* found = find(name, t.children))
                return found;
        }
        return nullptr;
    }
    // The owner is the name of the task whose list is being searched, handed down one level at a
    // time. An empty result means "not here, look on", so a parent with an empty name would be
    // missed.
    static std::string parentOf(const std::string& name, const std::vector<test::TaskSpec>& list,
                                const std::string& owner)
    {
        for (const auto& t : list) {
            if (t.task == name)
                return owner;
            if (auto found = parentOf(name, t.children, t.task); !found.empty())
                return found;
        }
        return "";
    }
};

// Each step makes one random change on the real tree and on a plain copy, then compares the
// renumbered tree with one built from scratch. The next step goes on from the real tree.
TEST(TaskTree, RandomChangesOfShapeAgreeWithAPlainRebuild)
{
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Project project = test::randomProject(seed, {.maxTasks = 25, .maxDepth = 4});
        rebuildNoToRowMap(project);
        std::mt19937_64 random(seed);
        const auto below = [&random](std::size_t n) { return std::size_t(random() % n); };
        int created = 0;
        for (int step = 0; step < 25; ++step) {
            SCOPED_TRACE(step);
            // The copy and the old number map must both be taken before the change, while the
            // numbers in the lists still match the tasks.
            PlainTree plain(project.rows);
            const auto all = test::flatten(project.rows);
            // The renumbering overwrites each task's number, so this map is what tells the pass
            // which task an old list entry meant. It may point at a removed task, which must
            // therefore outlive the pass.
            const auto oldMap = numberMapOf(project.rows);
            std::unique_ptr<Row> removed;   // kept until the pass is done, as the commands do
            // A place for a task: a parent (or the top level) and a position there.
            const auto pickParent = [&](const Row* avoid) -> Row* {
                Row* parent = all.empty() || below(4) == 0 ? nullptr : all[below(all.size())];
                // A task cannot go under itself or its own subtasks, so such a pick falls back to
                // the top level.
                return parent && avoid && isInSubtree(*parent, *avoid) ? nullptr : parent;
            };
            const auto nameOf = [](const Row* row) { return row ? row->task.str() : std::string("top"); };
            // 0 inserts, 1 removes, 2 moves. An empty tree can only be inserted into, and below(0)
            // would divide by zero.
            const std::size_t kind = all.empty() ? 0 : below(3);
            if (kind == 0) {
                Row* parent = pickParent(nullptr);
                const std::size_t position = below(childrenOf(project.rows, parent).size() + 1);
                auto row = std::make_unique<Row>();
                row->task = "new " + std::to_string(++created);
                // The number runs from 1 to two past the last task, and "x" is no number at all.
                // With 5 tasks, 6 or 7 may be drawn and names nothing, even though the insertion
                // then creates a sixth task.
                row->prevTasks = std::to_string(1 + below(all.size() + 2)) + ",x";
                // The names are read before insertRow, since the entry refers to the numbering
                // without the new task, and the row is moved away on the next line.
                plain.insert(nameOf(parent), position, row->task.str(), PlainTree::namesOf(row->prevTasks.str(), project.rows));
                insertRow(project.rows, parent, position, std::move(row));
            } else if (kind == 1) {
                Row& row = *all[below(all.size())];
                plain.remove(row.task.str());
                removed = removeRow(project.rows, row);
            } else {
                Row& row = *all[below(all.size())];
                Row* parent = pickParent(&row);
                const std::size_t count = childrenOf(project.rows, parent).size();
                // Within its own list the task is taken out first: a list of 3 then offers
                // positions 0 to 2, while another list of 3 offers 0 to 3, the last one appending.
                const std::size_t position = below(row.parent == parent ? count : count + 1);
                plain.move(row.task.str(), nameOf(parent), position);
                moveRow(project.rows, row, parent, position);
            }
            renumberingPass(project, oldMap);

            const Project expected = plain.rebuilt();
            // Stops at the first difference, as later steps would start from a tree already known
            // to differ.
            ASSERT_EQ(describe(project.rows), describe(expected.rows));
            for (const Row* row : test::flatten(project.rows))
                EXPECT_EQ(project.noToRowMap.find(row->no), row);
            // Together with the lookups above, equal sizes show that no number of a removed task
            // is left in the map.
            EXPECT_EQ(project.noToRowMap.size(), countRows(project.rows));
        }
    }
}

} // namespace
} // namespace tarnel
