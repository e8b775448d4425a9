// What a recalculation removed from the lists of an opened file, counted and named.
#include "document/RemovedPrevNumbers.h"

#include "engine/Recalculate.h"

#include "TestTrees.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

std::string removedAfterRecalculating(Project project)
{
    ReplacedLists corrected;
    recalculate(project, &corrected);
    return removedPrevNumbersText(corrected);
}

TEST(RemovedPrevNumbers, CountsTheNumbersThatWentAndNamesAtMostTenTasks)
{
    using test::makeProject;
    EXPECT_EQ(removedAfterRecalculating(makeProject({{"1"}, {"2", "1"}, {"3", "2,1"}})), "");
    // Order and duplicates are put right, but nothing went.
    EXPECT_EQ(removedAfterRecalculating(makeProject({{"1"}, {"2"}, {"3", "2,1,2"}})), "");
    // Inherited numbers are added, not removed.
    EXPECT_EQ(removedAfterRecalculating(makeProject({{"1"}, {"2", "1", {{"3"}}}})), "");
    EXPECT_EQ(removedAfterRecalculating(makeProject({{"1"}, {"2", "9,x,1"}, {"3", "3"}})),
              "3 个序号，来自任务 2、3");

    std::vector<test::TaskSpec> many;
    for (int n = 1; n <= 12; ++n)
        many.push_back({"t", "99"});
    EXPECT_EQ(removedAfterRecalculating(makeProject(many)),
              "12 个序号，来自任务 1、2、3、4、5、6、7、8、9、10 等 12 个任务");
}

} // namespace
} // namespace tarnel
