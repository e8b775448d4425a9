// The fast recalculation gives exactly what the plain one gives, field for field, on random projects.
#include "engine/Recalculate.h"

#include "RandomProjects.h"
#include "TestTrees.h"
#include "reference/ReferenceSchedule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tarnel {
namespace {

std::string exact(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string text(const std::optional<Day>& value) { return value ? dayString(*value) : "-"; }
std::string text(const std::optional<double>& value) { return value ? exact(*value) : "-"; }

// Everything a recalculation may change, one line per task and one for the project.
std::vector<std::string> outcome(const Project& project)
{
    std::vector<std::string> lines;
    std::string key;
    for (const Row* row : project.currentKeyRows)
        key += std::to_string(row->no) + " ";
    lines.push_back("project " + text(project.projEndDate) + " " + text(project.projPredictEndDate) + " "
                    + exact(project.projPredictEndTime) + " key " + key);
    forEachDepthFirst(project.rows, [&](Row& row) {
        lines.push_back(std::to_string(row.no) + " [" + row.prevTasks + "] days " + exact(row.days)
                        + " plan " + text(row.planningRealStartDate) + " " + exact(row.planningRealStartTime)
                        + " " + text(row.planningRealEndDate) + " " + exact(row.planningRealEndTime)
                        + " cal " + exact(row.calendarDays) + " predict " + text(row.predictStartDate)
                        + " " + exact(row.predictStartTime) + " " + text(row.predictEndDate) + " "
                        + exact(row.predictEndTime) + " " + exact(row.predictDays) + " "
                        + exact(row.predictCalendarDays) + " delay " + exact(row.actualDelayDays)
                        + (row.isOnKeyRoute ? " key" : "") + " times " + text(row.planningStartTime)
                        + " " + text(row.actualStartTime) + " " + text(row.actualEndTime));
    });
    return lines;
}

void expectSameRecalculations(std::uint64_t seed, test::RandomProjectShape shape)
{
    auto fast = test::randomProject(seed, shape);
    auto plain = test::randomProject(seed, shape);
    // The corrected lists of one recalculation are what the next one schedules with.
    for (int pass = 1; pass <= 2; ++pass) {
        recalculate(fast);
        reference::recalculate(plain);
        ASSERT_EQ(outcome(fast), outcome(plain)) << "seed " << seed << ", recalculation " << pass;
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

} // namespace
} // namespace tarnel
