// The tasks and tree of an MSPDI file, and the order in which the rest of it is read.
#include "document/exchange/MspdiImporter.h"

#include "document/exchange/MspdiCalendarImport.h"
#include "document/exchange/MspdiDurationImport.h"
#include "document/exchange/MspdiLinkImport.h"
#include "document/file/StorageObject.h"
#include "document/file/Uuid.h"
#include "document/text/MessageText.h"
#include "engine/TaskTree.h"

#include <algorithm>

namespace tarnel {

// Values are kept as text and turned into numbers and dates in finish(). The calendar's UID is the
// exception, as record() already compares with it while calendars come in. A repeated field
// replaces the earlier value.
void MspdiImporter::field(const XmlElement& field)
{
    if (field.name == "MinutesPerDay")
        m_minutesPerDay = field.value();
    else if (field.name == "StartDate")
        m_startDate = field.value();
    else if (field.name == "CalendarUID")
        m_calendarUid = field.value();
}

std::optional<std::string> MspdiImporter::record(std::string_view section, XmlElement&& record)
{
    // Only tasks can refuse the file; the other sections are gathered here and resolved in
    // finish(), when every task is known.
    if (section == "Tasks" && record.name == "Task")
        return addTask(record);
    // Files name the project calendar before listing the calendars, one per resource among them:
    // only the project's is kept where it is known by then.
    if (section == "Calendars" && record.name == "Calendar"
        && (m_calendarUid.empty() || record.textOf("UID") == m_calendarUid))
        m_calendars.push_back(std::move(record));
    else if (section == "Resources" && record.name == "Resource")
        m_resourceNames[std::string(record.textOf("UID"))] = std::string(record.textOf("Name"));
    else if (section == "Assignments" && record.name == "Assignment")
        m_assignments.emplace_back(record.textOf("TaskUID"), record.textOf("ResourceUID"));
    // Records of other sections or names are passed over without a remark.
    return std::nullopt;
}

std::optional<std::string> MspdiImporter::addTask(const XmlElement& task)
{
    // Counted before any check, so the refusal names the position in the file with skipped tasks
    // included.
    ++m_taskRecords;
    const std::string_view uidText = task.textOf("UID");
    const auto uid = readMspdiInteger(uidText);
    // The UID must be there and be a whole number, as links and assignments find their task by it.
    // byUid holds kept tasks only.
    if (!uid || m_records.byUid.contains(uidText))
        return translated("第 {0} 个任务没有编号（UID）或编号重复", {std::to_string(m_taskRecords)});
    const long long level = readMspdiInteger(task.textOf("OutlineLevel")).value_or(1);
    // The project's own summary task, which has no row in the plan. finish() gives one line for
    // it.
    if (*uid == 0 || level == 0) {
        ++m_summaries;
        return std::nullopt;
    }
    // Skipped tasks do not enter m_open, so tasks below them go under the nearest kept task of a
    // lower level: with level 1 kept and level 2 skipped, a level 3 task becomes a child of the
    // first. Links to a skipped task are later reported as not in the file.
    if (task.textOf("IsNull") == "1") {
        ++m_nulls;
        return std::nullopt;
    }
    if (task.textOf("Active") == "0") {
        ++m_inactive;
        return std::nullopt;
    }
    // Leaves only the ancestors of this task. After levels 1, 2 and 3, another level 2 takes off 3
    // and 2, and the level 1 task is its parent. Levels may jump, as only their order counts.
    while (!m_open.empty() && m_open.back().first >= level)
        m_open.pop_back();
    // m_open now holds one entry per ancestor, so its size is the depth the new row would get,
    // counted from 0.
    if (m_open.size() >= maxTaskLevels)
        return translated("任务的层级超过 {0} 层", {std::to_string(maxTaskLevels)});
    auto created = std::make_unique<Row>();
    created->uuid = generateUuid();
    created->task = std::string(task.textOf("Name"));
    created->milestone = task.textOf("Milestone") == "1";
    // The range check comes before the narrowing to eight bits; a missing or odd value leaves the
    // row's default.
    if (const auto percent = readMspdiInteger(task.textOf("PercentComplete")); percent && *percent >= 0 && *percent <= 100)
        created->percentComplete = std::uint8_t(*percent);
    // Tasks come in outline order, so the n-th kept task is task n.
    created->no = std::int64_t(m_records.tasks.size() + 1);
    Row* parent = m_open.empty() ? nullptr : m_open.back().second;
    // Added behind the parent's present children, which keeps the file's order. The project takes
    // ownership, while m_open and the task record keep plain pointers to the row.
    Row& row = insertRow(m_project.rows, parent, childrenOf(m_project.rows, parent).size(), std::move(created));
    m_open.emplace_back(level, &row);
    // The size before push_back is the index this task gets below, so the two must stay in this
    // order.
    m_records.byUid.emplace(uidText, m_records.tasks.size());
    // The duration stays text because the length of a day is settled only in finish(). The
    // defaults stand in for fields that are missing or unreadable.
    MspdiTaskRecord kept{.row = &row,
                         .duration = std::string(task.textOf("Duration")),
                         .durationFormat = readMspdiInteger(task.textOf("DurationFormat")).value_or(7),
                         .start = readMspdiDateTime(task.textOf("Start")),
                         .constraint = readMspdiInteger(task.textOf("ConstraintType")).value_or(0),
                         .constraintDate = readMspdiDateTime(task.textOf("ConstraintDate")),
                         .actualStart = readMspdiDateTime(task.textOf("ActualStart")),
                         .actualFinish = readMspdiDateTime(task.textOf("ActualFinish")),
                         .links = {}};
    // Predecessors are kept by UID, since a link may name a task that comes later in the file.
    task.forEach("PredecessorLink", [&kept](const XmlElement& link) {
        kept.links.push_back({std::string(link.textOf("PredecessorUID")),
                              readMspdiInteger(link.textOf("Type")).value_or(1),
                              readMspdiInteger(link.textOf("LinkLag")).value_or(0),
                              readMspdiInteger(link.textOf("LagFormat")).value_or(7), link.textOf("CrossProject") == "1"});
    });
    // Finish is not stored with the task; it is read just to stretch the span for the calendar.
    for (const auto& moment : {kept.start, kept.constraintDate, kept.actualStart, kept.actualFinish,
                               readMspdiDateTime(task.textOf("Finish"))})
        widenSpan(moment);
    m_records.tasks.push_back(std::move(kept));
    return std::nullopt;
}

void MspdiImporter::widenSpan(const std::optional<MspdiMoment>& moment)
{
    if (!moment)
        return;
    // A span of centuries is a mistake rather than a plan: a plan's days off are not walked past it.
    constexpr auto longestSpan = std::chrono::days{36525};
    // The first moment makes a span of one day. A later one that would stretch it beyond 36525
    // days, about a hundred years, is ignored and the span stays as it was.
    if (!m_span)
        m_span = {moment->day, moment->day};
    else if (std::max(m_span->second, moment->day) - std::min(m_span->first, moment->day) <= longestSpan)
        m_span = {std::min(m_span->first, moment->day), std::max(m_span->second, moment->day)};
}

// Call it once, after the last record: it moves the project and the report out of the importer.
std::pair<Project, MspdiImportReport> MspdiImporter::finish()
{
    // Settled first, as durations and lags are both divided by it: 420 minutes make 25200 seconds.
    // Missing, unreadable, zero or negative values leave the default of 28800.
    if (const auto minutes = readMspdiInteger(m_minutesPerDay); minutes && *minutes > 0)
        m_secondsPerDay = double(*minutes) * 60;
    // Has to come before the calendar, because the start widens the span handed to importCalendar.
    if (const auto start = readMspdiDateTime(m_startDate)) {
        m_project.projStartDate = m_project.myStartDate = start->day;
        widenSpan(start);
    }
    importProjectCalendar();
    std::int64_t counter = 1;
    // Runs before the durations, dates and links, whose remarks name tasks by number; links are
    // stored by these numbers too.
    renumber(m_project.rows, counter);
    for (MspdiTaskRecord& task : m_records.tasks) {
        importDuration(task, m_secondsPerDay, m_project, m_report);
        importDates(task);
    }
    if (m_summaries > 0)
        m_report.add(translated("没有导入项目摘要任务"));
    if (m_nulls > 0)
        m_report.add(translated("没有导入 {0} 个空任务", {std::to_string(m_nulls)}));
    if (m_inactive > 0)
        m_report.add(translated("没有导入 {0} 个未启用的任务", {std::to_string(m_inactive)}));
    // Links and assignments work through row pointers in m_records, so they have to be done before
    // the project is moved out.
    importLinks(m_records, m_secondsPerDay, m_report);
    importAssignments(m_assignments, m_resourceNames, m_records);
    return {std::move(m_project), std::move(m_report)};
}

void MspdiImporter::importProjectCalendar()
{
    // Several calendars may be held here, when they came before the project's calendar was named.
    // Without a match the project keeps the calendar it has.
    const auto found = std::find_if(m_calendars.begin(), m_calendars.end(), [this](const XmlElement& calendar) {
        return calendar.textOf("UID") == m_calendarUid;
    });
    if (found != m_calendars.end())
        importCalendar(*found, m_span, m_project, m_report);
}

void MspdiImporter::importDates(const MspdiTaskRecord& task)
{
    Row& row = *task.row;
    // Both types become a fixed start taken from the constraint's date, not from the task's Start:
    // 2024-01-08T13:30:00 sets that day and the time 0.5625. Without a readable date they are
    // reported like the other types; type 0 is passed over silently.
    if ((task.constraint == 2 || task.constraint == 4) && task.constraintDate) {
        row.planningStartDate = dayString(task.constraintDate->day);
        row.planningStartTime = task.constraintDate->fraction;
    } else if (task.constraint != 0) {
        m_report.add(translated("{0}的日期限制（类型 {1}）无法保留，没有导入",
                                {MspdiImportReport::taskName(row), std::to_string(task.constraint)}));
    }
    // Start and finish are taken independently, so a task can have one without the other.
    if (task.actualStart) {
        row.actualStartDate = dayString(task.actualStart->day);
        row.actualStartTime = task.actualStart->fraction;
    }
    if (task.actualFinish) {
        row.actualEndDate = dayString(task.actualFinish->day);
        row.actualEndTime = task.actualFinish->fraction;
    }
}

} // namespace tarnel
