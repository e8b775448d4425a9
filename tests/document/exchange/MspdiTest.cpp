// Microsoft Project XML: files as Microsoft Project and minimal writers make them, what is taken
// in another form and said so, refused files, the round trip of generated plans, and another
// planner's importer reading what Tarnel writes.
#include "document/exchange/MspdiExport.h"
#include "document/exchange/MspdiFormat.h"
#include "document/exchange/MspdiImport.h"

#include "MspdiTestSupport.h"
#include "ProjectGenerator.h"
#include "document/TestSupport.h"
#include "document/exchange/ScheduleJson.h"
#include "document/file/FileNormalisation.h"
#include "document/file/StorageObject.h"
#include "document/text/ResourceText.h"
#include "engine/PredecessorLists.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

namespace tarnel {
namespace {

using test::day;
using test::fixture;
using test::opened;
using test::tasksOf;

TEST(MspdiImport, TakesAFileAsMicrosoftProjectWritesIt)
{
    const auto imported = importMspdi(fixture("project2010.xml"));
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(imported->remarks, std::vector<std::string>{"没有导入项目摘要任务"});
    const Project project = opened(*imported);
    EXPECT_EQ(project.projStartDate, day("2026/03/02"));
    EXPECT_EQ(project.holidayMap, (DayMap{{"2026/03/10", "公司活动"}}));
    EXPECT_EQ(project.dayOnMap, (DayMap{{"2026/03/14", "调休"}}));

    struct Expected {
        const char* task;
        int level;
        double days;
        const char* prevTasks;
        const char* resource;
    };
    const Expected expected[] = {
        {"准备", 0, 5, "", ""},
        {"清点物品", 1, 2, "", "张三,李四"},
        {"订搬家公司", 1, 1.5, "2", "李四"},
        {"搬家 & 收尾", 0, 3, "1", ""},
    };
    const auto rows = tasksOf(project);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].task);
        EXPECT_EQ(rows[i]->no, std::int64_t(i + 1));
        EXPECT_EQ(rows[i]->task, expected[i].task);
        EXPECT_EQ(rows[i]->parent ? 1 : 0, expected[i].level);
        EXPECT_EQ(rows[i]->days, expected[i].days);
        EXPECT_EQ(rows[i]->prevTasks, expected[i].prevTasks);
        EXPECT_EQ(rows[i]->resource, expected[i].resource);
    }
    // A fixed start at 13:00 is half a working day in; actual dates end at 17:00, a whole day.
    EXPECT_EQ(rows[2]->planningStartDate, "2026/03/04");
    EXPECT_EQ(rows[2]->planningStartTime, 0.5);
    EXPECT_EQ(rows[1]->actualStartDate, "2026/03/02");
    EXPECT_EQ(rows[1]->actualStartTime, 0.0);
    EXPECT_EQ(rows[1]->actualEndDate, "2026/03/03");
    EXPECT_EQ(rows[1]->actualEndTime, 1.0);
}

TEST(MspdiImport, TakesAMinimalFileWithTheDefaults)
{
    const auto imported = importMspdi(fixture("minimal.xml"));
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_TRUE(imported->remarks.empty());
    const Project project = opened(*imported);
    const auto rows = tasksOf(project);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->days, 2.5);   // 480 minutes a day
    EXPECT_EQ(rows[1]->prevTasks, "1");
    EXPECT_TRUE(project.holidayMap.empty());
}

// A week of Tuesday to Saturday: within the plan's days, Mondays become holidays and Saturdays
// worked days, except where an exception of the calendar says otherwise.
TEST(MspdiImport, WritesAnotherWeekAsTheDaysItChangesWithinThePlan)
{
    const auto imported = importMspdi(fixture("other-week.xml"));
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(imported->remarks, std::vector<std::string>{
                                     "项目日历的工作周不是周一到周五：计划日期范围内不同的日子写成了假日或调休工作日"});
    const Project project = opened(*imported);
    EXPECT_EQ(project.holidayMap, (DayMap{{"2026/03/02", ""}}));
    EXPECT_EQ(project.dayOnMap, (DayMap{{"2026/03/14", ""}}));
}

