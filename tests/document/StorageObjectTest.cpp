// The project file: exact text, write-read-write round trips, presence rules, read errors.
#include "document/StorageObject.h"

#include "RandomProjects.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace tarnel {
namespace {

using test::addChild;
using test::day;
using test::task;

// The expected text in WritesKeysInOrderWithoutWhitespaceOrNulls repeats this identity, so the two
// must be changed together.
constexpr const char* fileUuid = "6B29FC40-CA47-1067-B31D-00DD010662DA";

// The read record as a project, without any normalisation, so that it writes back as it was.
Project asProject(StorageObject storage)
{
    Project project;
    project.rows = std::move(storage.rows);
    // storedTree prints each task's parent, so the links have to be set once the rows are in their
    // final place.
    linkParents(project.rows, nullptr);
    project.projStartDate = dateOf(storage.projStartDate);
    project.myStartDate = dateOf(storage.myStartDate);
    // An end date that was absent stays unset, so that writing leaves the key out again.
    if (storage.projPlanningEndDate)
        project.projPlanningEndDate = dateOf(*storage.projPlanningEndDate);
    project.holidayMap = std::move(storage.holidayMap);
    project.dayOnMap = std::move(storage.dayOnMap);
    return project;
}

// Hexadecimal notation shows a double without rounding. It tells 0.1 + 0.2 from 0.3 and -0.0 from
// 0.0, which an ordinary comparison would call equal.
std::string exact(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string exact(const std::optional<double>& value) { return value ? exact(*value) : "absent"; }
std::string exact(const std::optional<std::string>& value)
{
    // The quotes keep an empty text, shown as "", apart from a missing one, shown as absent.
    return value ? "\"" + *value + "\"" : "absent";
}

// Every stored field of every task, its depth and its parent, in depth-first order; doubles bit
// for bit.
std::vector<std::string> storedTree(const RowList& rows)
{
    // One line for each task, so that a failed comparison points to the task that differs. The
    // parent appears by its number, which identifies it only while the numbers in a project are
    // unique.
    std::vector<std::string> lines;
    forEachDepthFirst(rows, [&lines](Row& row) {
        lines.push_back(exact(row.uuid) + " " + std::to_string(row.no) + " \"" + row.task + "\" "
                        + exact(row.days) + " " + exact(row.startDate) + " "
                        + exact(row.planningStartDate) + " " + exact(row.planningStartTime) + " \""
                        + row.resource + "\" \"" + row.prevTasks + "\" "
                        + exact(row.actualStartDate) + " " + exact(row.actualEndDate) + " "
                        + exact(row.actualStartTime) + " " + exact(row.actualEndTime) + " parent "
                        + (row.parent ? std::to_string(row.parent->no) : "none"));
    });
    return lines;
}

// One task with most of its optional values and a subtask with others, so that both written and
// left-out keys occur. The subtask has no identity, the first task no start date, and the project
// no start date of the user's own.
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
    // A task made by the helper has a time here, so it must be cleared for the key to be left out.
    child->planningStartTime.reset();
    child->prevTasks = "1";
    child->actualStartDate = "2024/03/04";
    child->actualStartTime = 0.25;
    addChild(*first, std::move(child));
    project.rows.push_back(std::move(first));
    project.projStartDate = day("2024/03/01");
    project.projPlanningEndDate = day("2024/03/31");
    project.holidayMap = {{"2024/04/04", "清明"}};
    return project;
}

TEST(StorageObject, WritesKeysInOrderWithoutWhitespaceOrNulls)
{
    const auto text = writeStorageObject(sampleProject(), fileUuid);
    ASSERT_TRUE(text.has_value());
    // The order is part of the format: the actual dates and times come after the children. Absent
    // optional values leave no key behind, but an unset myStartDate is written as an empty text
    // and an empty map as {}. The actual times 0 and 1 were not set in the sample; they come with
    // a new task.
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

TEST(StorageObject, WriteReadWriteIsByteIdenticalAndKeepsEveryStoredValue)
{
    Project project = sampleProject();
    // The blank after \x01 is needed: a hexadecimal escape takes as many digits as follow, and the
    // "e" of "end" would be one of them.
    Row& other = *project.rows.emplace_back(task(3, "tab\there, quote \" back \\ ctl \x01 end"));
    other.uuid = "U3";
    other.days = 0.1 + 0.2;
    // Text that is no date has to survive as it is, neither dropped nor put right.
    other.planningStartDate = "not a day";
    other.actualEndDate = "2024/03/09";
    other.actualEndTime = 1.0 / 3;
    other.actualStartTime.reset();
    // Negative zero equals zero, so only the exact form used in storedTree shows whether its sign
    // was lost.
    other.startDate = -0.0;
    // Three levels deep, so that the parent links are checked below the first level too: this
    // task's parent is number 2.
    Row& grandchild = addChild(*project.rows[0]->children[0], task(4, "深"));
    grandchild.days = 1e-7;
    grandchild.resource = "王五";
    project.dayOnMap = {{"2024/03/09", "补班"}, {"2024/03/10", ""}};

    const auto first = writeStorageObject(project, fileUuid);
    ASSERT_TRUE(first.has_value());
    auto read = readStorageObject(*first);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->fileUuid, fileUuid);
    EXPECT_EQ(read->fileTypeVersion, "3.0.0");
    EXPECT_EQ(read->projStartDate, "2024/03/01");
    EXPECT_EQ(read->myStartDate, "");
    EXPECT_EQ(read->projPlanningEndDate, "2024/03/31");
    // The record is moved from here, so its own members had to be checked before.
    const Project back = asProject(std::move(*read));
    EXPECT_EQ(storedTree(back.rows), storedTree(project.rows));
    EXPECT_EQ(back.holidayMap, project.holidayMap);
    EXPECT_EQ(back.dayOnMap, project.dayOnMap);
    const auto again = writeStorageObject(back, fileUuid);
    ASSERT_TRUE(again.has_value());
    // Comparing the trees shows that the values survive; comparing the bytes adds that order,
    // number form and left-out keys do too.
    EXPECT_EQ(*again, *first);
}

TEST(StorageObject, WritingSomeTasksAtATimeGivesTheSameText)
{
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // The seed fixes the project, so a failure names a case that can be run again.
        const Project project = test::randomProject(seed, {.maxTasks = 40, .maxDepth = 5});
        const auto whole = writeStorageObject(project, fileUuid);
        ASSERT_TRUE(whole);
        // One task at a time, a few, and more than the 40 a project can have, which must be done
        // in a single call.
        for (const std::size_t slice : {std::size_t(1), std::size_t(3), std::size_t(1000)}) {
            StorageObjectWriter writer(project, fileUuid);
            // Starts at 1 because the call that reports the end does not enter the loop body.
            int calls = 1;
            while (!writer.writeTasks(slice))
                ++calls;
            // A failed writer gives an empty text here, which then shows as a difference.
            EXPECT_EQ(writer.finish().value_or(""), *whole) << slice;
            // With 40 tasks and slices of 3 this allows 40 / 3 + 1 = 14 calls. The added one
            // covers the last, incomplete slice.
            EXPECT_LE(std::size_t(calls), countRows(project.rows) / slice + 1) << slice;
        }
    }
}

