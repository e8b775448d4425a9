// The spreadsheet export: the fixed text, levels and merges, values, escaping, the file name.
#include "document/exchange/SpreadsheetExport.h"

#include "document/TestSupport.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::addChild;
using test::task;

// Exports row lists with spreadsheetText and searches the resulting XML for exact fragments,
// without parsing it, so spaces and line breaks in the expected strings count. Column numbers
// depend on the depth of the tree: the task number is in column 1, each level of names takes one
// column from 2 on, and the values follow. The days are therefore in column 3 for a flat list but
// in column 5 for three levels. The column helper relies on this when a test names an index. The
// last test needs no rows and checks only the suggested file names.
constexpr std::string_view closing = "    </Table>\n</Worksheet>\n</Workbook>";

// The texts of one column's data cells, top to bottom.
std::vector<std::string> column(const std::string& text, int index)
{
    // Only cells with an index and no other attribute match, which leaves out the merged name
    // cells. The texts come back as they stand in the XML, still escaped.
    const std::string start =
        "<Cell ss:Index=\"" + std::to_string(index) + "\"><Data ss:Type=\"String\">";
    std::vector<std::string> cells;
    for (auto at = text.find(start); at != std::string::npos; at = text.find(start, at)) {
        at += start.size();
        cells.push_back(text.substr(at, text.find("</Data>", at) - at));
    }
    return cells;
}

TEST(SpreadsheetExport, EmptyProjectIsTheFixedText)
{
    RowList rows;
    EXPECT_EQ(spreadsheetText(rows), test::readText(TARNEL_TEST_DATA "/empty.xls"));
}

TEST(SpreadsheetExport, LevelsIndentTheNameAndMergeTheRestOfTheNameArea)
{
    RowList rows;
    // The list holds its rows by pointer, so this reference is to the row itself and not to a slot
    // in the list.
    Row& a = *rows.emplace_back(task(1, "A"));
    addChild(addChild(a, task(2, "B")), task(3, "C"));
    rows.push_back(task(4, "D"));
    const std::string text = spreadsheetText(rows);

    // With three levels, columns 1 to 3 are narrow and column 4, where the deepest names start, is
    // the wide one.
    EXPECT_NE(text.find(R"(<Column ss:Index="1" ss:AutoFitWidth="1" ss:Width="30"/>)"
                        R"(        <Column ss:Index="2" ss:AutoFitWidth="1" ss:Width="30"/>)"
                        R"(        <Column ss:Index="3" ss:AutoFitWidth="1" ss:Width="30"/>)"
                        R"(        <Column ss:Index="4" ss:AutoFitWidth="1" ss:Width="240"/>)"
                        "        <Row ss:Height=\"16\">\n"),
              std::string::npos);
    EXPECT_NE(text.find(R"(<Cell ss:StyleID="1" ss:MergeAcross="2"><Data ss:Type="String">任务<)"),
              std::string::npos);
    EXPECT_EQ(column(text, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
    // A name starts at column level + 2 and merges across the levels below it: A gives 2 and 2, B
    // 3 and 1, C 4 and 0. All of them end at column 4, so the next cell is always 5.
    const auto nameCell = [](int no, int index, int merge, const char* name) {
        return "<Data ss:Type=\"String\">" + std::to_string(no)
               + "</Data></Cell>\n            <Cell ss:Index=\"" + std::to_string(index)
               + "\" ss:MergeAcross=\"" + std::to_string(merge) + "\"><Data ss:Type=\"String\">"
               + name + "</Data></Cell>\n            <Cell ss:Index=\"5\">";
    };
    EXPECT_NE(text.find(nameCell(1, 2, 2, "A")), std::string::npos);
    EXPECT_NE(text.find(nameCell(2, 3, 1, "B")), std::string::npos);
    EXPECT_NE(text.find(nameCell(3, 4, 0, "C")), std::string::npos);
    EXPECT_NE(text.find(nameCell(4, 2, 2, "D")), std::string::npos);
    EXPECT_EQ(rows[0]->children[0]->children[0]->level, 2);
}

TEST(SpreadsheetExport, WritesEveryValueColumnWithAbsentValuesAsEmptyOrTheirDefault)
{
    RowList rows;
    Row& row = *rows.emplace_back(task(1, "T"));
    row.days = 1;
    row.calendarDays = 0.25;
    row.resource = "R";
    row.prevTasks = "";
    row.planningRealStartDate = dateOf("2024/03/01");
    // The three times cleared here show the defaults: an absent start time is written as 0.0 and
    // an absent end time as 1.0, whereas an absent date gives an empty cell.
    row.planningStartTime.reset();
    row.actualStartTime.reset();
    row.actualEndTime.reset();
    row.planningRealEndDate = dateOf("2024/03/01");
    row.planningRealEndTime = 1;
    row.actualDelayDays = -2;
    row.predictStartTime = 0.5;
    row.predictEndDate = dateOf("2024/03/02");
    row.predictEndTime = 1;
    row.predictDays = 1.5;
    row.predictCalendarDays = 2;
    // In column order, from days in column 3 to the predicted calendar days in column 23.
    const char* values[] = {"1.0", "0.25", "R", "", "2024/03/01", "0.0", "", "0.0", "", "0.0",
                            "2024/03/01", "1.0", "", "1.0", "-2.0", "", "0.5", "2024/03/02",
                            "1.0", "1.5", "2.0"};
    std::string expected = "        <Row ss:Height=\"16\">\n            <Cell ss:Index=\"1\"><Data "
                           "ss:Type=\"String\">1</Data></Cell>\n            <Cell ss:Index=\"2\" "
                           "ss:MergeAcross=\"0\"><Data ss:Type=\"String\">T";
    int index = 3;
    // Each step closes the cell before it and leaves its own open, which is why the name above
    // ends without a closing tag.
    for (const char* value : values)
        expected += "</Data></Cell>\n            <Cell ss:Index=\"" + std::to_string(index++)
                    + "\"><Data ss:Type=\"String\">" + value;
    expected += "</Data></Cell>\n        </Row>";

    const std::string text = spreadsheetText(rows);
    // The leading end tag belongs to the heading row; the data row follows it with no line break
    // between them.
    EXPECT_TRUE(text.ends_with("</Row>" + expected + std::string(closing))) << text;
}

TEST(SpreadsheetExport, NumbersAreShortestRoundTripWithAFractionAndNoExponent)
{
    struct Case { double value; const char* text; };
    // Whole numbers gain ".0", negative zero keeps its sign, and very large or small values are
    // spelled out in full, unlike in the JSON export.
    const Case cases[] = {
        {1, "1.0"},          {0.25, "0.25"},   {0, "0.0"},
        {-0.0, "-0.0"},      {1e-7, "0.0000001"}, {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "100000000000000000000.0"},      {12345.5, "12345.5"},
    };
    RowList rows;
    for (const auto& c : cases)
        rows.emplace_back(task(1, "t"))->days = c.value;
    // The rows share one task number, so the cells are matched to the cases by position alone.
    const auto cells = column(spreadsheetText(rows), 3);
    ASSERT_EQ(cells.size(), std::size(cases));
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i], cases[i].text);
}

