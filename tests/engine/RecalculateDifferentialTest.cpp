// The fast recalculation gives exactly what the plain one gives, field for field, on random projects.
#include "engine/Recalculate.h"

#include "RandomProjects.h"
#include "TestTrees.h"
#include "reference/ReferenceSchedule.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnel {
namespace {

void expectSameRecalculations(std::uint64_t seed, test::RandomProjectShape shape)
{
    auto fast = test::randomProject(seed, shape);
    auto plain = test::randomProject(seed, shape);
    // The corrected lists of one recalculation are what the next one schedules with.
    for (int pass = 1; pass <= 2; ++pass) {
        recalculate(fast);
        reference::recalculate(plain);
        ASSERT_EQ(reference::outcome(fast), reference::outcome(plain)) << "seed " << seed << ", recalculation " << pass;
    }
}

std::uint64_t seedCount(std::uint64_t usual)
{
    // TARNEL_DIFFERENTIAL_SEEDS runs a longer comparison by hand.
    const char* text = std::getenv("TARNEL_DIFFERENTIAL_SEEDS");
    return text ? std::strtoull(text, nullptr, 10) : usual;
}

TEST(RecalculateDifferential, MatchesThePlainRecalculationOnRandomProjects)
{
    const auto seeds = seedCount(300);
    for (std::uint64_t seed = 1; seed <= seeds; ++seed)
        expectSameRecalculations(seed, {});
}

TEST(RecalculateDifferential, MatchesThePlainRecalculationOnDeepAndLargeProjects)
{
    const auto seeds = seedCount(300) / 3;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        expectSameRecalculations(seed, {12, 7});
        expectSameRecalculations(seed, {120, 3});
    }
}

// A placed parent ends no earlier than any of its placed subtasks, planned and forecast alike
// (unless an actual end says otherwise).
void expectParentsCoverTheirSubtasks(const Project& project, std::uint64_t seed)
{
    forEachDepthFirst(project.rows, [&](const Row& child) {
        const Row* parent = child.parent;
        if (!parent)
            return;
        if (parent->planningRealEndDate && child.planningRealEndDate) {
            EXPECT_GE(momentOf(*parent->planningRealEndDate, parent->planningRealEndTime),
                      momentOf(*child.planningRealEndDate, child.planningRealEndTime))
                << "seed " << seed << ", task " << child.no;
        }
        if (parent->predictEndDate && child.predictEndDate && !parent->actualEndDate) {
            EXPECT_GE(momentOf(*parent->predictEndDate, parent->predictEndTime),
                      momentOf(*child.predictEndDate, child.predictEndTime))
                << "seed " << seed << ", task " << child.no;
        }
    });
}

TEST(RecalculateDifferential, ASettledPlanIsLeftAsItIsByAnotherRecalculation)
{
    const auto seeds = seedCount(300);
    for (const test::RandomProjectShape shape : {test::RandomProjectShape{}, {12, 7}, {120, 3}}) {
        for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
            auto project = test::randomProject(seed, shape);
            recalculate(project);
            const auto settled = reference::outcome(project);
            expectParentsCoverTheirSubtasks(project, seed);
            ASSERT_EQ(recalculate(project), 1) << "seed " << seed;
            ASSERT_EQ(reference::outcome(project), settled) << "seed " << seed;
        }
    }
}

// Plans whose first pass corrects no list but stretches a parent that its new days would place
// elsewhere (its own calendar days other than its subtasks' span): the second pass is run, and gives
// what the plain recalculation gives.
TEST(RecalculateDifferential, AStretchedParentPlacedElsewhereByItsNewDaysTakesASecondPass)
{
    for (const std::uint64_t seed : {1337, 1477, 4824}) {
        auto fast = test::randomProject(seed, {8, 3});
        auto plain = test::randomProject(seed, {8, 3});
        ReplacedLists corrected;
        EXPECT_EQ(recalculate(fast, &corrected), 2) << "seed " << seed;
        EXPECT_TRUE(corrected.empty()) << "seed " << seed;
        reference::recalculate(plain);
        EXPECT_EQ(reference::outcome(fast), reference::outcome(plain)) << "seed " << seed;
    }
}

} // namespace
} // namespace tarnel
