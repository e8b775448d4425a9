// The headless modes, run through the function main() calls.
#include "document/commandline/CommandLine.h"

#include "document/TestSupport.h"
#include "document/commandline/PaperRequest.h"
#include "document/file/StorageObject.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sstream>

namespace tarnel {
namespace {

using test::addChild;
using test::day;
using test::task;

// What one command line left behind. An empty status means the run gave no exit code and leaves
// the arguments to the window program, so it differs from 0, which reports a finished headless
// job.
struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Calls the command line in this process with string streams in place of the standard ones, so a
// test can check both outputs to the byte. The clock stands at 10:00 on 2024/06/15, which keeps
// results that depend on the current time the same on whatever day the tests run.
Outcome run(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const test::FixedClock clock(day("2024/06/15"));
    const auto status = runCommandLine(args, out, err, clock);
    return {status, out.str(), err.str()};
}

// A project file with a task, its subtask and a second task.
std::string projectFile()
{
    Project project;
    // The reference stays good while more rows are added, because the row itself lives on the heap
    // and only its owning pointer sits in the list.
    Row& a = *project.rows.emplace_back(task(1, "设计"));
    a.days = 2;
    addChild(a, task(2, "评审")).days = 1;
    // The ampersand in the name is deliberate: the spreadsheet test looks for its escaped form and
    // the JSON test for the plain one.
    project.rows.emplace_back(task(3, "实现 & 测试"))->prevTasks = "1";
    project.projStartDate = day("2024/03/04");
    return *writeStorageObject(project, "F");
}

// Compared as a whole with standard error, so a change to the program's usage text, down to the
// spaces between the joined pieces or the final newline, has to be made here too.
constexpr const char* usage =
    "用法：tarnel --export-xls OUT.xls FILE.trl 或 tarnel --schedule-json FILE.trl 或 "
    "tarnel --export-pdf OUT.pdf FILE.trl [--pages-wide N] [--paper A4|A3|Letter] [--portrait] 或 "
    "tarnel --export-png OUT.png FILE.trl [同上的选项] 或 tarnel --import-mspdi IN.xml OUT.trl 或 "
    "tarnel --export-mspdi OUT.xml FILE.trl\n";

TEST(CommandLine, LeavesArgumentsWithoutOptionsToTheWindow)
{
    // The first, empty list is a start with no arguments at all.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"plan.trl"}, {"plan.trl", "other.trl"}}) {
        const Outcome result = run(args);
        EXPECT_FALSE(result.status.has_value());
        EXPECT_EQ(result.out + result.err, "");
    }
}

TEST(CommandLine, AnswersHelpAndVersion)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const Outcome result = run({option});
        // An empty status does not compare equal to 0, so this also proves that the option was
        // handled here and not left to the window.
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        // Help is a different text from the usage constant: it opens with the window form, goes to
        // standard output and succeeds, while the usage goes to standard error with status 1.
        EXPECT_TRUE(result.out.starts_with("用法：tarnel [FILE.trl]"));
        for (const char* mode : {"--export-xls OUT.xls FILE.trl", "--schedule-json FILE.trl",
                                 "--export-pdf OUT.pdf FILE.trl", "--export-png OUT.png FILE.trl",
                                 "--pages-wide N", "--paper A4|A3|Letter", "--portrait",
                                 "--import-mspdi IN.xml OUT.trl", "--export-mspdi OUT.xml FILE.trl",
                                 "--version", "退出状态："})
            EXPECT_NE(result.out.find(mode), std::string::npos) << mode;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    // Only the leading "0." is fixed, so a new 0.x release passes unchanged, while a move to 1.0
    // needs an edit here.
    EXPECT_TRUE(version.out.starts_with("tarnel 0."));
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

TEST(CommandLine, RefusesUnknownOptionsAndWrongArgumentsWithTheUsage)
{
    // Besides misspelt options and wrong counts, the list holds options in the wrong place. A mode
    // after a file name is refused, as are help and version with anything beside them.
    // "--export-xls --schedule-json plan.trl" has the right number of arguments but an option
    // where the output path belongs, and "-h" after "--schedule-json" does not turn into a request
    // for help.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--schedule-jsn", "plan.trl"},
             {"-x"},
             {"-"},
             {"-platform", "offscreen"},
             {"plan.trl", "--schedule-json"},
             {"--help", "plan.trl"},
             {"--version", "--help"},
             {"--export-xls"},
             {"--export-xls", "out.xls"},
             {"--export-xls", "out.xls", "plan.trl", "more"},
             {"--export-xls", "--schedule-json", "plan.trl"},
             {"--schedule-json"},
             {"--schedule-json", "plan.trl", "more"},
             {"--schedule-json", "-h"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome result = run(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, usage);
        EXPECT_EQ(result.out, "");
    }
}

// The paper exports go to the window program, whose libraries draw them, once their arguments
// are right; wrong ones get the usage here, before any window library loads.
TEST(CommandLine, ReadsThePaperExportsAndHandsThemToTheWindowProgram)
{
    struct Case {
        std::vector<std::string> args;
        // Empty for arguments that must be refused.
        std::optional<PaperRequest> request;
    };
    // Fields left out of an expected request keep the defaults of PaperRequest, so the PDF cases
    // rely on pdf being true by default. For the page count 50 passes while 0 and 51 fail, "2x"
    // fails because the whole text must be a number, and 99999999999 is beyond a 32-bit integer.
    // Paper names are case-sensitive, a repeated option is refused, and options must follow both
    // paths.
    const Case cases[] = {
        {{"--export-pdf", "out.pdf", "plan.trl"}, PaperRequest{.outPath = "out.pdf", .projectPath = "plan.trl"}},
        {{"--export-png", "out.png", "plan.trl"},
         PaperRequest{.pdf = false, .outPath = "out.png", .projectPath = "plan.trl"}},
        {{"--export-pdf", "o.pdf", "p.trl", "--portrait", "--paper", "Letter", "--pages-wide", "50"},
         PaperRequest{.outPath = "o.pdf", .projectPath = "p.trl", .pagesWide = 50,
                      .paper = PaperSize::Letter, .portrait = true}},
        {{"--export-pdf", "o.pdf", "p.trl", "--paper", "A3"},
         PaperRequest{.outPath = "o.pdf", .projectPath = "p.trl", .paper = PaperSize::A3}},
        {{"--export-pdf", "o.pdf"}, std::nullopt},
        {{"--export-pdf", "--portrait", "o.pdf", "p.trl"}, std::nullopt},
        {{"--export-pdf", "o.pdf", "p.trl", "--pages-wide"}, std::nullopt},
        {{"--export-pdf", "o.pdf", "p.trl", "--pages-wide", "0"}, std::nullopt},
        {{"--export-pdf", "o.pdf", "p.trl", "--pages-wide", "51"}, std::nullopt},
        {{"--export-pdf", "o.pdf", "p.trl", "--pages-wide", "2x"}, std::nullopt},
        {{"--export-pdf", "o.pdf", "p.trl", "--pages-wide", "99999999999"}, std::nullopt},
        {{"--export-pdf", "o.pdf", "p.trl", "--paper", "a4"}, std::nullopt},
        {{"--export-pdf", "o.pdf", "p.trl", "--portrait", "--portrait"}, std::nullopt},
        {{"--export-pdf", "o.pdf", "p.trl", "more.trl"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The parser is called directly and then the same arguments go through the whole command
        // line, so the two must agree on what is valid.
        const auto request = readPaperRequest(c.args);
        // This has to stop the test on a mismatch, since the field checks below dereference both
        // optionals.
        ASSERT_EQ(request.has_value(), c.request.has_value());
        const Outcome result = run(c.args);
        if (!request) {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, usage);
            continue;
        }
        // A valid paper export looks to the caller just like a plain start of the window: no
        // status and no output.
        EXPECT_FALSE(result.status.has_value());
        EXPECT_EQ(result.out + result.err, "");
        EXPECT_EQ(request->pdf, c.request->pdf);
        EXPECT_EQ(request->outPath, c.request->outPath);
        EXPECT_EQ(request->projectPath, c.request->projectPath);
        EXPECT_EQ(request->pagesWide, c.request->pagesWide);
        EXPECT_EQ(request->paper, c.request->paper);
        EXPECT_EQ(request->portrait, c.request->portrait);
    }
}

// Microsoft Project XML both ways: the import's remarks on standard error with success, a refused
// file written nowhere, and the export named after the plan's file.
TEST(CommandLine, ImportsAndExportsMicrosoftProjectXml)
{
    const test::TempFolder folder;
    const std::string fixture = std::string(TARNEL_TEST_DATA) + "/mspdi/project2010.xml";
    // The plan written here is the input of the exports further down, so this step has to come
    // first.
    const Outcome imported = run({"--import-mspdi", fixture, (folder / "搬家.trl").string()});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(imported.err, "没有导入项目摘要任务\n");
    EXPECT_TRUE(readStorageObject(test::readText(folder / "搬家.trl")));

    // Valid JSON but not XML, so the import fails on the content and not on a missing file.
    test::writeText(folder / "not.xml", "{}");
    const Outcome refused = run({"--import-mspdi", (folder / "not.xml").string(), (folder / "not.trl").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.starts_with("导入失败：不是有效的 XML：")) << refused.err;
    // The parser's reason must fit on the one line, without line breaks of its own.
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "not.trl"));
    const Outcome missing = run({"--import-mspdi", (folder / "none.xml").string(), (folder / "none.trl").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.starts_with("导入失败：")) << missing.err;

    const Outcome exported = run({"--export-mspdi", (folder / "out.xml").string(), (folder / "搬家.trl").string()});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out + exported.err, "");
    const std::string text = test::readText(folder / "out.xml");
    EXPECT_TRUE(text.starts_with(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
    EXPECT_NE(text.find("<Name>搬家</Name>"), std::string::npos);
    // The folder "no" does not exist, so the plan opens and the failure comes from writing.
    const Outcome unwritable = run({"--export-mspdi", (folder / "no/out.xml").string(), (folder / "搬家.trl").string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.err.starts_with("导出失败：")) << unwritable.err;

    // Each mode is given one path too few, which gets the usage and not an import or export error.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--import-mspdi", fixture},
                                                                  {"--export-mspdi", "out.xml"}}) {
        const Outcome wrong = run(args);
        EXPECT_EQ(wrong.status, 1);
        EXPECT_EQ(wrong.err, usage);
    }
}

TEST(CommandLine, AFileThatDoesNotOpenFailsWithOneLine)
{
    const test::TempFolder folder;
    // The text is 8 bytes long and stops where a value should begin, so the expected message
    // points at byte 9, just past the end.
    test::writeText(folder / "broken.trl", "{\"rows\":");
    // Well-formed JSON without any of the keys; the message names a single one of them.
    test::writeText(folder / "incomplete.trl", "{}");
    struct Case { std::string file; std::string message; };
    const Case cases[] = {
        {(folder / "missing.trl").string(),
         "无法读取“" + (folder / "missing.trl").string() + "”：没有这个文件或文件夹"},
        {(folder / "broken.trl").string(), "不是有效的 JSON：第 9 个字节处的内容不是有效的值"},
        {(folder / "incomplete.trl").string(), "项目文件缺少键“fileTypeVersion”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Both modes must word the failure to open a project alike. The export's target folder
        // exists, so the project file is the only thing that can fail.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"--schedule-json", c.file},
                 {"--export-xls", (folder / "out.xls").string(), c.file}}) {
            const Outcome result = run(args);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "打开文件失败：" + c.message + "\n");
            EXPECT_EQ(result.out, "");
        }
    }
    // Checked after all the cases: none of the failed exports may leave an output file, not even
    // an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.xls"));
}

