// What each column of the task table shows and how a merge's marks read for it.
#include "table/TaskColumns.h"

#include "document/text/NumberText.h"
#include "engine/DayString.h"
#include "engine/PredecessorLinks.h"
#include "platform/QtDay.h"
#include "platform/ShownText.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <array>

namespace tarnel {

namespace {

// The column table below keeps plain pointers to these objects, so they have to live as long as it
// does. Several columns share one formatter, which is why they are const.
const StartTimeFormatter startTimeFormatter;
const EndTimeFormatter endTimeFormatter;
const DaysFormatter daysFormatter;
const PrevTasksFormatter prevTasksFormatter;
const PercentFormatter percentFormatter;

// In the order of the codes: the column of a code is its place here (columnIndexOf).
using enum ColumnCode;
// Lookups go by place, so a new code needs its entry at the matching place. A forgotten one still
// compiles: every later entry moves up by one and the last is left zeroed. The titles are only
// marked for translation here and stay source text until someone translates them in the same
// context.
const std::array<TaskColumn, columnCount> columns{{
    {No, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "序号"), CellKind::Text, false, nullptr},
    {Task, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "任务"), CellKind::Text, true, nullptr},
    {Days, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "计划天数"), CellKind::Text, true, &daysFormatter},
    {Resource, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "资源"), CellKind::Resource, false, nullptr},
    {PrevTasks, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "前置任务序号"), CellKind::Text, true,
     &prevTasksFormatter},
    {PlanningStartDate, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "计划开始日期"), CellKind::Date, true,
     nullptr},
    {PlanningStartTime, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "计划开始时间"), CellKind::Text, true,
     &startTimeFormatter},
    {ActualStartDate, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "实际开始日期"), CellKind::Date, true,
     nullptr},
    {ActualStartTime, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "实际开始时间"), CellKind::Text, true,
     &startTimeFormatter},
    {ActualEndDate, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "实际结束日期"), CellKind::Date, true,
     nullptr},
    {ActualEndTime, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "实际结束时间"), CellKind::Text, true,
     &endTimeFormatter},
    {ActualDelayDays, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "延期天数"), CellKind::Text, true,
     &startTimeFormatter},
    {PredictStartDate, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "预估开始日期"), CellKind::Text, true,
     &startTimeFormatter},
    {PredictStartTime, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "预估开始时间"), CellKind::Text, true,
     &startTimeFormatter},
    {PredictEndDate, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "预估结束日期"), CellKind::Text, true,
     &startTimeFormatter},
    {PredictEndTime, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "预估结束时间"), CellKind::Text, true,
     &startTimeFormatter},
    {PredictDays, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "预估天数"), CellKind::Text, true,
     &startTimeFormatter},
    {PercentComplete, QT_TRANSLATE_NOOP("tarnel::TaskTableModel", "完成 %"), CellKind::Text, true,
     &percentFormatter},
}};

// The marker for no percentage gives an empty cell instead of its own number.
QString percentText(std::uint8_t percent)
{
    return percent == noPercentComplete ? QString() : QString::number(percent);
}

