// Writing the project file: exact text, write-read-write round trips, numbers and what cannot be written.
#include "document/file/StorageObject.h"

#include "document/file/FileNormalisation.h"
#include "engine/Recalculate.h"

#include "RandomProjects.h"
#include "StorageObjectTexts.h"
#include "document/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace tarnel {
namespace {

using test::addChild;
using test::asProject;
using test::day;
using test::exact;
using test::task;

// These tests build projects in memory, write them as JSON text and compare that text with
// literals or with what the reader makes of it. The writer gets the file identity as a separate
// argument, so the constant below is passed beside the project. Round trips go from project to
// text, to a read record, through asProject to a second project, and back to text. storedTree
// flattens a row tree into lines, so two trees can be compared by value although their rows are
// different objects.
constexpr const char* fileUuid = "6B29FC40-CA47-1067-B31D-00DD010662DA";

// Every stored field of every task, its depth and its parent, in depth-first order; doubles bit
// for bit.
std::vector<std::string> storedTree(const RowList& rows)
{
    std::vector<std::string> lines;
    forEachDepthFirst(rows, [&lines](Row& row) {
        // The exact helpers print doubles in hexadecimal form and show missing values as absent,
        // so -0.0 differs from 0 and an empty text differs from no text. The parent is given by
        // its number because pointers differ between two trees; this also checks the links that
        // asProject sets after reading.
        lines.push_back(exact(row.uuid) + " " + std::to_string(row.no) + " \"" + row.task.str() + "\" "
                        + exact(row.days) + " " + exact(row.startDate) + " "
                        + exact(row.planningStartDate) + " " + exact(row.planningStartTime) + " \""
                        + row.resource.str() + "\" \"" + row.prevTasks.str() + "\" \"" + row.prevLinks.str() + "\" "
                        + (row.milestone ? "milestone " : "") + std::to_string(int(row.percentComplete)) + " "
                        + exact(row.actualStartDate) + " " + exact(row.actualEndDate) + " "
                        + exact(row.actualStartTime) + " " + exact(row.actualEndTime) + " parent "
                        + (row.parent ? std::to_string(row.parent->no) : "none"));
    });
    return lines;
}

// Gives a parent with one child in which some optional values are set, some are missing and some
// texts are empty. The expected texts in several tests depend on these exact values, so a change
// here must be carried over to them.
Project sampleProject()
{
    Project project;
    auto first = task(1, "设计 \"A\"/B");
    first->uuid = "U1";
    first->days = 2;
    first->planningStartDate = "2024/03/01";
    first->planningStartTime = 0.5;
    first->resource = "张三,李四";
    auto child = task(2, "子任务");
    child->days = 1.5;
    child->startDate = 1709251200;
    // The reset is what keeps planningStartTime out of the child's text. Times left untouched are
    // still written, such as actualEndTime with 1.
    child->planningStartTime.reset();
    child->prevTasks = "1";
    child->actualStartDate = "2024/03/04";
    child->actualStartTime = 0.25;
    // The row is moved into its parent here, so child must not be used after this line.
    addChild(*first, std::move(child));
    project.rows.push_back(std::move(first));
    project.projStartDate = day("2024/03/01");
    project.projPlanningEndDate = day("2024/03/31");
    project.holidayMap = {{"2024/04/04", "清明"}};
    return project;
}

// Missing optional values lose their key, while empty texts such as prevTasks and myStartDate are
// written as "". A task's children come before its actual dates and times, so the parent's last
// members follow the closed children array.
TEST(StorageObject, WritesKeysInOrderWithoutWhitespaceOrNulls)
{
    const auto text = writeStorageObject(sampleProject(), fileUuid);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text,
              R"({"fileUuid":"6B29FC40-CA47-1067-B31D-00DD010662DA","fileTypeVersion":"3.0.0",)"
              R"("rows":[{"uuid":"U1","no":1,"task":"设计 \"A\"/B","days":2,)"
              R"("planningStartDate":"2024/03/01","planningStartTime":0.5,"resource":"张三,李四",)"
              R"("prevTasks":"","children":[{"no":2,"task":"子任务","days":1.5,)"
              R"("startDate":1709251200,"resource":"","prevTasks":"1","children":[],)"
              R"("actualStartDate":"2024/03/04","actualStartTime":0.25,"actualEndTime":1}],)"
              R"("actualStartTime":0,"actualEndTime":1}],"projStartDate":"2024/03/01",)"
              R"("myStartDate":"","projPlanningEndDate":"2024/03/31",)"
              R"("holidayMap":{"2024/04/04":"清明"},"dayOnMap":{}})");
}

