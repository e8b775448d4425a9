// The key route: which tasks are marked from the tasks that end the project, and that the walk ends
// quickly on loops and on many routes to one task.
#include "engine/KeyRoute.h"

#include "engine/PredecessorLists.h"
#include "TestTrees.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::makeTree;
using test::TaskSpec;

// A forecast end; no day means the forecast left the task unplaced.
struct End {
    const char* day;
    double time = 1;
};

// Sets the ends in depth-first order, walks from the key rows, returns the marked numbers.
std::vector<std::int64_t> markedFrom(const RowList& rows, const std::vector<End>& ends,
                                     const std::vector<std::int64_t>& keyNumbers)
{
    const auto all = test::flatten(rows);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (ends[i].day)
            all[i]->predictEndDate = dateOf(ends[i].day);
        all[i]->predictEndTime = ends[i].time;
    }
    const auto numberMap = numberMapOf(rows);
    std::vector<Row*> keyRows;
    for (auto n : keyNumbers)
        keyRows.push_back(numberMap.find(n));
    const Project project;
    const WorkCalendar calendar({}, {});
    keyRoute(keyRows, numberMap, StartRules{project, calendar});
    std::vector<std::int64_t> marked;
    for (const Row* row : all)
        if (row->isOnKeyRoute)
            marked.push_back(row->no);
    return marked;
}

TEST(KeyRoute, MarksTheTasksThatDecideTheEnd)
{
    struct Case {
        const char* name;
        std::vector<TaskSpec> tasks;
        std::vector<End> ends;
        std::vector<std::int64_t> keyRows;
        std::vector<std::int64_t> marked;
    };
    const Case cases[] = {
        {"a chain", {{"1"}, {"2", "1"}, {"3", "2"}},
         {{"2024/03/04"}, {"2024/03/05"}, {"2024/03/06"}}, {3}, {1, 2, 3}},
        {"the predecessor ending last, and its own chain",
         {{"1"}, {"2", "4"}, {"3", "1,2"}, {"4"}},
         {{"2024/03/05"}, {"2024/03/06", 0.5}, {"2024/03/07"}, {"2024/03/04"}}, {3}, {2, 3, 4}},
        {"two predecessors ending at the same moment", {{"1"}, {"2"}, {"3", "1,2"}},
         {{"2024/03/06", 0.5}, {"2024/03/06", 0.5}, {"2024/03/07"}}, {3}, {1, 2, 3}},
        {"two predecessors within 0.001 of a day", {{"1"}, {"2"}, {"3", "1,2"}},
         {{"2024/03/06", 0.5}, {"2024/03/06", 0.5009}, {"2024/03/07"}}, {3}, {1, 2, 3}},
        {"two predecessors 0.002 of a day apart", {{"1"}, {"2"}, {"3", "2,1"}},
         {{"2024/03/06", 0.502}, {"2024/03/06", 0.5}, {"2024/03/07"}}, {3}, {1, 3}},
        {"a subtask ending with its parent, and its predecessors",
         {{"1"}, {"2", "", {{"3", "1"}, {"4"}}}},
         {{"2024/03/04"}, {"2024/03/06"}, {"2024/03/06"}, {"2024/03/05"}}, {2}, {1, 2, 3}},
        {"subtasks of subtasks ending with them", {{"1", "", {{"2", "", {{"3"}}}}}},
         {{"2024/03/06"}, {"2024/03/06", 0.9995}, {"2024/03/06"}}, {1}, {1, 2, 3}},
        {"several key rows", {{"1"}, {"2", "1"}, {"3"}},
         {{"2024/03/04"}, {"2024/03/06"}, {"2024/03/06"}}, {2, 3}, {1, 2, 3}},
        {"no key rows", {{"1"}, {"2", "1"}}, {{"2024/03/04"}, {"2024/03/05"}}, {}, {}},
        {"predecessors without a forecast end take no part", {{"1"}, {"2"}, {"3", "1,2"}},
         {{nullptr, 0}, {"2024/03/05"}, {"2024/03/07"}}, {3}, {2, 3}},
        {"no predecessor with a forecast end", {{"1"}, {"2", "1"}}, {{nullptr, 0}, {"2024/03/05"}},
         {2}, {2}},
        {"a number of no task", {{"1"}, {"2", "1,9"}}, {{"2024/03/04"}, {"2024/03/05"}}, {2},
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = makeTree(c.tasks);
        EXPECT_EQ(markedFrom(rows, c.ends, c.keyRows), c.marked);
    }
}

TEST(KeyRoute, EndsOnALoopThroughEndingSubtasks)
{
    // Task 1 lists 3 and its subtask 2 inherited that; task 4 sits under task 3 and lists 2.
    // From 3 the walk reaches 4 (ending with it), then 2, which lists 3 again.
    const auto rows = makeTree({{"1", "3", {{"2", "3"}}}, {"3", "", {{"4", "2"}}}});
    const std::vector<End> ends{{"2024/03/04"}, {"2024/03/04"}, {"2024/03/05"}, {"2024/03/05"}};
    EXPECT_EQ(markedFrom(rows, ends, {4, 3}), (std::vector<std::int64_t>{2, 3, 4}));
}

TEST(KeyRoute, WalksATaskReachedByManyRoutesOnce)
{
    // Forty levels of two tasks, each listing both tasks of the level before and all ending at
    // the same moment: 2^40 routes lead back to the first level.
    constexpr int levels = 40;
    std::vector<TaskSpec> tasks;
    for (int level = 0; level < levels; ++level)
        for (int i = 0; i < 2; ++i)
            tasks.push_back(
                {"t", level == 0 ? "" : std::to_string(2 * level - 1) + "," + std::to_string(2 * level)});
    const auto rows = makeTree(tasks);
    const std::vector<End> ends(tasks.size(), End{"2024/03/04"});
    const auto marked = markedFrom(rows, ends, {2 * levels - 1, 2 * levels});
    EXPECT_EQ(marked.size(), tasks.size());
}

} // namespace
} // namespace tarnel