TEST(MspdiImport, SaysWhatItTookInAnotherFormOrLeftOut)
{
    const auto imported = importMspdi(fixture("odd.xml"));
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(imported->remarks, (std::vector<std::string>{
                                     "任务 4“D”的工期是日历时间（2 个日历日），按日历换成了 1.00 个工作日",
                                     "任务 4“D”的日期限制（类型 3）无法保留，没有导入",
                                     "任务 7“G”的工期“soon”无法读取，按 0.01 天导入",
                                     "没有导入 1 个空任务",
                                     "没有导入 1 个未启用的任务",
                                     "任务 3“C”的前置任务（UID 99）不在文件中，没有导入",
                                     "任务 2“B”的前置任务 1 会形成循环或是它的上级任务，没有导入",
                                     "任务 5“E”的前置任务 4 会形成循环或是它的上级任务，没有导入",
                                 }));
    const Project project = opened(*imported);
    const auto rows = tasksOf(project);
    ASSERT_EQ(rows.size(), 7u);
    // 420 minutes a day; a day and 3.5 hours and half a second is 99,000.5 seconds. D and E hold
    // F, so their days stretch over it.
    const double f = 99000.5 / 25200;
    const double days[] = {2, 1, 0, f, f, f, 0.01};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->days, days[i]) << rows[i]->task;
    // C is a milestone that finishes with A and starts a day (420 minutes) after B starts.
    EXPECT_TRUE(rows[2]->milestone);
    EXPECT_EQ(rows[2]->prevTasks, "1,2");
    EXPECT_EQ(rows[2]->prevLinks, "1FF,2SS+1");
    // An outline that skips levels hangs under the last task above it.
    EXPECT_EQ(rows[5]->parent, rows[4]);
}

TEST(MspdiImport, RefusesWhatIsNotAProjectFileAndExpandsNoEntity)
{
    const std::string ns = R"( xmlns="http://schemas.microsoft.com/project")";
    struct Case {
        const char* name;
        std::string xml;
        std::string messageStart;
    };
    const Case cases[] = {
        {"not XML", "{\"rows\": []}", "不是有效的 XML："},
        {"broken XML", "<Project" + ns + "><Tasks></Project>", "不是有效的 XML："},
        {"no namespace", "<Project/>", "不是 Microsoft Project XML 文件"},
        {"another namespace", R"(<Project xmlns="urn:other"/>)", "不是 Microsoft Project XML 文件"},
        {"another root", "<Plan" + ns + "/>", "不是 Microsoft Project XML 文件"},
        {"a task without UID", "<Project" + ns + "><Tasks><Task><Name>a</Name></Task></Tasks></Project>",
         "第 1 个任务没有编号"},
        {"two tasks with one UID",
         "<Project" + ns + "><Tasks><Task><UID>1</UID></Task><Task><UID>1</UID></Task></Tasks></Project>",
         "第 2 个任务没有编号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto imported = importMspdi(c.xml);
        ASSERT_FALSE(imported);
        EXPECT_TRUE(imported.error().message.starts_with(c.messageStart)) << imported.error().message;
    }

    // A file that declares an entity is not read: no entity is fetched or expanded.
    const auto entity = importMspdi(R"(<!DOCTYPE Project [<!ENTITY secret SYSTEM "file:///etc/hostname">]>)"
                                    "<Project" + ns + "><Tasks><Task><UID>1</UID><Name>&secret;</Name>"
                                    "</Task></Tasks></Project>");
    ASSERT_FALSE(entity);
    EXPECT_EQ(entity.error().message, "文件声明了实体（ENTITY），不予读取");
    const auto expanding = importMspdi(R"(<!DOCTYPE Project [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;">]>)"
                                       "<Project" + ns + "/>");
    EXPECT_FALSE(expanding);
}