// The resource literal is split after two of its escapes because a hex escape would otherwise take
// in the following b or c as another digit.
TEST(SpreadsheetExport, EscapesMarkupAndLeavesOutWhatXmlCannotHold)
{
    RowList rows;
    Row& row = *rows.emplace_back(task(1, "R&D > QA <x>"));
    // Control characters, U+FFFE, a stray byte and an encoded surrogate go; tab, LF, CR stay.
    row.resource = "a\x01" "b\x0B" "c\td\ne\rf\xEF\xBF\xBEg\xFFh\xED\xA0\x80i 中";
    row.prevTasks = "1\x1F";
    // These texts go through the same escaping as the rows, in the sheet name's attribute as well
    // as in a heading cell.
    ExportTexts texts;
    texts.worksheetName = "A&B\x02";
    texts.valueHeaders[0] = "<days>";
    const std::string text = spreadsheetText(rows, texts);
    EXPECT_NE(text.find(">R&amp;D &gt; QA &lt;x&gt;</Data>"), std::string::npos);
    EXPECT_EQ(column(text, 5), (std::vector<std::string>{"abc\td\ne\rfghi 中"}));
    EXPECT_EQ(column(text, 6), (std::vector<std::string>{"1"}));
    EXPECT_NE(text.find("<Worksheet ss:Name=\"A&amp;B\">"), std::string::npos);
    EXPECT_NE(text.find(">&lt;days&gt;</Data>"), std::string::npos);
}

TEST(SpreadsheetExport, SuggestsTheDocumentNameWithTheSpreadsheetEnding)
{
    struct Case { const char* fileName; const char* suggested; };
    // One ".trl" is taken off the end, matched by case and with its dot: "计划.trl.trl" keeps its
    // first one, while "plan.TRL" and "项目trl" stay whole. An empty name leaves just the new
    // ending.
    const Case cases[] = {
        {"plan.trl", "plan.xls"},        {"plan.old", "plan.old.xls"},
        {"未命名.trl", "未命名.xls"},    {"计划.trl.trl", "计划.trl.xls"},
        {"plan.TRL", "plan.TRL.xls"},    {".trl", ".xls"},
        {"项目trl", "项目trl.xls"},      {"", ".xls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(suggestedExportName(c.fileName), c.suggested) << c.fileName;
    // The ending is passed without its dot, and is xls when left out.
    EXPECT_EQ(suggestedExportName("计划.trl", "pdf"), "计划.pdf");
}

} // namespace
} // namespace tarnel
