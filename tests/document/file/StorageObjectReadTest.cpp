// Reading the project file: each key's presence rule, numbers, duplicate keys and what read errors say.
#include "document/file/StorageObject.h"

#include "StorageObjectTexts.h"
#include "document/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace tarnel {
namespace {

using test::baseRoot;
using test::baseTask;
using test::exact;
using test::fileWithTask;
using test::objectText;
using test::with;

// How a read key shows, for the table below.
std::string shownField(const StorageObject& storage, const std::string& key)
{
    // at(0) throws if the file has no task, so a table row that is expected to succeed needs a
    // file with at least one.
    const Row& row = *storage.rows.at(0);
    // The entries are functions, so only the field asked for is turned into text. They refer to
    // storage and row by reference and are used up before this function returns.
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
        {"prevLinks", [&] { return "[" + row.prevLinks.str() + "]"; }},
        {"milestone", [&] { return row.milestone ? "milestone" : "task"; }},
        {"percentComplete", [&] { return std::to_string(int(row.percentComplete)); }},
    };
    const auto found = fields.find(key);
    // A key without an entry here, such as unknownKey, shows as "read", which says no more than
    // that the file was accepted.
    return found == fields.end() ? "read" : found->second();
}

// Joins both results of a read into one text, so that a single column of the table can hold either
// the value expected or the kind of error. The message itself is left to
// ReadErrorsSayWhatIsWrongAndWhere.
std::string outcome(const std::expected<StorageObject, Error>& read, const std::string& key)
{
    if (read)
        return shownField(*read, key);
    switch (read.error().code) {
    case Error::Code::MissingKey:
        return "MissingKey";
    case Error::Code::WrongType:
        return "WrongType";
    case Error::Code::BadValue:
        return "BadValue";
    // Another code, such as NotJson, shows up as a mismatch, since no row of the table expects
    // this text.
    default:
        return "other error";
    }
}

TEST(StorageObject, ReadsEachKeyByItsPresenceRule)
{
    // A row names one key, the raw JSON put in its place and what outcome() must return for it.
    struct Case {
        bool inTask;
        std::string key;
        const char* value;   // null: the key is left out
        std::string expected;
    };
    // WrongType stands for another JSON type than the key takes, BadValue for the right type with
    // unacceptable content, which includes a faulty entry inside prevLinks. An integer may be
    // written 3.0 but not 2.5, and may go up to 9223372036854775807, the largest signed 64-bit
    // value; one more is a BadValue. An empty uuid or fileUuid reads as absent, while an empty
    // planningStartDate stays "". A percentComplete left out reads as 255, which is outside 0 to
    // 100 and so distinct from 0, and 49.6 is rounded to 50.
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
        // The list is "" in the base task: a link to a task it does not name is dropped.
        {true, "prevLinks", nullptr, "[]"},
        {true, "prevLinks", "null", "[]"},
        {true, "prevLinks", R"([{"no":2,"type":"SS","lag":2}])", "[]"},
        {true, "prevLinks", R"({})", "WrongType"},
        {true, "prevLinks", R"([{"no":2,"type":"XX","lag":2}])", "BadValue"},
        {true, "prevLinks", R"([{"no":2.5,"type":"SS"}])", "BadValue"},
        {true, "prevLinks", R"([{"type":"SS"}])", "BadValue"},
        {true, "prevLinks", R"([{"no":2,"type":"ss"}])", "BadValue"},
        {true, "prevLinks", R"([{"no":2,"type":"SS","lag":"2"}])", "BadValue"},
        {true, "prevLinks", R"([{"no":2,"type":"SS","lag":1e300}])", "BadValue"},
        {true, "prevLinks", R"([2])", "BadValue"},
        {true, "prevLinks", R"([{"no":2,"type":"SS","lag":[1]}])", "BadValue"},
        {true, "milestone", nullptr, "task"},
        {true, "milestone", "false", "task"},
        {true, "milestone", "true", "milestone"},
        {true, "milestone", "1", "WrongType"},
        {true, "percentComplete", nullptr, "255"},
        {true, "percentComplete", "0", "0"},
        {true, "percentComplete", "49.6", "50"},
        {true, "percentComplete", "100", "100"},
        {true, "percentComplete", "101", "BadValue"},
        {true, "percentComplete", "-1", "BadValue"},
        {true, "percentComplete", R"("50")", "WrongType"},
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
        // The changed key goes either into the single task or into the root. The root variant
        // still carries an unchanged base task, because shownField() looks at the first row even
        // for root keys.
        const std::string text =
            c.inTask ? fileWithTask(with(baseTask, c.key, c.value))
                     : objectText(with(baseRoot("[" + objectText(baseTask) + "]"), c.key, c.value));
        EXPECT_EQ(outcome(readStorageObject(text), c.key), c.expected);
    }
}