TEST(StorageObject, WritesTextAsItIsAndEscapesOnlyWhatJsonRequires)
{
    Project project;
    project.rows.push_back(task(1, "2024/03/01 计划 \"q\" \\ \n\t\x01\x7f"));
    const auto text = writeStorageObject(project, fileUuid);
    ASSERT_TRUE(text.has_value());
    // The raw part holds backslashes as they must stand in the file. The second literal holds the
    // real byte 0x7F, which JSON allows unescaped, followed by the closing quote of the value.
    EXPECT_NE(text->find(R"("task":"2024/03/01 计划 \"q\" \\ \n\t\u0001)" "\x7f\""),
              std::string::npos);
    EXPECT_EQ(text->find("\\/"), std::string::npos);
    // U+8BA1 is 计, the first Chinese character of the task's name: it must be in the file as
    // UTF-8, not as an escape.
    EXPECT_EQ(text->find("\\u8BA1"), std::string::npos);
}

TEST(StorageObject, WritesNumbersInTheirShortestRoundTripForm)
{
    struct Case { double days; const char* text; };
    // Whole numbers get no fraction, except negative zero, which is written as -0.0. 0.1 + 0.2
    // needs 17 digits to read back as itself, and 5e-324 is the smallest positive double.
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
        // The comma belongs to the search: without it, "2" would also be found in "2.5".
        EXPECT_NE(text->find(std::string("\"days\":") + c.text + ","), std::string::npos) << *text;
        const auto read = readStorageObject(*text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(exact(read->rows[0]->days), exact(c.days));
    }
}