TEST(MspdiImport, TakesTasksAsDeepAsAProjectFileHoldsThemAndNoDeeper)
{
    for (const std::size_t levels : {maxTaskLevels, maxTaskLevels + 1}) {
        SCOPED_TRACE(levels);
        std::string xml = R"(<Project xmlns="http://schemas.microsoft.com/project"><Tasks>)";
        for (std::size_t level = 1; level <= levels; ++level)
            xml += "<Task><UID>" + std::to_string(level) + "</UID><OutlineLevel>" + std::to_string(level)
                   + "</OutlineLevel><Duration>PT8H0M0S</Duration></Task>";
        xml += "</Tasks></Project>";
        const auto imported = importMspdi(xml);
        EXPECT_EQ(imported.has_value(), levels == maxTaskLevels);
        if (!imported) {
            EXPECT_EQ(imported.error().message, "任务的层级超过 1000 层");
        }
    }
}

TEST(MspdiFormat, ReadsAndWritesMomentsAndDurations)
{
    struct Moment {
        const char* text;
        double fraction;
    };
    for (const Moment& m : {Moment{"2026-03-04T08:00:00", 0}, Moment{"2026-03-04T10:00:00", 0.25},
                            Moment{"2026-03-04T12:30:00", 0.5}, Moment{"2026-03-04T15:00:00", 0.75},
                            Moment{"2026-03-04T17:00:00", 1}, Moment{"2026-03-04T23:59:00", 1},
                            Moment{"2026-03-04T06:00", 0}, Moment{"2026-03-04", 0}}) {
        SCOPED_TRACE(m.text);
        const auto read = readMspdiDateTime(m.text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->day, day("2026/03/04"));
        EXPECT_EQ(read->fraction, m.fraction);
    }
    EXPECT_EQ(mspdiDateTime(day("2026/03/04"), 0.5), "2026-03-04T12:00:00");
    EXPECT_EQ(mspdiDateTime(day("2026/03/04"), 0.75), "2026-03-04T15:00:00");
    for (const char* wrong : {"", "2026-02-30T08:00:00", "2026-03-04T8:00", "2026-03-04 08:00:00", "tomorrow"})
        EXPECT_FALSE(readMspdiDateTime(wrong)) << wrong;

    EXPECT_EQ(readMspdiDuration("PT8H30M15S"), 8 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(readMspdiDuration("P2DT1.5S"), 2 * 86400 + 1.5);
    for (const char* wrong : {"", "P", "PT", "8H", "PT-8H", "PT8X", "P1H"})
        EXPECT_FALSE(readMspdiDuration(wrong)) << wrong;
    // Written so that reading gives the days back exactly, whatever they are.
    EXPECT_EQ(mspdiDuration(2.5), "PT20H0M0S");
    const auto again = [](double days) { return *readMspdiDuration(mspdiDuration(days)) / 28800; };
    for (const double days : {0.01, 1.0 / 3, 2.5, 7.123456789, 1e-9, 9999.99})
        EXPECT_EQ(again(days), days) << days;
    // Some long durations with many digits have no seconds that divide back to them: they come
    // back a unit in the last place away, and from then on stay as they are.
    const double once = again(12345.6789);
    EXPECT_NEAR(once, 12345.6789, 4e-12);
    EXPECT_EQ(again(once), once);
}

// The same plan before and after, as the window shows it: every task's number, name, days,
// predecessors and computed fields, the fixed starts, actuals and resources, and the day maps.
void expectSamePlan(Project& before, Project& after)
{
    std::ostringstream first;
    std::ostringstream second;
    ASSERT_TRUE(writeScheduleJson(before, first));
    ASSERT_TRUE(writeScheduleJson(after, second));
    EXPECT_EQ(first.str(), second.str());
    // A holiday on a weekend and an extra working day on a weekday change nothing, and have no
    // place in the file.
    const auto effective = [](const DayMap& days, bool weekend) {
        DayMap kept;
        for (const auto& [text, memo] : days)
            if ((std::chrono::weekday{*dateOf(text)}.iso_encoding() >= 6) == weekend)
                kept.emplace(text, memo);
        return kept;
    };
    EXPECT_EQ(effective(before.holidayMap, false), after.holidayMap);
    DayMap worked = effective(before.dayOnMap, true);
    std::erase_if(worked, [&](const auto& entry) { return before.holidayMap.contains(entry.first); });
    EXPECT_EQ(worked, after.dayOnMap);
    const auto a = tasksOf(before);
    const auto b = tasksOf(after);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]->no);
        EXPECT_EQ(a[i]->planningStartDate.value_or(""), b[i]->planningStartDate.value_or(""));
        if (a[i]->planningStartDate) {
            EXPECT_EQ(a[i]->planningStartTime, b[i]->planningStartTime);
        }
        EXPECT_EQ(a[i]->actualStartDate, b[i]->actualStartDate);
        EXPECT_EQ(a[i]->actualEndDate, b[i]->actualEndDate);
        // A name chosen twice is one assignment.
        std::vector<std::string> names;
        for (const std::string& name : resourceNames(a[i]->resource))
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        EXPECT_EQ(resourceText(names), b[i]->resource);
        EXPECT_EQ(a[i]->prevTasks, b[i]->prevTasks);
        EXPECT_EQ(a[i]->prevLinks, b[i]->prevLinks);
        EXPECT_EQ(isMilestone(*a[i]), isMilestone(*b[i]));
        if (a[i]->children.empty()) {
            EXPECT_EQ(a[i]->percentComplete, b[i]->percentComplete);
        }
    }
}

