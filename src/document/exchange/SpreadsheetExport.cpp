// The XML spreadsheet text, assembled from fixed fragments.
#include "document/exchange/SpreadsheetExport.h"

#include "document/exchange/XmlText.h"
#include "engine/PredecessorLinks.h"
#include "engine/TaskTree.h"

#include <charconv>
#include <cmath>

namespace tarnel {

namespace {

// Builds the sheet by appending fixed XML fragments and escaped texts to one string, which is
// handed on in pieces. writeSpreadsheet() does the work: it sets the levels, writes the columns
// and the header row, then one row per task from valuesOf(). spreadsheetText() just joins the
// pieces. The deepest level decides how many columns the task names take, so the levels come
// before everything else. Headers and values are matched by position alone.
constexpr std::string_view prologue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<?mso-application progid=\"Excel.Sheet\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
    " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\""
    " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
    "<Styles>\n"
    "    <Style ss:ID=\"1\">\n"
    "        <Font ss:Bold=\"1\" ss:Color=\"#FFFFFF\"/>\n"
    "        <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\n"
    "        <Interior ss:Color=\"#254117\" ss:Pattern=\"Solid\"/>\n"
    "    </Style>\n"
    "    <Style ss:ID=\"2\">\n"
    "        <Alignment ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\n"
    "    </Style>\n"
    "    <Style ss:ID=\"3\">\n"
    "        <Font ss:Bold=\"1\" ss:Color=\"#FFFFFF\"/>\n"
    "        <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\n"
    "        <Interior ss:Color=\"#736AFF\" ss:Pattern=\"Solid\"/>\n"
    "    </Style>\n"
    "</Styles>";

// This and the following fragments break off in the middle of an attribute or a cell, where a text
// or number is appended next; the fragment after it closes what was left open. They fit together
// only in the order writeSpreadsheet() uses.
constexpr std::string_view worksheetStart = "<Worksheet ss:Name=\"";
constexpr std::string_view tableStart =
    "\">\n    <Table>\n        <Column ss:Index=\"1\" ss:AutoFitWidth=\"1\" ss:Width=\"30\"/>";
constexpr std::string_view columnStart = "        <Column ss:Index=\"";
constexpr std::string_view columnWidth = "\" ss:AutoFitWidth=\"1\" ss:Width=\"";
constexpr std::string_view columnEnd = "\"/>";
constexpr std::string_view headerRowStart =
    "        <Row ss:Height=\"16\">\n            <Cell ss:StyleID=\"1\"><Data ss:Type=\"String\">";
constexpr std::string_view headerTaskCell =
    "</Data></Cell>\n            <Cell ss:StyleID=\"1\" ss:MergeAcross=\"";
// Ends whichever number attribute is open, the MergeAcross of a name cell or the Index of a value
// cell, and opens the cell's text.
constexpr std::string_view dataStart = "\"><Data ss:Type=\"String\">";
constexpr std::string_view headerCell =
    "</Data></Cell>\n            <Cell ss:StyleID=\"1\"><Data ss:Type=\"String\">";
constexpr std::string_view rowEnd = "</Data></Cell>\n        </Row>";
constexpr std::string_view dataRowStart =
    "        <Row ss:Height=\"16\">\n            <Cell ss:Index=\"1\"><Data ss:Type=\"String\">";
// Starts by closing the cell before it, so a row needs an open cell when this is appended; rowEnd
// closes the last one.
constexpr std::string_view dataCell = "</Data></Cell>\n            <Cell ss:Index=\"";
constexpr std::string_view mergeAcross = "\" ss:MergeAcross=\"";
constexpr std::string_view closing = "    </Table>\n</Worksheet>\n</Workbook>";

// The shortest decimal text that reads back to the same double, always with a fractional part
// (1.0, 0.25, 0.0) and never with an exponent.
std::string number(double value)
{
    char digits[512];   // the longest such text, of the smallest subnormal, has 326 characters
    // Without a precision, to_chars gives the shortest digits that read back exactly. The buffer
    // holds the longest of them, so the error code is not looked at.
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
    std::string text(digits, end);
    // The fixed form of 3 is "3", which becomes "3.0"; 0.25 has its point already. Infinity and
    // NaN have no point either and are kept as they are.
    if (std::isfinite(value) && text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

// The 21 value columns of a task, in column order.
std::array<std::string, 21> valuesOf(const Row& row)
{
    // The order must match `valueHeaders`. A missing date gives an empty cell, while a missing
    // time gives a number: 0.0 for the two start times, 1.0 for the actual end time.
    return {
        number(row.days),
        number(row.calendarDays),
        row.resource.str(),
        predecessorCellText(row.prevTasks, row.prevLinks),
        dayString(row.planningRealStartDate).value_or(""),
        number(row.planningRealStartTime),
        row.planningStartDate.value_or(""),
        number(row.planningStartTime.value_or(0)),
        row.actualStartDate.value_or(""),
        number(row.actualStartTime.value_or(0)),
        dayString(row.planningRealEndDate).value_or(""),
        number(row.planningRealEndTime),
        row.actualEndDate.value_or(""),
        number(row.actualEndTime.value_or(1)),
        number(row.actualDelayDays),
        dayString(row.predictStartDate).value_or(""),
        number(row.predictStartTime),
        dayString(row.predictEndDate).value_or(""),
        number(row.predictEndTime),
        number(row.predictDays),
        number(row.predictCalendarDays),
    };
}

} // namespace

std::string spreadsheetText(RowList& rows, const ExportTexts& texts)
{
    std::string text;
    writeSpreadsheet(rows, texts, [&text](std::string_view piece) { text += piece; });
    return text;
}

void writeSpreadsheet(RowList& rows, const ExportTexts& texts,
                      const std::function<void(std::string_view)>& write)
{
    // Levels count from 0, so the name area is maxLevel + 1 columns wide.
    const int maxLevel = assignLevels(rows, 0);
    std::string out(prologue);
    out += worksheetStart;
    appendXmlText(out, texts.worksheetName);
    out += tableStart;
    // The task-name area: narrow columns for the indentation, a wide one for the deepest names.
    for (int k = 0; k <= maxLevel; ++k) {
        out += columnStart;
        // Columns count from 1 and the first holds the task number, so level 0 goes to column 2.
        // With a maxLevel of 2, columns 2 and 3 are 30 wide and column 4 is 240.
        out += std::to_string(k + 2);
        out += columnWidth;
        out += k == maxLevel ? "240" : "30";
        out += columnEnd;
    }

    out += headerRowStart;
    appendXmlText(out, texts.noHeader);
    out += headerTaskCell;
    // MergeAcross counts the cells beyond the first: 2 makes the header span columns 2 to 4.
    out += std::to_string(maxLevel);
    out += dataStart;
    appendXmlText(out, texts.taskHeader);
    // These cells carry no index and so follow on from the merged one, which puts the first at
    // maxLevel + 3, the column where the values start below.
    for (const auto& header : texts.valueHeaders) {
        out += headerCell;
        appendXmlText(out, header);
    }
    out += rowEnd;

    // A task's name starts in the column of its level and spans the rest of the name area.
    forEachDepthFirst(rows, [&out, &write, maxLevel](Row& row) {
        // Tested before a row is begun, so a piece handed over here ends with a complete row and
        // `out` grows past 64 KB by no more than the last one added.
        if (out.size() >= (1u << 16)) {
            write(out);
            out.clear();
        }
        out += dataRowStart;
        out += std::to_string(row.no);
        out += dataCell;
        out += std::to_string(row.level + 2);
        out += mergeAcross;
        // With a maxLevel of 2, a task of level 1 starts in column 3 and merges one more, ending
        // in column 4; a task of level 2 merges none.
        out += std::to_string(maxLevel - row.level);
        out += dataStart;
        appendXmlText(out, row.task);
        // The first column after the name area: with a maxLevel of 2 the 21 values fill columns 5
        // to 25.
        int column = maxLevel + 3;
        for (const auto& value : valuesOf(row)) {
            out += dataCell;
            out += std::to_string(column++);
            out += dataStart;
            appendXmlText(out, value);
        }
        out += rowEnd;
    });
    out += closing;
    // Whatever is left goes out here, so `write` is called at least once, even for a plan without
    // tasks.
    write(out);
}

std::string suggestedExportName(std::string_view fileName, std::string_view extension)
{
    // ".trl" is four ASCII characters, so dropping four bytes drops exactly those characters.
    constexpr std::string_view projectEnding = ".trl";
    // The comparison is case-sensitive and drops one ending: plan.TRL gives plan.TRL.xls, and
    // plan.trl.trl gives plan.trl.xls.
    if (fileName.ends_with(projectEnding))
        fileName.remove_suffix(projectEnding.size());
    return std::string(fileName) + "." + std::string(extension);
}

} // namespace tarnel
