// Microsoft Project XML links of every type with their lags, milestones and % complete coming in.
#include "document/exchange/MspdiImport.h"

#include "MspdiTestSupport.h"
#include "engine/PredecessorLinks.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::opened;
using test::tasksOf;

TEST(MspdiImport, TakesLinkTypesWorkingLagsMilestonesAndPercentComplete)
{
    // 480 minutes a day: a lag of 4800 tenths of a minute is one working day.
    const auto link = [](int uid, int type, long long lag, int format) {
        return "<PredecessorLink><PredecessorUID>" + std::to_string(uid) + "</PredecessorUID><Type>"
               + std::to_string(type) + "</Type><LinkLag>" + std::to_string(lag) + "</LinkLag><LagFormat>"
               + std::to_string(format) + "</LagFormat></PredecessorLink>";
    };
    const std::string xml =
        R"(<Project xmlns="http://schemas.microsoft.com/project"><MinutesPerDay>480</MinutesPerDay><Tasks>)"
        "<Task><UID>1</UID><Name>A</Name><Duration>PT40H0M0S</Duration><PercentComplete>40</PercentComplete></Task>"
        "<Task><UID>2</UID><Name>B</Name><Duration>PT8H0M0S</Duration>" + link(1, 3, 4800, 7) + link(1, 3, -2400, 5)
        + "</Task><Task><UID>3</UID><Name>C</Name><Duration>PT8H0M0S</Duration>" + link(1, 1, 4800, 8)
        + link(2, 9, 0, 7) + "</Task><Task><UID>4</UID><Name>D</Name><Duration>PT0H0M0S</Duration>"
        + link(1, 2, 48000000000000, 7) + "</Task><Task><UID>5</UID><Name>E</Name><Duration>PT8H0M0S</Duration>"
          "<Milestone>1</Milestone><PercentComplete>250</PercentComplete></Task></Tasks></Project>";
    const auto imported = importMspdi(xml);
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(imported->remarks, (std::vector<std::string>{
                                     "任务 3“C”与前置任务 1 之间的延隔（1.00 天）没有导入",
                                     "任务 3“C”与前置任务 2 的关联是“9”，改为完成-开始",
                                     "任务 4“D”与前置任务 1 之间的延隔（10000000000.00 天）没有导入",
                                 }));
    const Project project = opened(*imported);
    const auto rows = tasksOf(project);
    ASSERT_EQ(rows.size(), 5u);
    // The later of two links to one task stands: B starts half a day before A starts, at the
    // project start.
    EXPECT_EQ(rows[1]->prevLinks, "1SS-0.5");
    EXPECT_EQ(rows[2]->prevTasks, "1,2");
    EXPECT_EQ(rows[2]->prevLinks, "");
    EXPECT_EQ(rows[3]->prevLinks, "1SF");
    // A task of no duration keeps its 0 days without being a milestone; a milestone has 0 days.
    EXPECT_EQ(rows[3]->days, 0);
    EXPECT_FALSE(rows[3]->milestone);
    EXPECT_TRUE(rows[4]->milestone);
    EXPECT_EQ(rows[4]->days, 0);
    EXPECT_EQ(rows[0]->percentComplete, 40);
    EXPECT_EQ(rows[4]->percentComplete, noPercentComplete);
}

} // namespace
} // namespace tarnel
