// Reading MSPDI files into project files.
#include "document/MspdiImport.h"

#include "document/FileReading.h"
#include "document/MessageText.h"
#include "document/MspdiFormat.h"
#include "document/NumberText.h"
#include "document/ResourceText.h"
#include "document/StorageObject.h"
#include "document/Uuid.h"
#include "engine/PredecessorLists.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace tarnel {

namespace {

using Node = pugi::xml_node;

// The smallest duration the table shows, which a milestone of no duration becomes.
constexpr double shortestDays = 0.01;
// A calendar exception longer than this is taken for a mistake rather than walked day by day.
constexpr int longestException = 3660;

// The file's elements, named with the prefix its root element has, if any.
class Elements {
public:
    explicit Elements(std::string prefix)
        : m_prefix(std::move(prefix))
    {
    }

    Node child(Node parent, std::string_view name) const { return parent.child(named(name).c_str()); }
    std::string_view text(Node parent, std::string_view name) const
    {
        std::string_view value = child(parent, name).child_value();
        while (!value.empty() && (value.front() == ' ' || value.front() == '\n' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\n' || value.back() == '\t'))
            value.remove_suffix(1);
        return value;
    }
    template <typename Visit>
    void forEach(Node parent, std::string_view name, Visit&& visit) const
    {
        const std::string full = named(name);
        for (Node node = parent.child(full.c_str()); node; node = node.next_sibling(full.c_str()))
            visit(node);
    }

private:
    std::string m_prefix;

    std::string named(std::string_view name) const { return m_prefix + std::string(name); }
};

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
    return std::to_string(type);
}

Error refused(std::string message)
{
    return Error{Error::Code::BadValue, std::move(message)};
}

// A task of the file that became a task of the plan.
struct Imported {
    Row* row;
    Node node;
    std::int64_t no;
};

class Importer {
public:
    Importer(Node root, Elements elements)
        : m_root(root)
        , m_elements(std::move(elements))
    {
    }

    // The plan and the remarks so far; the file's document is no longer needed after.
    std::expected<std::pair<Project, std::vector<std::string>>, Error> run();

private:
    Node m_root;
    Elements m_elements;
    Project m_project;
    std::vector<std::string> m_remarks;
    double m_secondsPerDay = workingMinutesPerDay * 60.0;
    std::vector<Imported> m_tasks;
    std::map<long long, std::size_t> m_taskByUid;   // into m_tasks

    std::string_view text(Node parent, std::string_view name) const { return m_elements.text(parent, name); }
    std::string taskName(const Imported& task) const
    {
        return translated("任务 {0}“{1}”", {std::to_string(task.no), task.row->task});
    }
    void remark(std::string line) { m_remarks.push_back(std::move(line)); }