TEST(StorageObject, EveryFiniteDoubleReadsBackBitForBit)
{
    // A fixed seed, so each run tests the same values.
    std::mt19937_64 random(7);
    Project project;
    project.rows.push_back(task(1, "t"));
    Row& row = *project.rows[0];
    for (int i = 0; i < 20000; ++i) {
        // Random bits instead of random numbers spread the values over all exponents, with
        // subnormals and both signs among them.
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs have no JSON form. One exponent in 2,048 stands for them, so about
        // ten of the 20,000 are skipped.
        if (!std::isfinite(value))
            continue;
        row.days = value;
        // The writer's result is used unchecked, as the only number that changes has just been
        // found finite.
        const auto read = readStorageObject(*writeStorageObject(project, fileUuid));
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(exact(read->rows[0]->days), exact(value));
    }
}

TEST(StorageObject, WritingFailsOnANumberThatIsNotFinite)
{
    Project project = sampleProject();
    // In a subtask, so that the message has to name the task that holds the number and not the one
    // above it.
    project.rows[0]->children[0]->actualEndTime = std::nan("");
    auto text = writeStorageObject(project, fileUuid);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().code, Error::Code::NotFinite);
    EXPECT_EQ(text.error().message, "任务 2 的“actualEndTime”不是有限的数值，无法写成 JSON");

    // The subtask's NaN is still there; the error must name task 1, which is written before its
    // children.
    project.rows[0]->days = -INFINITY;
    text = writeStorageObject(project, fileUuid);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().message, "任务 1 的“days”不是有限的数值，无法写成 JSON");
}

// ---- Reading: presence rules and errors -------------------------------------------------------

using Members = std::vector<std::pair<std::string, std::string>>;

std::string objectText(const Members& members)
{
    std::string text = "{";
    // A length above 1 means that a member already follows the brace, so a comma is due. {"a",
    // "1"} and {"b", "2"} become {"a":1,"b":2}. Neither names nor values are escaped here.
    for (const auto& [key, value] : members)
        text += (text.size() > 1 ? ",\"" : "\"") + key + "\":" + value;
    return text + "}";
}

// A valid task with each optional key present, so that a test which takes out or spoils one key
// sees the effect of that key alone.
const Members baseTask = {
    {"uuid", R"("U")"},           {"no", "1"},
    {"task", R"("t")"},           {"days", "1"},
    {"startDate", "0"},           {"planningStartDate", R"("2024/03/01")"},
    {"planningStartTime", "0.5"}, {"resource", R"("")"},
    {"prevTasks", R"("")"},       {"children", "[]"},
    {"actualStartDate", R"("2024/03/02")"}, {"actualEndDate", R"("2024/03/03")"},
    {"actualStartTime", "0.25"},  {"actualEndTime", "0.75"},
};

// `rows` is put in as it is, so the caller gives the whole JSON value, brackets included.
Members baseRoot(const std::string& rows)
{
    return {{"fileUuid", R"("F")"},          {"fileTypeVersion", R"("3.0.0")"},
            {"rows", rows},                  {"projStartDate", R"("2024/03/01")"},
            {"myStartDate", R"("2024/03/01")"}, {"projPlanningEndDate", R"("2024/03/31")"},
            {"holidayMap", "{}"},            {"dayOnMap", "{}"}};
}

// Sets a member's value, or removes the member when value is null.
Members with(Members members, const std::string& key, const char* value)
{
    // The old member goes first and the new one is added at the end, so a changed key also changes
    // its place. The tests therefore rely on the reader taking keys in any order.
    std::erase_if(members, [&key](const auto& member) { return member.first == key; });
    if (value)
        members.emplace_back(key, value);
    return members;
}

std::string fileWithTask(const Members& taskMembers)
{
    return objectText(baseRoot("[" + objectText(taskMembers) + "]"));
}

