// Tree walks: numbering, maps, levels, parents and clearing.
#include "engine/TaskTree.h"

#include "TestTrees.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::makeTree;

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

TEST(TaskTree, NumbersDepthFirstAndAssignsLevels)
{
    auto rows = makeTree({{"task", "", {{"first", "", {{"grandchild"}}}, {"second"}}}});
    const auto all = test::flatten(rows);
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> names;
    std::vector<std::int64_t> numbers;
    for (Row* row : all) {
        names.push_back(row->task);
        numbers.push_back(row->no);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"task", "first", "grandchild", "second"}));
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3, 4}));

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

TEST(TaskTree, SameNumberMeansEqualAndTheLaterTaskWinsTheMap)
{
    auto rows = makeTree({{"a"}, {"b"}});
    rows[1]->no = 1;
    EXPECT_TRUE(*rows[0] == *rows[1]);
    NoToRowMap map;
    std::int64_t highest = 0;
    buildNumberMap(rows, map, highest);
    EXPECT_EQ(map.find(1), rows[1].get());
    EXPECT_EQ(highest, 1);
}

TEST(TaskTree, TaskNumberMapDoesNotFindARemovedTask)
{
    auto rows = makeTree({{"a"}, {"b"}, {"c"}});
    std::unique_ptr<Row> removed = std::move(rows[0]);
    rows.erase(rows.begin());
    RowToNoMap map;
    buildTaskNumberMap(rows, map);
    EXPECT_FALSE(map.contains(removed.get()));
    EXPECT_EQ(removed->no, 1);
    EXPECT_EQ(map.at(rows[0].get()), 2);
}

TEST(TaskTree, DeepTreeIsWalkedAndFreedWithoutRecursion)
{
    RowList rows;
    rows.push_back(std::make_unique<Row>());
    Row* tip = rows[0].get();
    for (int depth = 1; depth < 200000; ++depth) {
        tip->children.push_back(std::make_unique<Row>());
        tip = tip->children[0].get();
    }
    linkParents(rows, nullptr);
    std::int64_t counter = 1;
    renumber(rows, counter);
    EXPECT_EQ(counter, 200001);
    EXPECT_EQ(assignLevels(rows, 0), 199999);
    EXPECT_EQ(countRows(rows), 200000u);
}

} // namespace
} // namespace tarnel