TEST(StorageObject, LinksAreReadForTheNumbersOfTheList)
{
    // Both JSON columns are raw values, so prevTasks carries its own quotation marks.
    struct Case {
        const char* name;
        const char* prevTasks;
        const char* prevLinks;
        const char* read;   // the links kept, as the predecessor cell shows them
    };
    // In the first row the entries come as 7, 3, 5 and are read back as 3, 5, 7; task 2 is in the
    // list without an entry and so is no special link. FS with lag 0 is what a plain number
    // already means and is not kept, but FS with lag 0.5 is. Of two entries for task 4, SS+1 and
    // then FF+2, the result is 4FF+2.
    const Case cases[] = {
        {"each type, in number order", R"("2,3,5,7")",
         R"([{"no":7,"type":"SF","lag":0},{"no":3,"type":"SS","lag":2},{"no":5,"type":"FF","lag":-1.5}])",
         "3SS+2,5FF-1.5,7SF"},
        {"a plain link is no entry", R"("2,3")", R"([{"no":2,"type":"FS","lag":0},{"no":3,"type":"FS","lag":0.5}])",
         "3FS+0.5"},
        {"a lag left out is 0", R"("4")", R"([{"no":4,"type":"SS"}])", "4SS"},
        {"the later entry for a task stands", R"("4")",
         R"([{"no":4,"type":"SS","lag":1},{"no":4,"type":"FF","lag":2}])", "4FF+2"},
        {"an entry for a task not in the list is dropped", R"("4")", R"([{"no":5,"type":"SS","lag":1}])", ""},
        {"unknown keys of an entry are skipped", R"("4")", R"([{"no":4,"type":"SS","lag":1,"note":{"a":[]}}])",
         "4SS+1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // prevTasks has to be set along with prevLinks: the base task's list is empty, and entries
        // for tasks it does not name would be dropped.
        const auto read = readStorageObject(fileWithTask(with(with(baseTask, "prevTasks", c.prevTasks), "prevLinks", c.prevLinks)));
        ASSERT_TRUE(read.has_value()) << read.error().message;
        EXPECT_EQ(read->rows[0]->prevLinks, c.read);
    }
}

TEST(StorageObject, LaterDuplicateKeyWins)
{
    // The value is pasted in as raw JSON, so it can close the first text and bring a second "task"
    // key with it. The object then holds the key twice, "first" before "second".
    const auto duplicated = with(baseTask, "task", R"("first","task":"second")");
    auto read = readStorageObject(fileWithTask(duplicated));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rows[0]->task, "second");
}

TEST(StorageObject, ReadsNumbersCorrectlyRounded)
{
    // The texts sit where number readers tend to go wrong. There are zeros with large exponents or
    // many digits, and negative zero. 5e-324 is the smallest positive double and
    // 1.7976931348623157e308 the largest. 9007199254740993 is 2^53 + 1, halfway between two
    // doubles, and has to round to the even one, 9007199254740992. 18446744073709551616 is 2^64
    // and -9223372036854775809 is one below the smallest signed 64-bit integer, so neither fits an
    // integer type on the way.
    for (const char* text :
         {"0e-30", "0.0e100", "0.000000000000000000000000000000", "-0e-30", "-0.0", "0e-23", "1E2",
          "5e-324", "2.2250738585072011e-308", "0.1", "9007199254740993", "18446744073709551616",
          "-9223372036854775809", "123456789012345678901234567890e-10", "1.7976931348623157e308"}) {
        SCOPED_TRACE(text);
        const auto read = readStorageObject(fileWithTask(with(baseTask, "days", text)));
        ASSERT_TRUE(read.has_value()) << read.error().message;
        // strtod serves as the reference, so the reader must arrive at the same double as the C
        // library for each text.
        EXPECT_EQ(exact(read->rows[0]->days), exact(std::strtod(text, nullptr)));
    }
}