// How a read key shows, for the table below.
std::string shownField(const StorageObject& storage, const std::string& key)
{
    // Needs at least one task; `at` throws on an empty list.
    const Row& row = *storage.rows.at(0);
    // Functions rather than texts, so that only the field asked for is put into words.
    const std::map<std::string, std::function<std::string()>> fields = {
        {"uuid", [&] { return exact(row.uuid); }},
        {"no", [&] { return std::to_string(row.no); }},
        {"startDate", [&] { return exact(row.startDate); }},
        {"planningStartDate", [&] { return exact(row.planningStartDate); }},
        {"planningStartTime", [&] { return exact(row.planningStartTime); }},
        {"actualStartDate", [&] { return exact(row.actualStartDate); }},
        {"actualEndDate", [&] { return exact(row.actualEndDate); }},
        {"actualStartTime", [&] { return exact(row.actualStartTime); }},
        {"actualEndTime", [&] { return exact(row.actualEndTime); }},
        {"fileUuid", [&] { return exact(storage.fileUuid); }},
        {"fileTypeVersion", [&] { return storage.fileTypeVersion; }},
        {"projPlanningEndDate", [&] { return exact(storage.projPlanningEndDate); }},
        {"projStartDate", [&] { return storage.projStartDate; }},
        {"holidayMap", [&] { return std::to_string(storage.holidayMap.size()); }},
    };
    const auto found = fields.find(key);
    // A key without an entry, such as an unknown one, gives "read": all that is checked is that
    // the file was accepted.
    return found == fields.end() ? "read" : found->second();
}

std::string outcome(const std::expected<StorageObject, Error>& read, const std::string& key)
{
    // Either the value read or the name of the error, so that one column of the table can expect
    // both.
    if (read)
        return shownField(*read, key);
    switch (read.error().code) {
    case Error::Code::MissingKey:
        return "MissingKey";
    case Error::Code::WrongType:
        return "WrongType";
    case Error::Code::BadValue:
        return "BadValue";
    default:
        return "other error";
    }
}

