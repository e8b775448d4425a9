// The whole task tree as one worksheet of an XML spreadsheet (.xls), and the file name the export
// suggests.
#pragma once

#include "engine/Row.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tarnel {

// The user-visible texts of the exported sheet; the window layer passes its translations.
struct ExportTexts {
    std::string worksheetName = "项目进度数据报表";
    std::string noHeader = "序号";
    std::string taskHeader = "任务";
    // The headers of the 21 value columns, in column order.
    std::array<std::string, 21> valueHeaders = {
        "计划天数",
        "计划日历天数（自动计算）",
        "资源",
        "前置任务序号",
        "可开始日期（自动计算）",
        "可开始时间（自动计算）",
        "计划开始日期",
        "计划开始时间",
        "实际开始日期",
        "实际开始时间",
        "可结束日期（自动计算）",
        "可结束时间（自动计算）",
        "实际结束日期",
        "实际结束时间",
        "延期天数（自动计算）",
        "预估（或实际）开始日期（自动计算）",
        "预估（或实际）开始时间（自动计算）",
        "预估（或实际）结束日期（自动计算）",
        "预估（或实际）结束时间（自动计算）",
        "预估（或实际）天数（自动计算）",
        "预估（或实际）日历天数（自动计算）",
    };
};

// Sets every task's level to its depth, then writes every task in depth-first order with the
// values of the last recalculation. Characters an XML file cannot hold are left out of all texts.
std::string spreadsheetText(RowList& rows, const ExportTexts& texts = {});
// The same text handed to `write` piece by piece, so a large project's sheet is never held whole.
void writeSpreadsheet(RowList& rows, const ExportTexts& texts,
                      const std::function<void(std::string_view)>& write);

// plan.trl gives plan.xls; a name with any other ending keeps it: plan.old gives plan.old.xls.
// Other exports pass their own extension (without dot).
std::string suggestedExportName(std::string_view fileName, std::string_view extension = "xls");

} // namespace tarnel