    void readProject();
    void readCalendar();
    void applyException(Day first, Day last, bool working, const std::string& name);
    std::expected<void, Error> readTasks();
    void readDuration(Imported& task);
    void readDates(Imported& task);
    void readLinks();
    void readAssignments();
};

std::expected<std::pair<Project, std::vector<std::string>>, Error> Importer::run()
{
    readProject();
    readCalendar();
    if (auto tasks = readTasks(); !tasks)
        return std::unexpected(tasks.error());
    readLinks();
    readAssignments();
    return std::pair{std::move(m_project), std::move(m_remarks)};
}

void Importer::readProject()
{
    if (const auto minutes = integer(text(m_root, "MinutesPerDay")); minutes && *minutes > 0)
        m_secondsPerDay = double(*minutes) * 60;
    if (const auto start = readMspdiDateTime(text(m_root, "StartDate")))
        m_project.projStartDate = m_project.myStartDate = start->day;
}

// The project calendar's week and its exceptions, as the days that differ from Monday to Friday.
void Importer::readCalendar()
{
    const std::string_view wanted = text(m_root, "CalendarUID");
    Node calendar;
    m_elements.forEach(m_elements.child(m_root, "Calendars"), "Calendar", [&](Node node) {
        if (!calendar && text(node, "UID") == wanted)
            calendar = node;
    });
    if (!calendar)
        return;
    // Sunday is day type 1; Monday to Friday work unless the file says otherwise.
    std::array<bool, 7> working{false, true, true, true, true, true, false};
    bool weekChanged = false;
    m_elements.forEach(m_elements.child(calendar, "WeekDays"), "WeekDay", [&](Node day) {
        const auto type = integer(text(day, "DayType"));
        const bool works = text(day, "DayWorking") == "1";
        if (type && *type >= 1 && *type <= 7) {
            weekChanged |= working[std::size_t(*type - 1)] != works;
            working[std::size_t(*type - 1)] = works;
        } else if (type == 0) {
            // Older files keep exceptions among the week days.
            const Node period = m_elements.child(day, "TimePeriod");
            const auto from = readMspdiDateTime(text(period, "FromDate"));
            const auto to = readMspdiDateTime(text(period, "ToDate"));
            if (from && to)
                applyException(from->day, to->day, works, "");
        }
    });
    m_elements.forEach(m_elements.child(calendar, "Exceptions"), "Exception", [&](Node exception) {
        const Node period = m_elements.child(exception, "TimePeriod");
        const auto from = readMspdiDateTime(text(period, "FromDate"));
        const auto to = readMspdiDateTime(text(period, "ToDate"));
        const std::string name(text(exception, "Name"));
        const std::string_view type = text(exception, "Type");
        if (!from || !to || (!type.empty() && type != "1")) {
            remark(translated("日历例外“{0}”不是连续的日期，没有导入", {name}));
            return;
        }
        applyException(from->day, to->day, text(exception, "DayWorking") == "1", name);
    });
    if (weekChanged)
        remark(translated("项目日历的工作周不是周一到周五：计划只按周一到周五工作，例外的日期照导入"));
}

void Importer::applyException(Day first, Day last, bool working, const std::string& name)
{
    if ((last - first).count() > longestException) {
        remark(translated("日历例外“{0}”长于 {1} 天，没有导入", {name, std::to_string(longestException)}));
        return;
    }
    for (Day day = first; day <= last; day = nextDay(day)) {
        const auto weekday = std::chrono::weekday{day}.iso_encoding();
        const bool weekend = weekday >= 6;
        if (!working && !weekend)
            m_project.holidayMap[dayString(day)] = name;
        else if (working && weekend)
            m_project.dayOnMap[dayString(day)] = name;
    }
}

std::expected<void, Error> Importer::readTasks()
{
    // The last task kept at each outline level, where the next deeper one goes.
    std::vector<std::pair<long long, Row*>> open;
    int summaries = 0;
    int nulls = 0;
    int inactive = 0;
    std::optional<std::string> failure;
    m_elements.forEach(m_elements.child(m_root, "Tasks"), "Task", [&](Node node) {
        if (failure)
            return;
        const auto uid = integer(text(node, "UID"));
        if (!uid || m_taskByUid.contains(*uid)) {
            failure = translated("第 {0} 个任务没有编号（UID）或编号重复", {std::to_string(m_tasks.size() + 1)});
            return;
        }
        const long long level = integer(text(node, "OutlineLevel")).value_or(1);
        if (*uid == 0 || level == 0) {
            ++summaries;
            return;
        }
        if (text(node, "IsNull") == "1") {
            ++nulls;
            return;
        }
        if (text(node, "Active") == "0") {
            ++inactive;
            return;
        }
        while (!open.empty() && open.back().first >= level)
            open.pop_back();
        if (open.size() >= maxTaskLevels) {
            failure = translated("任务的层级超过 {0} 层", {std::to_string(maxTaskLevels)});
            return;
        }
        auto created = std::make_unique<Row>();
        created->uuid = generateUuid();
        created->task = std::string(text(node, "Name"));
        Row* parent = open.empty() ? nullptr : open.back().second;
        Row& row = insertRow(m_project.rows, parent, childrenOf(m_project.rows, parent).size(), std::move(created));
        open.emplace_back(level, &row);
        m_taskByUid[*uid] = m_tasks.size();
        m_tasks.push_back({&row, node, std::int64_t(m_tasks.size() + 1)});
    });
    if (failure)
        return std::unexpected(refused(*failure));
    std::int64_t counter = 1;
    renumber(m_project.rows, counter);
    for (Imported& task : m_tasks) {
        readDuration(task);
        readDates(task);
    }
    if (summaries > 0)
        remark(translated("没有导入项目摘要任务"));
    if (nulls > 0)
        remark(translated("没有导入 {0} 个空任务", {std::to_string(nulls)}));
    if (inactive > 0)
        remark(translated("没有导入 {0} 个未启用的任务", {std::to_string(inactive)}));
    return {};
}

void Importer::readDuration(Imported& task)
{
    const std::string_view duration = text(task.node, "Duration");
    const auto seconds = readMspdiDuration(duration);
    if (!seconds) {
        if (!duration.empty())
            remark(translated("{0}的工期“{1}”无法读取，按 {2} 天导入",
                              {taskName(task), std::string(duration), twoDecimals(shortestDays)}));
        task.row->days = shortestDays;
        return;
    }
    const auto format = integer(text(task.node, "DurationFormat")).value_or(7);
    const bool elapsed = format == 4 || format == 6 || format == 8 || format == 10 || format == 12
                         || format == 20 || (format >= 36 && format <= 44 && format % 2 == 0) || format == 52;
    double days = *seconds / m_secondsPerDay;
    const auto start = readMspdiDateTime(text(task.node, "Start"));
    if (elapsed && start) {
        // Elapsed time runs round the clock: the working days of the calendar days it spans.
        const auto calendarDays = std::int64_t(std::ceil(*seconds / 86400 - 1e-9));
        const WorkCalendar calendar(m_project.holidayMap, m_project.dayOnMap);
        days = double(calendar.workingDaysIn(start->day, start->day + std::chrono::days{calendarDays - 1}));
        remark(translated("{0}的工期是日历时间（{1} 个日历日），按日历换成了 {2} 个工作日",
                          {taskName(task), std::to_string(calendarDays), twoDecimals(days)}));
    }
    if (days <= 0) {
        days = shortestDays;
        remark(translated("{0}是没有工期的里程碑，导入为 {1} 天", {taskName(task), twoDecimals(shortestDays)}));
    }
    task.row->days = days;
}

void Importer::readDates(Imported& task)
{
    Row& row = *task.row;
    const auto constraint = integer(text(task.node, "ConstraintType")).value_or(0);
    const auto constraintDate = readMspdiDateTime(text(task.node, "ConstraintDate"));
    if ((constraint == 2 || constraint == 4) && constraintDate) {
        row.planningStartDate = dayString(constraintDate->day);
        row.planningStartTime = constraintDate->fraction;
    } else if (constraint != 0) {
        remark(translated("{0}的日期限制（类型 {1}）无法保留，没有导入", {taskName(task), std::to_string(constraint)}));
    }
    if (const auto start = readMspdiDateTime(text(task.node, "ActualStart"))) {
        row.actualStartDate = dayString(start->day);
        row.actualStartTime = start->fraction;
    }
    if (const auto finish = readMspdiDateTime(text(task.node, "ActualFinish"))) {
        row.actualEndDate = dayString(finish->day);
        row.actualEndTime = finish->fraction;
    }
}

void Importer::readLinks()
{
    for (const Imported& task : m_tasks) {
        std::set<std::int64_t> numbers;
        m_elements.forEach(task.node, "PredecessorLink", [&](Node link) {
            const auto uid = integer(text(link, "PredecessorUID"));
            const auto found = uid ? m_taskByUid.find(*uid) : m_taskByUid.end();
            if (found == m_taskByUid.end() || text(link, "CrossProject") == "1") {
                remark(translated("{0}的前置任务（UID {1}）不在文件中，没有导入",
                                  {taskName(task), std::string(text(link, "PredecessorUID"))}));
                return;
            }
            const Imported& before = m_tasks[found->second];
            const auto type = integer(text(link, "Type")).value_or(1);
            if (type != 1)
                remark(translated("{0}与前置任务 {1} 的关联是“{2}”，改为完成-开始",
                                  {taskName(task), std::to_string(before.no), linkKind(type)}));
            const auto lag = integer(text(link, "LinkLag")).value_or(0);
            if (lag != 0)
                remark(translated("{0}与前置任务 {1} 之间的延隔（{2} 天）没有导入",
                                  {taskName(task), std::to_string(before.no),
                                   twoDecimals(double(lag) * 6 / m_secondsPerDay)}));
            numbers.insert(before.no);
        });
        task.row->prevTasks = joinPrevNumbers(numbers);
    }
}

void Importer::readAssignments()
{
    std::map<std::string, std::string> names;
    m_elements.forEach(m_elements.child(m_root, "Resources"), "Resource", [&](Node resource) {
        names[std::string(text(resource, "UID"))] = std::string(text(resource, "Name"));
    });
    std::map<Row*, std::vector<std::string>> chosen;
    m_elements.forEach(m_elements.child(m_root, "Assignments"), "Assignment", [&](Node assignment) {
        const auto task = integer(text(assignment, "TaskUID"));
        const auto found = task ? m_taskByUid.find(*task) : m_taskByUid.end();
        const auto name = names.find(std::string(text(assignment, "ResourceUID")));
        if (found == m_taskByUid.end() || name == names.end() || name->second.empty())
            return;
        auto& taskNames = chosen[m_tasks[found->second].row];
        if (std::find(taskNames.begin(), taskNames.end(), name->second) == taskNames.end())
            taskNames.push_back(name->second);
    });
    for (auto& [row, taskNames] : chosen)
        row->resource = resourceText(taskNames);
}

// Links that the check of predecessor lists would drop: a loop, or a task waiting for its
// ancestor. The plan keeps them out, and says which.
void remarkDroppedLinks(Project& project, std::vector<std::string>& remarks)
{
    std::vector<std::pair<Row*, std::string>> before;
    forEachDepthFirst(project.rows, [&before](Row& row) { before.emplace_back(&row, row.prevTasks); });
    recalculate(project);
    for (const auto& [row, list] : before) {
        const auto kept = readPrevNumbers(row->prevTasks);
        for (const std::int64_t number : readPrevNumbers(list))
            if (std::find(kept.begin(), kept.end(), number) == kept.end())
                remarks.push_back(translated("{0}的前置任务 {1} 会形成循环或是它的上级任务，没有导入",
                                             {translated("任务 {0}“{1}”", {std::to_string(row->no), row->task}),
                                              std::to_string(number)}));
    }
}

// The prefix of the root element's name, with its colon, or "" for the default namespace.
std::string prefixOf(std::string_view name)
{
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

} // namespace

std::expected<MspdiImport, Error> importMspdi(std::string xml)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(xml.data(), xml.size(), pugi::parse_default | pugi::parse_embed_pcdata, pugi::encoding_auto);
    if (!parsed)
        return std::unexpected(refused(translated("不是有效的 XML：第 {0} 个字节处{1}",
                                                  {std::to_string(parsed.offset + 1), parsed.description()})));
    const Node root = document.document_element();
    const std::string prefix = prefixOf(root.name());
    const std::string namespaceAttribute = prefix.empty() ? "xmlns" : "xmlns:" + prefix.substr(0, prefix.size() - 1);
    if (std::string_view(root.name()).substr(prefix.size()) != "Project"
        || root.attribute(namespaceAttribute.c_str()).value() != mspdiNamespace)
        return std::unexpected(refused(translated("不是 Microsoft Project XML 文件：根元素不是 {0} 命名空间的 Project",
                                                  {std::string(mspdiNamespace)})));
    auto read = Importer(root, Elements(prefix)).run();
    if (!read)
        return std::unexpected(read.error());
    // The file and its document go before the plan is checked and written: a large file's
    // elements take several times its size.
    document.reset();
    xml = std::string();
    auto& [project, remarks] = *read;
    remarkDroppedLinks(project, remarks);
    auto text = writeStorageObject(project, generateUuid());
    if (!text)
        return std::unexpected(text.error());
    return MspdiImport{std::move(*text), std::move(remarks)};
}

std::expected<MspdiImport, Error> importMspdiFile(const std::filesystem::path& path)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    return importMspdi(std::move(*bytes));
}

} // namespace tarnel