TEST(StorageObject, ReadsEachKeyByItsPresenceRule)
{
    struct Case {
        bool inTask;
        std::string key;
        const char* value;   // null: the key is left out
        std::string expected;
    };
    // Null counts as absent for an optional key but as a wrong type for a required one. An empty
    // identity counts as absent too, while an empty planned date stays an empty text. "no" accepts
    // 3.0 as 3 and refuses 2.5; it goes up to 9223372036854775807, the largest 64-bit signed
    // integer, and one more is a bad value.
    const Case cases[] = {
        {true, "uuid", nullptr, "absent"},
        {true, "uuid", "null", "absent"},
        {true, "uuid", R"("")", "absent"},
        {true, "uuid", "5", "WrongType"},
        {true, "no", nullptr, "MissingKey"},
        {true, "no", "null", "WrongType"},
        {true, "no", R"("3")", "WrongType"},
        {true, "no", "2.5", "BadValue"},
        {true, "no", "3.0", "3"},
        {true, "no", "-4", "-4"},
        {true, "no", "9223372036854775807", "9223372036854775807"},
        {true, "no", "9223372036854775808", "BadValue"},
        {true, "task", nullptr, "MissingKey"},
        {true, "task", "null", "WrongType"},
        {true, "task", "7", "WrongType"},
        {true, "days", nullptr, "MissingKey"},
        {true, "days", R"("1")", "WrongType"},
        {true, "resource", nullptr, "MissingKey"},
        {true, "prevTasks", nullptr, "MissingKey"},
        {true, "children", nullptr, "MissingKey"},
        {true, "children", "{}", "WrongType"},
        {true, "children", "null", "WrongType"},
        {true, "startDate", nullptr, "absent"},
        {true, "startDate", "null", "absent"},
        {true, "startDate", R"("0")", "WrongType"},
        {true, "planningStartDate", nullptr, "absent"},
        {true, "planningStartDate", "null", "absent"},
        {true, "planningStartDate", R"("")", R"("")"},
        {true, "planningStartDate", "20240301", "WrongType"},
        // Absent times stay absent; they do not take a new task's defaults.
        {true, "planningStartTime", nullptr, "absent"},
        {true, "planningStartTime", "null", "absent"},
        {true, "planningStartTime", "true", "WrongType"},
        {true, "actualStartDate", nullptr, "absent"},
        {true, "actualEndDate", "null", "absent"},
        {true, "actualStartTime", nullptr, "absent"},
        {true, "actualEndTime", nullptr, "absent"},
        {true, "actualEndTime", "[]", "WrongType"},
        {true, "unknownKey", R"([1,{"a":null}])", "read"},
        {false, "fileUuid", nullptr, "absent"},
        {false, "fileUuid", "null", "absent"},
        {false, "fileUuid", R"("")", "absent"},
        {false, "fileUuid", "1", "WrongType"},
        {false, "fileTypeVersion", nullptr, "MissingKey"},
        {false, "fileTypeVersion", R"("1.0")", "1.0"},
        {false, "fileTypeVersion", "3", "WrongType"},
        {false, "rows", nullptr, "MissingKey"},
        {false, "rows", "{}", "WrongType"},
        {false, "projStartDate", nullptr, "MissingKey"},
        {false, "projStartDate", R"("someday")", "someday"},
        {false, "myStartDate", nullptr, "MissingKey"},
        {false, "myStartDate", "null", "WrongType"},
        {false, "projPlanningEndDate", nullptr, "absent"},
        {false, "projPlanningEndDate", "null", "absent"},
        {false, "projPlanningEndDate", R"("")", R"("")"},
        {false, "projPlanningEndDate", "0", "WrongType"},
        {false, "holidayMap", nullptr, "MissingKey"},
        {false, "holidayMap", "[]", "WrongType"},
        {false, "holidayMap", R"({"2024/01/01":"元旦","2024/01/02":""})", "2"},
        {false, "holidayMap", R"({"2024/01/01":1})", "WrongType"},
        {false, "dayOnMap", nullptr, "MissingKey"},
        {false, "dayOnMap", R"({"2024/01/01":null})", "WrongType"},
        {false, "unknownKey", "[[[]]]", "read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " = " + (c.value ? c.value : "(left out)"));
        // When the root is changed, its one task stays the valid one, so shownField still finds a
        // row.
        const std::string text =
            c.inTask ? fileWithTask(with(baseTask, c.key, c.value))
                     : objectText(with(baseRoot("[" + objectText(baseTask) + "]"), c.key, c.value));
        EXPECT_EQ(outcome(readStorageObject(text), c.key), c.expected);
    }
}

TEST(StorageObject, LaterDuplicateKeyWins)
{
    // The value closes the first text and opens a second member, so the object holds
    // "task":"first","task":"second".
    const auto duplicated = with(baseTask, "task", R"("first","task":"second")");
    auto read = readStorageObject(fileWithTask(duplicated));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rows[0]->task, "second");
}

TEST(StorageObject, ReadsNumbersCorrectlyRounded)
{
    // Zeros with large exponents, integers beyond 64 bits and values at both ends of the range.
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and has to become the even one,
    // 9007199254740992.
    for (const char* text :
         {"0e-30", "0.0e100", "0.000000000000000000000000000000", "-0e-30", "-0.0", "0e-23", "1E2",
          "5e-324", "2.2250738585072011e-308", "0.1", "9007199254740993", "18446744073709551616",
          "-9223372036854775809", "123456789012345678901234567890e-10", "1.7976931348623157e308"}) {
        SCOPED_TRACE(text);
        const auto read = readStorageObject(fileWithTask(with(baseTask, "days", text)));
        ASSERT_TRUE(read.has_value()) << read.error().message;
        // The C library's conversion is the measure, compared bit for bit so that -0.0 must keep
        // its sign.
        EXPECT_EQ(exact(read->rows[0]->days), exact(std::strtod(text, nullptr)));
    }
}

TEST(StorageObject, AcceptsAByteOrderMark)
{
    // The three bytes of the mark are skipped, though error positions still count them, as the
    // next test shows.
    EXPECT_TRUE(readStorageObject("\xEF\xBB\xBF" + fileWithTask(baseTask)).has_value());
}