TEST(StorageObject, WritesLinksMilestonesAndProgressOnlyWhereThereAreAny)
{
    Project project = sampleProject();
    Row& child = *project.rows[0]->children[0];
    // The compact form is split into an object in the file: 1SS-2.5 becomes number 1, type SS and
    // lag -2.5.
    child.prevLinks = "1SS-2.5";
    child.milestone = true;
    child.percentComplete = 40;
    const auto text = writeStorageObject(project, fileUuid);
    ASSERT_TRUE(text.has_value());
    // The parent has no links, milestone or progress, so its text must pass straight from
    // prevTasks to children.
    EXPECT_NE(text->find(R"("prevTasks":"","children":[{"no":2,)"), std::string::npos);
    EXPECT_NE(text->find(R"("prevTasks":"1","prevLinks":[{"no":1,"type":"SS","lag":-2.5}],"milestone":true,)"
                         R"("percentComplete":40,"children":[])"),
              std::string::npos);
}

TEST(StorageObject, WriteReadWriteIsByteIdenticalAndKeepsEveryStoredValue)
{
    Project project = sampleProject();
    // The space after \x01 ends the hexadecimal escape; a following letter such as e would
    // otherwise be taken as another digit.
    Row& other = *project.rows.emplace_back(task(3, "tab\there, quote \" back \\ ctl \x01 end"));
    other.uuid = "U3";
    other.days = 0.1 + 0.2;
    // Text that is no valid day must survive the round trip, as neither writing nor reading may
    // correct it.
    other.planningStartDate = "not a day";
    other.actualEndDate = "2024/03/09";
    other.actualEndTime = 1.0 / 3;
    other.actualStartTime.reset();
    // Negative zero equals zero in an ordinary comparison; only the exact text in storedTree
    // reveals a lost sign.
    other.startDate = -0.0;
    Row& grandchild = addChild(*project.rows[0]->children[0], task(4, "深"));
    grandchild.days = 1e-7;
    grandchild.resource = "王五";
    grandchild.prevTasks = "1,3";
    grandchild.prevLinks = "1SS+0.1,3SF-2";
    grandchild.percentComplete = 0;
    other.milestone = true;
    other.days = 0;
    other.percentComplete = 100;
    project.dayOnMap = {{"2024/03/09", "补班"}, {"2024/03/10", ""}};

    const auto first = writeStorageObject(project, fileUuid);
    ASSERT_TRUE(first.has_value());
    auto read = readStorageObject(*first);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    // These members are checked before the record is moved into asProject below.
    EXPECT_EQ(read->fileUuid, fileUuid);
    EXPECT_EQ(read->fileTypeVersion, "3.0.0");
    EXPECT_EQ(read->projStartDate, "2024/03/01");
    EXPECT_EQ(read->myStartDate, "");
    EXPECT_EQ(read->projPlanningEndDate, "2024/03/31");
    const Project back = asProject(std::move(*read));
    EXPECT_EQ(storedTree(back.rows), storedTree(project.rows));
    EXPECT_EQ(back.holidayMap, project.holidayMap);
    EXPECT_EQ(back.dayOnMap, project.dayOnMap);
    // Comparing the bytes also covers what storedTree leaves out, such as key order and number
    // format.
    const auto again = writeStorageObject(back, fileUuid);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *first);
}

TEST(StorageObject, WritingSomeTasksAtATimeGivesTheSameText)
{
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        const Project project = test::randomProject(seed, {.maxTasks = 40, .maxDepth = 5});
        const auto whole = writeStorageObject(project, fileUuid);
        ASSERT_TRUE(whole);
        // A slice of 1 stops after each task, 3 stops in the middle of sibling groups or subtrees,
        // and 1000 exceeds the limit of 40 tasks, so a single call has to do.
        for (const std::size_t slice : {std::size_t(1), std::size_t(3), std::size_t(1000)}) {
            StorageObjectWriter writer(project, fileUuid);
            // Starts at 1 because the call that returns true ends the loop without reaching the
            // increment.
            int calls = 1;
            while (!writer.writeTasks(slice))
                ++calls;
            // finish is called only once writeTasks has reported the end. A failure turns into an
            // empty text and shows up as a mismatch.
            EXPECT_EQ(writer.finish().value_or(""), *whole) << slice;
            // The extra call allows for a last one that only finds the end: 40 tasks in slices of
            // 3 may take 40 / 3 + 1 = 14 calls.
            EXPECT_LE(std::size_t(calls), countRows(project.rows) / slice + 1) << slice;
        }
    }
}