TEST(CommandLine, ExportsTheProjectAsTheSpreadsheet)
{
    const test::TempFolder folder;
    test::writeText(folder / "plan.trl", projectFile());
    // An earlier export is already in place. The checks on the first and last characters below
    // show that it was replaced, not appended to or left with a tail of old text.
    test::writeText(folder / "plan.xls", "old export");
    const Outcome result =
        run({"--export-xls", (folder / "plan.xls").string(), (folder / "plan.trl").string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
    const std::string text = test::readText(folder / "plan.xls");
    EXPECT_TRUE(text.starts_with(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
    EXPECT_TRUE(text.ends_with("</Workbook>"));
    // The column shows the depth of a task: the top-level name starts in column 2 and its subtask
    // in column 3. The merge makes up the difference, so both end in the same column: 2 + 1 = 3
    // and 3 + 0 = 3.
    EXPECT_NE(text.find(R"(<Cell ss:Index="2" ss:MergeAcross="1"><Data ss:Type="String">设计<)"),
              std::string::npos);
    EXPECT_NE(text.find(R"(<Cell ss:Index="3" ss:MergeAcross="0"><Data ss:Type="String">评审<)"),
              std::string::npos);
    EXPECT_NE(text.find(">实现 &amp; 测试<"), std::string::npos);
}

TEST(CommandLine, AnExportThatCannotBeWrittenFails)
{
    const test::TempFolder folder;
    test::writeText(folder / "plan.trl", projectFile());
    // The subfolder is never created, and the expected message names this folder, not the file.
    const auto target = folder / "missing" / "plan.xls";
    const Outcome result = run({"--export-xls", target.string(), (folder / "plan.trl").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "导出失败：无法在文件夹“" + target.parent_path().string()
                              + "”中创建文件：没有这个文件或文件夹\n");
}

TEST(CommandLine, PrintsTheScheduleAsOneJsonObject)
{
    const test::TempFolder folder;
    test::writeText(folder / "plan.trl", projectFile());
    const Outcome result = run({"--schedule-json", (folder / "plan.trl").string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // Together with the newline count this pins the output to a single line, so a script can read
    // it as one record.
    ASSERT_TRUE(result.out.ends_with("}\n"));
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);

    rapidjson::Document json;
    json.Parse(result.out.c_str());
    // These checks stop the test early because RapidJSON's member access by name requires an
    // object that has the member.
    ASSERT_FALSE(json.HasParseError());
    ASSERT_TRUE(json.IsObject());
    EXPECT_TRUE(json["projPredictEndTime"].IsNumber());
    EXPECT_TRUE(json["currentKeyRows"].IsArray());
    const auto& rows = json["rows"];
    ASSERT_TRUE(rows.IsArray());
    ASSERT_EQ(rows.Size(), 3u);
    const char* names[] = {"设计", "评审", "实现 & 测试"};
    // The tree comes out as a flat list with each subtask after its parent, so the depths run 0,
    // 1, 0 while the numbers run 1, 2, 3.
    const int levels[] = {0, 1, 0};
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        SCOPED_TRACE(i);
        const auto& row = rows[i];
        EXPECT_EQ(row["no"].GetInt64(), std::int64_t(i) + 1);
        EXPECT_STREQ(row["task"].GetString(), names[i]);
        EXPECT_EQ(row["level"].GetInt(), levels[i]);
        EXPECT_TRUE(row["prevTasks"].IsString());
        EXPECT_TRUE(row["isOnKeyRoute"].IsBool());
        for (const char* key :
             {"days", "calendarDays", "planningRealStartTime", "planningRealEndTime",
              "actualDelayDays", "predictDays", "predictCalendarDays", "predictStartTime",
              "predictEndTime"})
            EXPECT_TRUE(row.HasMember(key) && row[key].IsNumber()) << key;
        // A value that does not exist is left out of the row instead of being written as null, so
        // readers test for the key.
        for (const auto& member : row.GetObject())
            EXPECT_FALSE(member.value.IsNull()) << member.name.GetString();
    }
}

// An actual end time of 1e308 is a finite number, but its moment is not.
TEST(CommandLine, BothModesLeaveATaskWithTimesBeyondAnyMomentUnplaced)
{
    const test::TempFolder folder;
    Project project;
    Row& broken = *project.rows.emplace_back(task(1, "坏的时间"));
    broken.actualEndDate = "2024/03/08";
    // The largest double is about 1.8e308, so merely doubling this value overflows to infinity.
    // The number itself still survives being saved and read back.
    broken.actualEndTime = 1e308;
    // A sound task beside the broken one, to show that only the broken one loses its place in the
    // schedule.
    project.rows.emplace_back(task(2, "正常"))->days = 1;
    project.projStartDate = day("2024/03/04");
    test::writeText(folder / "plan.trl", *writeStorageObject(project, "F"));

    const Outcome printed = run({"--schedule-json", (folder / "plan.trl").string()});
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.err, "");
    rapidjson::Document json;
    json.Parse(printed.out.c_str());
    ASSERT_TRUE(json.IsObject());
    // An unplaced task has no end date key at all, while its delay is still present as the number
    // 0.
    EXPECT_FALSE(json["rows"][0].HasMember("predictEndDate"));
    EXPECT_EQ(json["rows"][0]["actualDelayDays"].GetDouble(), 0);
    EXPECT_TRUE(json["rows"][1].HasMember("predictEndDate"));

    const Outcome exported =
        run({"--export-xls", (folder / "plan.xls").string(), (folder / "plan.trl").string()});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out + exported.err, "");
    // Infinity prints as "inf" in C++, so finding those letters anywhere would mean the bad time
    // had reached a cell.
    EXPECT_EQ(test::readText(folder / "plan.xls").find("inf"), std::string::npos);
}

} // namespace
} // namespace tarnel