TEST(StorageObject, ReadErrorsSayWhatIsWrongAndWhere)
{
    // Its number is the last member, after the other keys, and yet the message about the missing
    // "days" must call it task 2.
    const std::string childWithoutDays =
        "[" + objectText(with(with(baseTask, "no", "2"), "days", nullptr)) + "]";
    struct Case {
        std::string name;
        std::string text;
        Error::Code code;
        std::string message;
    };
    using namespace std::string_literals;
    const std::string validFile = fileWithTask(baseTask);
    // Positions count bytes from 1: in {"a":} the brace that stands where a value should be is
    // byte 6, and after a three-byte mark it is byte 9. For a text that ends too early, the
    // position is one past its end: {"rows":[ has 9 bytes, so byte 10. Texts with a NUL inside
    // need the s suffix, since a plain literal would end at the NUL.
    const Case cases[] = {
        {"empty", "", Error::Code::NotJson, "不是有效的 JSON：文件是空的"},
        {"blank", " \n\t", Error::Code::NotJson, "不是有效的 JSON：文件是空的"},
        {"missing value", R"({"a":})", Error::Code::NotJson,
         "不是有效的 JSON：第 6 个字节处的内容不是有效的值"},
        {"byte order mark counted", "\xEF\xBB\xBF{\"a\":}", Error::Code::NotJson,
         "不是有效的 JSON：第 9 个字节处的内容不是有效的值"},
        {"trailing text", "{} x", Error::Code::NotJson,
         "不是有效的 JSON：第 4 个字节处在 JSON 值之后还有多余的内容"},
        {"NUL byte after a whole file", validFile + "\0garbage"s, Error::Code::NotJson,
         "不是有效的 JSON：第 " + std::to_string(validFile.size() + 1)
             + " 个字节处有一个 NUL 字节（0x00）"},
        {"only NUL bytes", std::string(1000, '\0'), Error::Code::NotJson,
         "不是有效的 JSON：第 1 个字节处有一个 NUL 字节（0x00）"},
        {"NUL byte in a name", "{\"a\0b\":1}"s, Error::Code::NotJson,
         "不是有效的 JSON：第 4 个字节处有一个 NUL 字节（0x00）"},
        {"raw tab in a name", "{\"a\tb\":1}", Error::Code::NotJson,
         "不是有效的 JSON：第 4 个字节处的文本中有未转义的控制字符 U+0009"},
        {"invalid escape", R"({"a\qb":1})", Error::Code::NotJson,
         "不是有效的 JSON：第 4 个字节处有无效的转义字符"},
        {"unclosed", R"({"rows":[)", Error::Code::NotJson,
         "不是有效的 JSON：第 10 个字节处的内容不是有效的值"},
        {"not UTF-8", "{\"a\":\"\xFF\"}", Error::Code::NotJson,
         "不是有效的 JSON：第 7 个字节处有不是 UTF-8 编码的字节"},
        {"number too big", R"({"a":1e400})", Error::Code::NotJson,
         "不是有效的 JSON：第 6 个字节处的数字超出了可以表示的范围"},
        {"number too small", R"({"a":[1,-1e-400]})", Error::Code::NotJson,
         "不是有效的 JSON：第 9 个字节处的数字超出了可以表示的范围"},
        {"not an object", "[]", Error::Code::WrongType, "项目文件应为 JSON 对象，实为数组"},
        {"missing root key", objectText(with(baseRoot("[]"), "rows", nullptr)),
         Error::Code::MissingKey, "项目文件缺少键“rows”"},
        {"root key of the wrong type", objectText(with(baseRoot("[]"), "rows", "{}")),
         Error::Code::WrongType, "项目文件的键“rows”应为数组，实为对象"},
        {"task that is no object", objectText(baseRoot("[1]")), Error::Code::WrongType,
         "rows[0] 应为任务对象，实为数字"},
        {"missing key in a subtask",
         fileWithTask(with(baseTask, "children", childWithoutDays.c_str())),
         Error::Code::MissingKey, "任务 2（rows[0].children[0]）缺少键“days”"},
        {"task key of the wrong type", fileWithTask(with(baseTask, "days", R"("2")")),
         Error::Code::WrongType, "任务 1（rows[0]）的键“days”应为数字，实为文本"},
        {"number of the wrong type", fileWithTask(with(baseTask, "no", "false")),
         Error::Code::WrongType, "任务（rows[0]）的键“no”应为整数，实为布尔值"},
        {"fractional number", fileWithTask(with(baseTask, "no", "2.5")), Error::Code::BadValue,
         "任务（rows[0]）的键“no”应为整数，实为 2.5"},
        {"lone surrogate", fileWithTask(with(baseTask, "task", R"("a\udc00")")),
         Error::Code::BadValue, "任务 1（rows[0]）的键“task”中有无效的 Unicode 字符"},
        {"day map value", objectText(with(baseRoot("[]"), "dayOnMap", R"({"2024/01/06":2})")),
         Error::Code::WrongType, "项目文件的键“dayOnMap”中“2024/01/06”的值应为文本，实为数字"},
        {"day map key", objectText(with(baseRoot("[]"), "holidayMap", R"({"\udc00":""})")),
         Error::Code::BadValue, "项目文件的键“holidayMap”中有无效的 Unicode 字符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readStorageObject(c.text);
        // Ends the test when the read succeeded, as there is then no error to look at below.
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().code, c.code);
        EXPECT_EQ(read.error().message, c.message);
    }
}