QString fromStd(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Cells and a merge's old values both go through here, so a number reads the same in the table and
// in its tooltip.
QString number(double value)
{
    return QString::fromStdString(twoDecimals(value));
}

// The raw text of a text cell, before its formatter.
QString rawText(const Row& row, ColumnCode code)
{
    // The three date codes leave the switch for the reading below it. A code added without a case
    // would end up there too and show the planned start date, since storedDate falls back to that
    // field.
    switch (code) {
    case No: return QString::number(row.no);
    case Task: return fromStd(row.task);
    case Days: return number(row.days);
    case Resource: return fromStd(row.resource);
    case PrevTasks: return fromStd(predecessorCellText(row.prevTasks, row.prevLinks));
    case PercentComplete:
        // A task with children shows the percentage summed up for it, a task without children its
        // own.
        return percentText(row.children.empty() ? row.percentComplete : row.summaryPercentComplete);
    // An absent time becomes 0 here, so the formatter gets the same text for it as for a stored 0.
    case PlanningStartTime: return number(row.planningStartTime.value_or(0));
    case ActualStartTime: return number(row.actualStartTime.value_or(0));
    case ActualEndTime: return number(row.actualEndTime.value_or(0));
    case ActualDelayDays: return number(row.actualDelayDays);
    case PredictStartDate: return dayText(row.predictStartDate);
    case PredictStartTime: return number(row.predictStartTime);
    case PredictEndDate: return dayText(row.predictEndDate);
    case PredictEndTime: return number(row.predictEndTime);
    case PredictDays: return number(row.predictDays);
    case PlanningStartDate:
    case ActualStartDate:
    case ActualEndDate: break;
    }
    // A field that is absent or does not read as a day leaves the cell empty; the fifth of March
    // 2024 shows as 2024/03/05.
    const auto shown = cellDate(row, code);
    return shown ? shown->toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// Meant for the three date codes only, as any other code gets the planned start too. The result
// refers into the row and must not outlive it.
const OptionalText& storedDate(const Row& row, ColumnCode code)
{
    switch (code) {
    case ActualStartDate: return row.actualStartDate;
    case ActualEndDate: return row.actualEndDate;
    default: return row.planningStartDate;
    }
}

// Null when the key is missing. The pointer leads into the map itself, so it holds only until that
// entry goes.
template <typename Map>
const typename Map::mapped_type* find(const Map& map, std::string_view key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// Whether the merge changed the field, and its value before, by column.
template <typename NewMap, typename OldMap, typename Show>
std::optional<QString> changed(const NewMap& newMap, const OldMap& oldMap, std::string_view uuid,
                               Show show, QString absent)
{
    // The new map alone decides whether there is a mark; the old one only supplies the text. A
    // task in the new days map but not in the old one therefore gives 0.00, while a task missing
    // from the new map gives none.
    if (!newMap.contains(uuid))
        return std::nullopt;
    const auto* old = find(oldMap, uuid);
    return old ? show(*old) : absent;
}

// The key of the task's markers, without a copy: the table asks for every cell it paints.
std::string_view markerKey(const Row& row)
{
    // The row must have its uuid, and the view is good only while the row keeps it.
    return *row.uuid;
}

} // namespace

const TaskColumn& taskColumn(ColumnCode code)
{
    // No range check here: the code must be one of the table's. For an index that comes from a
    // view use taskColumnAt.
    return columns[std::size_t(columnIndexOf(code))];
}

const TaskColumn* taskColumnAt(int column)
{
    // An invalid model index has column -1 and so gets null, which callers have to test for.
    return column >= 0 && column < columnCount ? &columns[std::size_t(column)] : nullptr;
}

QString cellText(const Row& row, ColumnCode code)
{
    // A milestone's word replaces the number before any formatter sees it.
    if (code == Days && isMilestone(row))
        return QCoreApplication::translate("tarnel::TaskTableModel", "里程碑");
    const QString raw = rawText(row, code);
    const CellFormatter* formatter = taskColumn(code).formatter;
    return formatter ? formatter->stringForObjectValue(raw) : raw;
}

QString shownCellText(const Row& row, ColumnCode code)
{
    // Both names skip cellText and with it the column's formatter. That makes no difference while
    // these two columns have none, but one added to them would not show in the table.
    switch (code) {
    case Task: return shownText(row.task);
    case Resource: return shownText(row.resource);
    default: return cellText(row, code);
    }
}

std::optional<QDate> cellDate(const Row& row, ColumnCode code)
{
    const auto& text = storedDate(row, code);
    // Two ways lead to no date: the field is absent, or its text does not read as a day.
    const auto read = text ? dateOf(*text) : std::nullopt;
    if (!read)
        return std::nullopt;
    return qDateOf(*read);
}

bool hasNewTaskMark(const MergeMarkers& markers, const Row& row)
{
    return markers.uuidToNewRowMap.contains(markerKey(row));
}

std::optional<QString> oldValueText(const MergeMarkers& m, const Row& row, ColumnCode code)
{
    const std::string_view uuid = markerKey(row);
    // An empty text still counts as a change, from nothing to something; only none means that the
    // merge left the field alone.
    const QString noText;
    const QString noNumber = QStringLiteral("0.00");
    switch (code) {
    case Task: return changed(m.uuidToNewTaskNameMap, m.uuidToTaskNameMap, uuid, fromStd, noText);
    case Days: return changed(m.uuidToNewDaysMap, m.uuidToDaysMap, uuid, number, noNumber);
    case Resource:
        return changed(m.uuidToNewResourceMap, m.uuidToResourceMap, uuid, fromStd, noText);
    case PrevTasks:
        // The old links are shown as the merge kept them, without predecessorCellText. Old dates
        // likewise keep their stored spelling and are not rewritten as yyyy/MM/dd.
        return changed(m.uuidToNewPrevTasksMap, m.uuidToPrevTasksMap, uuid, fromStd, noText);
    case PlanningStartDate:
        return changed(m.uuidToNewPlanningStartDateMap, m.uuidToPlanningStartDateMap, uuid, fromStd,
                       noText);
    case PlanningStartTime:
        return changed(m.uuidToNewPlanningStartTimeMap, m.uuidToPlanningStartTimeMap, uuid, number,
                       noNumber);
    case ActualStartDate:
        return changed(m.uuidToNewActualStartDateMap, m.uuidToActualStartDateMap, uuid, fromStd, noText);
    case ActualStartTime:
        return changed(m.uuidToNewActualStartTimeMap, m.uuidToActualStartTimeMap, uuid, number,
                       noNumber);
    case ActualEndDate:
        return changed(m.uuidToNewActualEndDateMap, m.uuidToActualEndDateMap, uuid, fromStd, noText);
    case ActualEndTime:
        return changed(m.uuidToNewActualEndTimeMap, m.uuidToActualEndTimeMap, uuid, number, noNumber);
    // The remaining columns, such as the number, the percentage and the predicted values, never
    // report an old value.
    default: return std::nullopt;
    }
}

} // namespace tarnel
