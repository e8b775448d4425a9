// Reading MSPDI files into project files.
#include "document/MspdiImport.h"

#include "document/FileReading.h"
#include "document/MessageText.h"
#include "document/MspdiFormat.h"
#include "document/NumberText.h"
#include "document/ResourceText.h"
#include "document/StorageObject.h"
#include "document/Uuid.h"
#include "document/XmlRecords.h"
#include "engine/PredecessorLists.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace tarnel {

namespace {

// The smallest duration the table shows, which a milestone of no duration becomes.
constexpr double shortestDays = 0.01;
// A calendar exception longer than this is taken for a mistake rather than walked day by day.
constexpr int longestException = 3660;
// The file is read in pieces of this size.
constexpr std::size_t pieceSize = 1 << 20;

// The whole text must be the number: "12x" stops from_chars before the end and gives nothing, and
// so do an empty text, a leading space or plus sign, and a value beyond long long. Where a caller
// adds value_or, a missing element and a malformed one therefore get the same default.
std::optional<long long> integer(std::string_view text)
{
    long long value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failed != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The kinds of link other than finish-to-start, by their number in the file.
std::string linkKind(long long type)
{
    switch (type) {
    case 0:
        return translated("完成-完成");
    case 2:
        return translated("开始-完成");
    case 3:
        return translated("开始-开始");
    }
    // An unknown kind is shown by its bare number, so that the remark can still be written.
    return std::to_string(type);
}

// Relies on row.no, so finish() renumbers the rows before the first remark that names a task.
std::string taskName(const Row& row)
{
    return translated("任务 {0}“{1}”", {std::to_string(row.no), row.task});
}

// What the import keeps of a task of the file until the whole file is read: the fields that
// depend on the calendar and the other tasks, and the ones whose remarks follow them.
struct PendingTask {
    // A link is kept by UID because it may name a task that comes later in the file; readLinks()
    // looks it up once all tasks are known.
    struct Link {
        std::string uid;
        long long type;
        long long lag;
        bool crossProject;
    };
    // Not owned: the row belongs to the tree in m_project.
    Row* row;
    std::string duration;
    long long durationFormat;
    std::optional<MspdiMoment> start;
    long long constraint;
    std::optional<MspdiMoment> constraintDate;
    std::optional<MspdiMoment> actualStart;
    std::optional<MspdiMoment> actualFinish;
    std::vector<Link> links;
};

// Builds the plan from the file's records as they are read, and finishes it once all are.
class Importer {
public:
    void field(const XmlElement& field);
    // A returned text says why the record cannot be accepted; none means that it was taken,
    // skipped or of no interest.
    std::optional<std::string> record(std::string_view section, XmlElement&& record);
    // The plan and its remarks.
    std::pair<Project, std::vector<std::string>> finish();

private:
    Project m_project;
    std::vector<std::string> m_remarks;
    // These three stay text until they are needed; the calendar's UID is already consulted while
    // the records arrive, the other two only in finish().
    std::string m_minutesPerDay;
    std::string m_startDate;
    std::string m_calendarUid;
    // The divisor for durations and lags; finish() replaces it when the file gives a positive
    // MinutesPerDay.
    double m_secondsPerDay = workingMinutesPerDay * 60.0;
    std::vector<XmlElement> m_calendars;
    std::optional<std::pair<Day, Day>> m_span;   // first and last day the file's dates name
    std::vector<PendingTask> m_tasks;
    // Holds indices rather than pointers, because m_tasks moves its elements as it grows. The
    // transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::size_t, std::less<>> m_taskByUid;   // into m_tasks
    std::map<std::string, std::string, std::less<>> m_resourceNames;
    std::vector<std::pair<std::string, std::string>> m_assignments;   // task and resource UIDs
    // The last task kept at each outline level, where the next deeper one goes.
    std::vector<std::pair<long long, Row*>> m_open;
    // Counts skipped tasks too, so that an error can give the task's position in the file.
    std::size_t m_taskRecords = 0;
    int m_summaries = 0;
    int m_nulls = 0;
    int m_inactive = 0;

    void remark(std::string line) { m_remarks.push_back(std::move(line)); }
    std::optional<std::string> addTask(const XmlElement& task);
    void readCalendar();
    // Track the days the plan spans, for a week other than Monday to Friday.
    void widenSpan(const std::optional<MspdiMoment>& moment);
    void readDuration(PendingTask& task);
    void readDates(PendingTask& task);
    void readLinks();
    void readAssignments();
};

void Importer::field(const XmlElement& field)
{
    if (field.name == "MinutesPerDay")
        m_minutesPerDay = field.value();
    else if (field.name == "StartDate")
        m_startDate = field.value();
    else if (field.name == "CalendarUID")
        m_calendarUid = field.value();
}

// Tasks become rows at once, while calendars, resources and assignments are only collected, since
// using them needs records that may still follow. Of two resources with the same UID the later
// name stays.
std::optional<std::string> Importer::record(std::string_view section, XmlElement&& record)
{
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
    return std::nullopt;
}

// Puts a row into the tree and a PendingTask beside it for everything that has to wait. A task
// without a numeric UID, with the UID of a task already kept, or nested too deeply gives an error;
// the kinds that are left out are only counted, for a remark in finish(). Only kept tasks enter
// m_taskByUid, so links and assignments to the others find nothing later.
std::optional<std::string> Importer::addTask(const XmlElement& task)
{
    ++m_taskRecords;
    const std::string_view uidText = task.textOf("UID");
    const auto uid = integer(uidText);
    if (!uid || m_taskByUid.contains(uidText))
        return translated("第 {0} 个任务没有编号（UID）或编号重复", {std::to_string(m_taskRecords)});
    const long long level = integer(task.textOf("OutlineLevel")).value_or(1);
    // This and the next two checks return before m_open is touched, so a task left out neither
    // opens nor closes an outline level.
    if (*uid == 0 || level == 0) {
        ++m_summaries;
        return std::nullopt;
    }
    if (task.textOf("IsNull") == "1") {
        ++m_nulls;
        return std::nullopt;
    }
    if (task.textOf("Active") == "0") {
        ++m_inactive;
        return std::nullopt;
    }
    // Closes every level as deep as this task's or deeper, which leaves its parent at the back.
    // With levels 1, 2 and 3 open, a task of level 2 closes 3 and 2 and goes under the task of
    // level 1. Levels may jump: a task of level 5 right after one of level 1 becomes its direct
    // child.
    while (!m_open.empty() && m_open.back().first >= level)
        m_open.pop_back();
    // What counts is the number of ancestors in the tree, not the OutlineLevel the file states.
    if (m_open.size() >= maxTaskLevels)
        return translated("任务的层级超过 {0} 层", {std::to_string(maxTaskLevels)});
    auto created = std::make_unique<Row>();
    created->uuid = generateUuid();
    created->task = std::string(task.textOf("Name"));
    // Tasks come in outline order, so the n-th kept task is task n.
    created->no = std::int64_t(m_tasks.size() + 1);
    Row* parent = m_open.empty() ? nullptr : m_open.back().second;
    // Inserting behind the parent's last child keeps the file's order among siblings.
    Row& row = insertRow(m_project.rows, parent, childrenOf(m_project.rows, parent).size(), std::move(created));
    m_open.emplace_back(level, &row);
    // This is the index that the push_back at the end will give the task, so nothing may be added
    // to m_tasks in between.
    m_taskByUid.emplace(uidText, m_tasks.size());
    // The defaults lead to the plain case later: readDuration() takes format 7 as working time,
    // readDates() takes constraint 0 as none, and readLinks() keeps link type 1 without a remark.
    PendingTask pending{.row = &row,
                        .duration = std::string(task.textOf("Duration")),
                        .durationFormat = integer(task.textOf("DurationFormat")).value_or(7),
                        .start = readMspdiDateTime(task.textOf("Start")),
                        .constraint = integer(task.textOf("ConstraintType")).value_or(0),
                        .constraintDate = readMspdiDateTime(task.textOf("ConstraintDate")),
                        .actualStart = readMspdiDateTime(task.textOf("ActualStart")),
                        .actualFinish = readMspdiDateTime(task.textOf("ActualFinish")),
                        .links = {}};
    task.forEach("PredecessorLink", [&pending](const XmlElement& link) {
        pending.links.push_back({std::string(link.textOf("PredecessorUID")), integer(link.textOf("Type")).value_or(1),
                                 integer(link.textOf("LinkLag")).value_or(0), link.textOf("CrossProject") == "1"});
    });
    // Finish is read for the span alone; it is not kept with the task.
    for (const auto& moment : {pending.start, pending.constraintDate, pending.actualStart, pending.actualFinish,
                               readMspdiDateTime(task.textOf("Finish"))})
        widenSpan(moment);
    m_tasks.push_back(std::move(pending));
    return std::nullopt;
}

// Grows the span just enough to take in the day. With a span from 1 January to 30 June 2024, 1
// September 2024 moves its end there, while a day in 2200 would make it longer than the limit and
// leaves it unchanged.
void Importer::widenSpan(const std::optional<MspdiMoment>& moment)
{
    if (!moment)
        return;
    // A span of centuries is a mistake rather than a plan: a plan's days off are not walked past it.
    constexpr auto longestSpan = std::chrono::days{36525};
    if (!m_span)
        m_span = {moment->day, moment->day};
    else if (std::max(m_span->second, moment->day) - std::min(m_span->first, moment->day) <= longestSpan)
        m_span = {std::min(m_span->first, moment->day), std::max(m_span->second, moment->day)};
}

// The order of the steps matters. The length of a day must be known before durations and lags are
// converted, and the start date must widen the span before readCalendar() walks it. The calendar
// must be filled before readDuration() counts working days in it, and the rows numbered before
// links are stored as numbers. The plan and its remarks are moved out, so this is called once,
// after the last record.
std::pair<Project, std::vector<std::string>> Importer::finish()
{
    if (const auto minutes = integer(m_minutesPerDay); minutes && *minutes > 0)
        m_secondsPerDay = double(*minutes) * 60;
    // Without a readable date both start dates stay as Project sets them up.
    if (const auto start = readMspdiDateTime(m_startDate)) {
        m_project.projStartDate = m_project.myStartDate = start->day;
        widenSpan(start);
    }
    readCalendar();
    std::int64_t counter = 1;
    renumber(m_project.rows, counter);
    for (PendingTask& task : m_tasks) {
        readDuration(task);
        readDates(task);
    }
    if (m_summaries > 0)
        remark(translated("没有导入项目摘要任务"));
    if (m_nulls > 0)
        remark(translated("没有导入 {0} 个空任务", {std::to_string(m_nulls)}));
    if (m_inactive > 0)
        remark(translated("没有导入 {0} 个未启用的任务", {std::to_string(m_inactive)}));
    readLinks();
    readAssignments();
    return {std::move(m_project), std::move(m_remarks)};
}

// The project calendar's week and its exceptions, as the days that differ from Monday to Friday:
// every exception's, and where the week is another, the plan's days that it makes different.
void Importer::readCalendar()
{
    const auto found = std::find_if(m_calendars.begin(), m_calendars.end(), [this](const XmlElement& calendar) {
        return calendar.textOf("UID") == m_calendarUid;
    });
    // With no project calendar in the file, both day maps stay empty, which leaves the plain
    // Monday to Friday week.
    if (found == m_calendars.end())
        return;
    // Stands in for a child that is missing, so that lookups can be chained without null checks.
    // It is declared here because childOf returns references to it, which must stay valid to the
    // end of the method.
    const XmlElement none;
    const auto childOf = [&none](const XmlElement& parent, std::string_view name) -> const XmlElement& {
        const XmlElement* child = parent.child(name);
        return child ? *child : none;
    };
    // Whether each day of the week works, Monday first; Monday to Friday unless the file says not.
    std::array<bool, 7> working{true, true, true, true, true, false, false};
    bool weekChanged = false;
    // Collected before anything is written to the project, because an exception overrides the
    // week. A later exception for the same day replaces the earlier one.
    std::map<Day, std::pair<bool, std::string>> exceptions;
    const auto addException = [&](Day first, Day last, bool works, const std::string& name) {
        // Checked before the loop, so that a mistyped year does not fill the map with days. A
        // period of one day has equal ends and adds one entry; one whose end comes before its
        // start adds none.
        if ((last - first).count() > longestException) {
            remark(translated("日历例外“{0}”长于 {1} 天，没有导入", {name, std::to_string(longestException)}));
            return;
        }
        for (Day day = first; day <= last; day = nextDay(day))
            exceptions[day] = {works, name};
    };
    childOf(*found, "WeekDays").forEach("WeekDay", [&](const XmlElement& day) {
        const auto type = integer(day.textOf("DayType"));
        const bool works = day.textOf("DayWorking") == "1";
        // The remainder turns the file's numbering into an index that starts on Monday: type 1
        // gives (1 + 5) % 7 = 6, the Sunday entry, and type 2 gives 0, the Monday entry.
        if (type && *type >= 1 && *type <= 7) {
            // Sunday is day type 1.
            const std::size_t weekday = std::size_t((*type + 5) % 7);
            // Compared before the new value is stored. A calendar that spells out the usual Monday
            // to Friday leaves the flag false, and the walk over the span is then skipped.
            weekChanged |= working[weekday] != works;
            working[weekday] = works;
        } else if (type == 0) {
            // Older files keep exceptions among the week days.
            const XmlElement& period = childOf(day, "TimePeriod");
            const auto from = readMspdiDateTime(period.textOf("FromDate"));
            const auto to = readMspdiDateTime(period.textOf("ToDate"));
            if (from && to)
                addException(from->day, to->day, works, "");
        }
    });
    childOf(*found, "Exceptions").forEach("Exception", [&](const XmlElement& exception) {
        const XmlElement& period = childOf(exception, "TimePeriod");
        const auto from = readMspdiDateTime(period.textOf("FromDate"));
        const auto to = readMspdiDateTime(period.textOf("ToDate"));
        const std::string name(exception.textOf("Name"));
        const std::string_view type = exception.textOf("Type");
        // addException() marks every day between the two dates, so only an exception that has
        // both, and is of type 1 or of no stated type, may reach it.
        if (!from || !to || (!type.empty() && type != "1")) {
            remark(translated("日历例外“{0}”不是连续的日期，没有导入", {name}));
            return;
        }
        addException(from->day, to->day, exception.textOf("DayWorking") == "1", name);
    });
    // Writes a day only where it departs from Monday to Friday: a weekday off is a holiday, a
    // working Saturday or Sunday (6 and 7 in ISO numbering) an extra working day. An exception
    // that makes a Wednesday work therefore writes nothing.
    const auto keep = [this](Day day, bool works, const std::string& name) {
        const bool weekend = std::chrono::weekday{day}.iso_encoding() >= 6;
        if (!works && !weekend)
            m_project.holidayMap[dayString(day)] = name;
        else if (works && weekend)
            m_project.dayOnMap[dayString(day)] = name;
    };
    // Days with an exception are passed over because keep() only adds entries and never removes
    // one. In a week with Fridays off, a Friday that an exception makes work would otherwise be
    // entered as a holiday here and stay one.
    if (weekChanged && m_span) {
        remark(translated("项目日历的工作周不是周一到周五：计划日期范围内不同的日子写成了假日或调休工作日"));
        for (Day day = m_span->first; day <= m_span->second; day = nextDay(day))
            if (!exceptions.contains(day))
                keep(day, working[std::chrono::weekday{day}.iso_encoding() - 1], "");
    }
    for (const auto& [day, exception] : exceptions)
        keep(day, exception.first, exception.second);
}

// Sets the row's days, counted in working days. A missing duration becomes the shortest one
// silently; an unreadable one does so with a remark.
void Importer::readDuration(PendingTask& task)
{
    const auto seconds = readMspdiDuration(task.duration);
    if (!seconds) {
        if (!task.duration.empty())
            remark(translated("{0}的工期“{1}”无法读取，按 {2} 天导入",
                              {taskName(*task.row), task.duration, twoDecimals(shortestDays)}));
        task.row->days = shortestDays;
        return;
    }
    const long long format = task.durationFormat;
    const bool elapsed = format == 4 || format == 6 || format == 8 || format == 10 || format == 12
                         || format == 20 || (format >= 36 && format <= 44 && format % 2 == 0) || format == 52;
    // With 480 minutes per day the divisor is 28800 seconds, so 57600 seconds become 2 days.
    double days = *seconds / m_secondsPerDay;
    // Elapsed time can only be laid on the calendar from a known start; without one the plain
    // division stands. The small amount taken off before rounding up keeps a floating-point error
    // from adding a calendar day.
    if (elapsed && task.start) {
        // Elapsed time runs round the clock: the working days of the calendar days it spans.
        const auto calendarDays = std::int64_t(std::ceil(*seconds / 86400 - 1e-9));
        const WorkCalendar calendar(m_project.holidayMap, m_project.dayOnMap);
        // The last day is calendarDays - 1 after the first: 259200 seconds are 3 calendar days, so
        // from a Friday the range ends on Sunday and holds one working day in a plain week.
        days = double(calendar.workingDaysIn(task.start->day, task.start->day + std::chrono::days{calendarDays - 1}));
        remark(translated("{0}的工期是日历时间（{1} 个日历日），按日历换成了 {2} 个工作日",
                          {taskName(*task.row), std::to_string(calendarDays), twoDecimals(days)}));
    }
    // Negative values are caught as well, so no task is left with zero days or fewer.
    if (days <= 0) {
        days = shortestDays;
        remark(translated("{0}是没有工期的里程碑，导入为 {1} 天", {taskName(*task.row), twoDecimals(shortestDays)}));
    }
    task.row->days = days;
}

// The file's computed Start does not become the planned start; only a constraint of type 2 or 4
// with a readable date does. Any other constraint except 0, and one of those two without its date,
// is dropped with a remark. Actual dates are carried over independently of each other.
void Importer::readDates(PendingTask& task)
{
    Row& row = *task.row;
    if ((task.constraint == 2 || task.constraint == 4) && task.constraintDate) {
        row.planningStartDate = dayString(task.constraintDate->day);
        row.planningStartTime = task.constraintDate->fraction;
    } else if (task.constraint != 0) {
        remark(translated("{0}的日期限制（类型 {1}）无法保留，没有导入",
                          {taskName(row), std::to_string(task.constraint)}));
    }
    if (task.actualStart) {
        row.actualStartDate = dayString(task.actualStart->day);
        row.actualStartTime = task.actualStart->fraction;
    }
    if (task.actualFinish) {
        row.actualEndDate = dayString(task.actualFinish->day);
        row.actualEndTime = task.actualFinish->fraction;
    }
}

// Replaces UIDs by task numbers, which needs all tasks read and the rows numbered. Each link that
// is found is kept as a plain finish-to-start one, and the remarks tell what it lost.
void Importer::readLinks()
{
    for (const PendingTask& task : m_tasks) {
        // A set, so that two links to the same task give its number once, in ascending order.
        std::set<std::int64_t> numbers;
        // A lag is only reported, converted to days: 4800 in the file is 4800 * 6 = 28800 seconds,
        // which is 1 day at 480 minutes per day.
        for (const PendingTask::Link& link : task.links) {
            const auto found = m_taskByUid.find(link.uid);
            // A task that addTask() left out is not in the map either, so a link to it ends here
            // too.
            if (found == m_taskByUid.end() || link.crossProject) {
                remark(translated("{0}的前置任务（UID {1}）不在文件中，没有导入", {taskName(*task.row), link.uid}));
                continue;
            }
            const std::int64_t before = m_tasks[found->second].row->no;
            if (link.type != 1)
                remark(translated("{0}与前置任务 {1} 的关联是“{2}”，改为完成-开始",
                                  {taskName(*task.row), std::to_string(before), linkKind(link.type)}));
            // Lags are in tenths of a minute.
            if (link.lag != 0)
                remark(translated("{0}与前置任务 {1} 之间的延隔（{2} 天）没有导入",
                                  {taskName(*task.row), std::to_string(before),
                                   twoDecimals(double(link.lag) * 6 / m_secondsPerDay)}));
            numbers.insert(before);
        }
        task.row->prevTasks = joinPrevNumbers(numbers);
    }
}

// Gathers the names of each task first and then writes its resource text once. An assignment is
// passed over without a remark when its task was not kept or its resource is unknown or has no
// name.
void Importer::readAssignments()
{
    // Ordered by address, which does no harm: each row is written independently of the others.
    std::map<Row*, std::vector<std::string>> chosen;
    for (const auto& [taskUid, resourceUid] : m_assignments) {
        const auto task = m_taskByUid.find(taskUid);
        const auto name = m_resourceNames.find(resourceUid);
        if (task == m_taskByUid.end() || name == m_resourceNames.end() || name->second.empty())
            continue;
        auto& names = chosen[m_tasks[task->second].row];
        // Compares names rather than UIDs, so two resources of the same name appear once in a
        // task; the order is that of the assignments in the file.
        if (std::find(names.begin(), names.end(), name->second) == names.end())
            names.push_back(name->second);
    }
    for (auto& [row, names] : chosen)
        row->resource = resourceText(names);
}

// Links that the check of predecessor lists would drop: a loop, or a task waiting for its
// ancestor. The plan keeps them out, and says which.
void remarkDroppedLinks(Project& project, std::vector<std::string>& remarks)
{
    // The lists are copied first because recalculate() rewrites prevTasks in the rows themselves;
    // whatever is missing afterwards was dropped by it.
    std::vector<std::pair<Row*, std::string>> before;
    forEachDepthFirst(project.rows, [&before](Row& row) { before.emplace_back(&row, row.prevTasks); });
    recalculate(project);
    for (const auto& [row, list] : before) {
        // Numbers are compared instead of the texts, so a list that is merely written differently
        // does not count as a lost link.
        const auto kept = readPrevNumbers(row->prevTasks);
        for (const std::int64_t number : readPrevNumbers(list))
            if (std::find(kept.begin(), kept.end(), number) == kept.end())
                remarks.push_back(translated("{0}的前置任务 {1} 会形成循环或是它的上级任务，没有导入",
                                             {taskName(*row), std::to_string(number)}));
    }
}

// Reads the file through `readPieces`, which hands each piece of it to the reader, and makes it
// the text of a project file.
std::expected<MspdiImport, Error>
importWith(const std::function<std::expected<void, Error>(XmlRecordReader& reader)>& readPieces)
{
    // Declared outside the block because the reader's callbacks refer to it; the reader is gone
    // before finish() moves the plan out.
    Importer importer;
    {
        XmlRecordReader reader(
            std::string(mspdiNamespace), "Project", [&importer](const XmlElement& field) { importer.field(field); },
            [&importer](std::string_view section, XmlElement&& record) {
                return importer.record(section, std::move(record));
            });
        // A failure part way returns here, so a half-read plan is never finished or written.
        if (auto read = readPieces(reader); !read)
            return std::unexpected(read.error());
    }
    auto [project, remarks] = importer.finish();
    // Must come before the writing: it also recalculates the project, and the text is to hold the
    // links that remain.
    remarkDroppedLinks(project, remarks);
    auto text = writeStorageObject(project, generateUuid());
    if (!text)
        return std::unexpected(text.error());
    return MspdiImport{std::move(*text), std::move(remarks)};
}

// Gives the reader's messages about the content their error code; failures to open or read the
// file do not pass through here and keep their own.
Error refused(std::string message)
{
    return Error{Error::Code::BadValue, std::move(message)};
}

} // namespace

std::expected<MspdiImport, Error> importMspdi(std::string_view xml)
{
    // The whole text is handed over as a single piece, marked as the last one.
    return importWith([xml](XmlRecordReader& reader) -> std::expected<void, Error> {
        if (auto read = reader.read(xml, true); !read)
            return std::unexpected(refused(read.error()));
        return {};
    });
}

std::expected<MspdiImport, Error> importMspdiFile(const std::filesystem::path& path)
{
    auto file = FileReader::open(path);
    if (!file)
        return std::unexpected(file.error());
    return importWith([&file](XmlRecordReader& reader) -> std::expected<void, Error> {
        std::vector<char> buffer(pieceSize);
        // Ends on a read of 0 bytes, and that empty piece is still handed over, because it alone
        // carries the mark of the last one. A file of 2.5 MiB read in full pieces makes four
        // calls: two of 1 MiB, one of half a MiB and an empty one. An empty file makes just the
        // last.
        while (true) {
            const auto count = file->read(buffer);
            if (!count)
                return std::unexpected(count.error());
            // Only the first *count bytes belong to this piece; behind them the buffer may still
            // hold bytes of the one before.
            if (auto read = reader.read(std::string_view(buffer.data(), *count), *count == 0); !read)
                return std::unexpected(refused(read.error()));
            if (*count == 0)
                return {};
        }
    });
}

} // namespace tarnel