// Tasks nested `levels` deep, one task on each level.
std::string nestedFile(std::size_t levels)
{
    const std::string open =
        R"({"no":1,"task":"","days":0,"resource":"","prevTasks":"","children":[)";
    std::string rows;
    // Each level adds its opening text and the two characters that close it, so the whole length
    // is known beforehand.
    rows.reserve(levels * (open.size() + 2));
    for (std::size_t i = 0; i < levels; ++i)
        rows += open;
    // The closings follow once all levels are open: two levels give open, open, ]}, ]}. Loops keep
    // the building itself free of recursion, whatever the depth.
    for (std::size_t i = 0; i < levels; ++i)
        rows += "]}";
    return objectText(baseRoot("[" + rows + "]"));
}

TEST(StorageObject, ReadsAThousandLevelsAndRefusesDeeperNesting)
{
    auto read = readStorageObject(nestedFile(maxTaskLevels));
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(countRows(read->rows), maxTaskLevels);
    // Levels count from 0, so a thousand nested tasks end at level 999.
    EXPECT_EQ(assignLevels(read->rows, 0), int(maxTaskLevels) - 1);
    const Project project = asProject(std::move(*read));
    // The deepest tree that can be read must also be writable, or a plan could be opened but not
    // saved.
    const auto text = writeStorageObject(project, "F");
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(readStorageObject(*text).has_value());

    // One level too many finds the exact limit. The far deeper file must end in the same error
    // instead of using up the stack.
    for (std::size_t levels : {maxTaskLevels + 1, std::size_t(200000)}) {
        SCOPED_TRACE(levels);
        read = readStorageObject(nestedFile(levels));
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().code, Error::Code::TooDeep);
        EXPECT_EQ(read.error().message, "任务的嵌套超过 1000 层（在 rows[0] 之下），无法读取");
    }
}

TEST(StorageObject, WriterRefusesTheNestingTheReaderRefuses)
{
    // A second top-level task, `levels` deep, after a first one of a single level.
    for (std::size_t levels : {maxTaskLevels - 1, maxTaskLevels, maxTaskLevels + 1}) {
        SCOPED_TRACE(levels);
        Project project;
        // The first task stays a single one, so the error has to name rows[1], the top-level task
        // that is really too deep.
        project.rows.push_back(std::make_unique<Row>());
        project.rows.push_back(std::make_unique<Row>());
        Row* tip = project.rows[1].get();
        // Starts at 1 because the top-level task is itself the first level: for 1,000 levels, 999
        // children are added.
        for (std::size_t level = 1; level < levels; ++level) {
            tip->children.push_back(std::make_unique<Row>());
            tip = tip->children[0].get();
        }
        const auto text = writeStorageObject(project, "F");
        if (levels <= maxTaskLevels) {
            ASSERT_TRUE(text.has_value()) << text.error().message;
            // What the writer accepts the reader must accept as well, up to the last level
            // allowed.
            EXPECT_TRUE(readStorageObject(*text).has_value());
        } else {
            ASSERT_FALSE(text.has_value());
            EXPECT_EQ(text.error().code, Error::Code::TooDeep);
            EXPECT_EQ(text.error().message, "任务的嵌套超过 1000 层（在 rows[1] 之下），无法保存");
        }
    }
}

TEST(StorageObject, DeeplyNestedUnknownValuesAreIgnored)
{
    // The limit on levels is for tasks only: an unknown value nested 300,000 deep is passed over,
    // and the file is still read.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    EXPECT_TRUE(readStorageObject(fileWithTask(with(baseTask, "extra", deep.c_str()))).has_value());
}

} // namespace
} // namespace tarnel