TEST(StorageObject, ASavedPlanOpenedAndSavedAgainKeepsItsBytes)
{
    const test::FixedClock clock(day("2024/03/04"));
    // Opened as the window opens a file: read, adopted, recalculated.
    const auto openAndSave = [&](const std::string& text) {
        auto read = readStorageObject(text);
        // An ASSERT cannot be used here, since it returns without a value and this lambda returns
        // a string.
        EXPECT_TRUE(read.has_value());
        Project project = std::move(adoptStorageObject(std::move(*read), clock).project);
        recalculate(project);
        return writeStorageObject(project, fileUuid).value_or("");
    };
    for (const test::RandomProjectShape shape : {test::RandomProjectShape{}, {12, 7}, {120, 3}}) {
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE(seed);
            const auto written = writeStorageObject(test::randomProject(seed, shape), fileUuid);
            ASSERT_TRUE(written);
            const std::string saved = openAndSave(*written);
            // The comparison starts from the first saved text, not from the generated one, because
            // adopting and recalculating may change a project once. After that, opening and saving
            // must change nothing.
            ASSERT_EQ(openAndSave(saved), saved);
        }
    }
}

TEST(StorageObject, WritesTextAsItIsAndEscapesOnlyWhatJsonRequires)
{
    Project project;
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal; without it the string would end at the
    // embedded null and the final full stop would be lost.
    project.rows.push_back(task(1, "2024/03/01 计划 \"q\" \\ \n\t\x01\x7f\b\f\r\x1f\0."s));
    const auto text = writeStorageObject(project, fileUuid);
    ASSERT_TRUE(text.has_value());
    // The DEL character stands in an ordinary literal because raw literals do not process escapes.
    // It is expected unescaped, as JSON requires escapes only for quotes, backslashes and
    // characters below 0x20.
    EXPECT_NE(text->find(R"("task":"2024/03/01 计划 \"q\" \\ \n\t\u0001)"
                         "\x7f" R"(\b\f\r\u001F\u0000.")"),
              std::string::npos);
    EXPECT_EQ(text->find("\\/"), std::string::npos);
    // 8BA1 is the code point of the first Chinese character in the task text, which must stay as
    // UTF-8.
    EXPECT_EQ(text->find("\\u8BA1"), std::string::npos);
}

TEST(StorageObject, WritesNumbersInTheirShortestRoundTripForm)
{
    struct Case { double days; const char* text; };
    const Case cases[] = {
        {2, "2"},       {1.5, "1.5"},        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "-0.0"}, {1e22, "1e+22"},     {5e-324, "5e-324"},
        {-3, "-3"},     {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Project project;
        project.rows.push_back(task(1, "t"));
        project.rows[0]->days = c.days;
        const auto text = writeStorageObject(project, fileUuid);
        ASSERT_TRUE(text.has_value());
        // The comma ends the number, so an expected 1.5 cannot match the beginning of a longer one
        // such as 1.50.
        EXPECT_NE(text->find(std::string("\"days\":") + c.text + ","), std::string::npos) << *text;
        const auto read = readStorageObject(*text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(exact(read->rows[0]->days), exact(c.days));
    }
}

TEST(StorageObject, EveryFiniteDoubleReadsBackBitForBit)
{
    std::mt19937_64 random(7);
    Project project;
    project.rows.push_back(task(1, "t"));
    Row& row = *project.rows[0];
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach tiny, huge and subnormal values alike, which a uniform range
        // of doubles would hardly do. The fixed seed makes a failure repeatable.
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Patterns whose exponent bits are all set are infinities or NaN, which the writer
        // refuses.
        if (!std::isfinite(value))
            continue;
        row.days = value;
        const auto read = readStorageObject(*writeStorageObject(project, fileUuid));
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(exact(read->rows[0]->days), exact(value));
    }
}

TEST(StorageObject, WritingFailsOnANumberThatIsNotFinite)
{
    Project project = sampleProject();
    project.rows[0]->children[0]->actualEndTime = std::nan("");
    auto text = writeStorageObject(project, fileUuid);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().code, Error::Code::NotFinite);
    EXPECT_EQ(text.error().message, "任务 2 的“actualEndTime”不是有限的数值，无法写成 JSON");

    // The child's NaN is still in place, but the parent's days are written before its children, so
    // the error names task 1.
    project.rows[0]->days = -INFINITY;
    text = writeStorageObject(project, fileUuid);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().message, "任务 1 的“days”不是有限的数值，无法写成 JSON");
}

} // namespace
} // namespace tarnel