TEST(StorageObject, AcceptsAByteOrderMark)
{
    // EF BB BF is the UTF-8 byte order mark; it comes before the opening brace and must not count
    // as stray content.
    EXPECT_TRUE(readStorageObject("\xEF\xBB\xBF" + fileWithTask(baseTask)).has_value());
}

TEST(StorageObject, ReadErrorsSayWhatIsWrongAndWhere)
{
    // A subtask with number 2 and no "days", already wrapped in an array so that it can stand as
    // the value of "children".
    const std::string childWithoutDays =
        "[" + objectText(with(with(baseTask, "no", "2"), "days", nullptr)) + "]";
    struct Case {
        std::string name;
        std::string text;
        Error::Code code;
        std::string message;
    };
    using namespace std::string_literals;
    // A complete file, kept by name because the NUL case below needs its length: the byte after it
    // is number size() + 1.
    const std::string validFile = fileWithTask(baseTask);
    // Byte positions count from 1 and include a byte order mark: in {"a":} the closing brace is
    // byte 6, and with the three bytes of the mark in front it is byte 9. Input that ends too
    // early is reported one past its end, so the nine bytes of {"rows":[ give position 10. Texts
    // with a NUL inside use the s suffix, since a conversion from a plain literal would stop at
    // the NUL.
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
        {"a link that is none", fileWithTask(with(baseTask, "prevLinks", R"([{"no":2,"type":"SS"},{"no":3}])")),
         Error::Code::BadValue,
         "任务 1（rows[0]）的键“prevLinks”第 2 项应为含整数“no”、类型“type”（FS、SS、FF 或 SF）和数字“lag”的对象"},
        {"% complete beyond 100", fileWithTask(with(baseTask, "percentComplete", "150")), Error::Code::BadValue,
         "任务 1（rows[0]）的键“percentComplete”应为 0 到 100 之间的数，实为 150"},
        {"day map value", objectText(with(baseRoot("[]"), "dayOnMap", R"({"2024/01/06":2})")),
         Error::Code::WrongType, "项目文件的键“dayOnMap”中“2024/01/06”的值应为文本，实为数字"},
        {"day map key", objectText(with(baseRoot("[]"), "holidayMap", R"({"\udc00":""})")),
         Error::Code::BadValue, "项目文件的键“holidayMap”中有无效的 Unicode 字符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readStorageObject(c.text);
        // The loop body ends the test here if a file is accepted, because error() may only be
        // asked of a failed read.
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().code, c.code);
        // The whole message is compared, including where it places the fault. A task is named by
        // its number and its path, as in 任务 2（rows[0].children[0]）; when the "no" key itself is at
        // fault there is no number to give and only the path remains.
        EXPECT_EQ(read.error().message, c.message);
    }
}

} // namespace
} // namespace tarnel

namespace tarnel {
namespace {

TEST(StorageObject, AFileThatIsNoJsonIsReadWithItsProgressToldAndCanBeCancelled)
{
    // Found wrong at its first byte, the file is read again whole to say so: that reading, of a
    // large file, is told and can be stopped too.
    test::TempFolder folder;
    const auto path = folder / "zeros.trl";
    // This makes 20 MiB of NUL bytes, 20 times 2^20, large enough for the reading to report
    // progress more than once.
    test::writeText(path, std::string(std::size_t(20) << 20, '\0'));
    int told = 0;
    // Returning true lets the reading go on. The expression counts the call and is true each time,
    // as told is at least 1 after the increment.
    const auto read = readProjectFile(path, [&told](double) { return ++told > 0; });
    ASSERT_FALSE(read);
    // The progress calls must not hide the actual finding: the error still has to be the one about
    // the NUL byte.
    EXPECT_NE(read.error().message.find("NUL"), std::string::npos) << read.error().message;
    EXPECT_GE(told, 2);

    // Returning false asks the reading to stop. The error must then be Cancelled and not a
    // complaint about the content, although the content is invalid from its first byte.
    const auto cancelled = readProjectFile(path, [](double) { return false; });
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().code, Error::Code::Cancelled);
}

} // namespace
} // namespace tarnel