TEST(MspdiRoundTrip, AGeneratedPlanComesBackAsItWent)
{
    for (const std::size_t tasks : {1u, 20u, 300u, 2000u})
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << tasks << " tasks, seed " << seed);
            Project plan = generateProject(tasks, seed);
            // With links of every type and lag, milestones and % complete in the second half.
            if (seed > 1) {
                giveLinkTypes(plan, 0.3, seed);
                forEachDepthFirst(plan.rows, [](Row& row) {
                    if (row.children.empty() && row.no % 7 == 0) {
                        row.milestone = true;
                        row.days = 0;
                    }
                    if (row.children.empty() && row.no % 3 == 0)
                        row.percentComplete = std::uint8_t(row.no % 101);
                });
            }
            // Opened from its file, as both sides are.
            Project before = opened(MspdiImport{*writeStorageObject(plan, "F"), {}});
            const auto imported = importMspdi(mspdiText(before, "plan"));
            ASSERT_TRUE(imported) << imported.error().message;
            EXPECT_EQ(imported->remarks, std::vector<std::string>{});
            Project after = opened(*imported);
            expectSamePlan(before, after);
        }
}

std::string commandOutput(const std::string& command)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    return output;
}

// GNOME Planner's importer of Microsoft Project XML (the stylesheet in planner-data) reads the
// export into a file that its own document type accepts, with every task, link and name.
TEST(MspdiExport, AnotherPlannersImporterReadsIt)
{
    const test::TempFolder folder;
    Project plan = generateProject(200, 7);
    recalculate(plan);
    plan.rows.front()->task = "<名字> & \"引号\"";
    test::writeText(folder / "plan.xml", mspdiText(plan, "plan"));
    const std::string converted = (folder / "plan.planner").string();
    ASSERT_EQ(std::system(("xsltproc -o '" + converted + "' /usr/share/planner/stylesheets/msp2planner.xsl '"
                           + (folder / "plan.xml").string() + "'")
                              .c_str()),
              0);
    EXPECT_EQ(std::system(("xmllint --noout --dtdvalid /usr/share/planner/dtd/mrproject-0.6.dtd '" + converted
                           + "' 2>&1")
                              .c_str()),
              0)
        << commandOutput("xmllint --noout --dtdvalid /usr/share/planner/dtd/mrproject-0.6.dtd '" + converted
                         + "' 2>&1");

    pugi::xml_document planner;
    ASSERT_TRUE(planner.load_file(converted.c_str()));
    std::multiset<std::string> names;
    std::size_t links = 0;
    for (const pugi::xpath_node task : planner.select_nodes("//task"))
        names.insert(task.node().attribute("name").value());
    links = planner.select_nodes("//predecessor").size();
    std::multiset<std::string> expectedNames;
    std::size_t expectedLinks = 0;
    for (const Row* row : tasksOf(plan)) {
        expectedNames.insert(row->task.str());
        expectedLinks += readPrevNumbers(row->prevTasks).size();
    }
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(links, expectedLinks);
}

} // namespace
} // namespace tarnel
