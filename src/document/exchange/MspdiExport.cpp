// Writing a plan as MSPDI.
#include "document/exchange/MspdiExport.h"

#include "document/exchange/MspdiFormat.h"
#include "document/exchange/XmlText.h"
#include "document/text/ResourceText.h"
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace tarnel {

namespace {

// Text is handed over in pieces of about this size, so a large plan is never held whole.
constexpr std::size_t pieceSize = 1 << 16;

// The working day the file's calendar and durations count.
constexpr long long minutesPerDay = 480;

// A link type by its number in the file: 0 FF, 1 FS, 2 SF, 3 SS.
int mspdiLinkType(LinkType type)
{
    // Without a default case, the compiler can warn when a link type is added. The return after
    // the switch falls back to finish-to-start.
    switch (type) {
    case LinkType::FinishToFinish: return 0;
    case LinkType::FinishToStart: return 1;
    case LinkType::StartToFinish: return 2;
    case LinkType::StartToStart: return 3;
    }
    return 1;
}

// Two blocks of four hours make the 480 minutes of minutesPerDay, and five such days the 2400
// minutes per week written below. These numbers must change together.
constexpr std::string_view workingTimes =
    "<WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>"
    "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes>";

// Collects text and passes it on in pieces. It keeps only a reference to the function it writes
// to, which must outlive it.
class Writer {
public:
    explicit Writer(const std::function<void(std::string_view)>& write)
        : m_write(write)
    {
    }
    // Hands over the last, partly filled piece. Without it the end of the document would be lost.
    ~Writer() { flush(); }

    // The size is checked only here, not in element, so a piece can grow past pieceSize until the
    // next plain text arrives. This text goes out unescaped and must be valid markup already.
    Writer& operator<<(std::string_view text)
    {
        m_text += text;
        if (m_text.size() >= pieceSize)
            flush();
        return *this;
    }
    // An element with escaped text.
    void element(std::string_view name, std::string_view text)
    {
        m_text += '<';
        m_text += name;
        m_text += '>';
        appendXmlText(m_text, text);
        m_text += "</";
        m_text += name;
        m_text += '>';
    }
    void element(std::string_view name, long long number) { element(name, std::to_string(number)); }

private:
    const std::function<void(std::string_view)>& m_write;
    std::string m_text;

    void flush()
    {
        if (!m_text.empty())
            m_write(m_text);
        m_text.clear();
    }
};

void writeException(Writer& out, const std::string& day, const std::string& memo, bool working)
{
    // A key that is not a readable date is left out of the file.
    const auto date = dateOf(day);
    if (!date)
        return;
    // The first ten characters are the date, as in 2024-05-01. The exception then runs from the
    // start to the end of that one day.
    const std::string text = mspdiDateTime(*date, 0).substr(0, 10);
    out << "<Exception><EnteredByOccurrence>0</EnteredByOccurrence><TimePeriod><FromDate>" << text
        << "T00:00:00</FromDate><ToDate>" << text << "T23:59:00</ToDate></TimePeriod>"
        << "<Occurrences>1</Occurrences>";
    out.element("Name", memo);
    out << "<Type>1</Type><DayWorking>" << (working ? "1" : "0") << "</DayWorking>";
    // A working exception falls on a day that may have no hours in the week, so it brings its own.
    if (working)
        out << workingTimes;
    out << "</Exception>";
}

void writeCalendar(Writer& out, const Project& project)
{
    out << "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar>"
           "<BaseCalendarUID>-1</BaseCalendarUID><WeekDays>";
    // Day type 1 is Sunday.
    for (int type = 1; type <= 7; ++type) {
        const bool working = type != 1 && type != 7;
        out << "<WeekDay><DayType>" << std::to_string(type) << "</DayType><DayWorking>"
            << (working ? "1" : "0") << "</DayWorking>";
        if (working)
            out << workingTimes;
        out << "</WeekDay>";
    }
    out << "</WeekDays><Exceptions>";
    for (const auto& [day, memo] : project.holidayMap)
        writeException(out, day, memo, false);
    // A holiday wins over an extra working day on the same date.
    for (const auto& [day, memo] : project.dayOnMap)
        if (!project.holidayMap.contains(day))
            writeException(out, day, memo, true);
    out << "</Exceptions></Calendar></Calendars>";
}

void writeMoment(Writer& out, std::string_view name, OptionalDay day, double fraction)
{
    // An absent day leaves out the whole element instead of writing an empty one.
    if (day)
        out.element(name, mspdiDateTime(*day, fraction));
}

int depthOf(const Row& row)
{
    int depth = 0;
    for (const Row* parent = row.parent; parent; parent = parent->parent)
        ++depth;
    return depth;
}

struct Outline {
    const Row* row;
    int depth;            // 0 for a top-level task
    std::string number;   // 1.2.3
};

void writeTask(Writer& out, const Outline& task, long long uid, const std::map<std::int64_t, long long>& uids)
{
    const Row& row = *task.row;
    out << "<Task>";
    // The UID is the task's place in the table, counted from 1, and not its `no`. Predecessor
    // links and assignments refer to tasks by this same number.
    out.element("UID", uid);
    out.element("ID", uid);
    out.element("Name", row.task);
    out.element("WBS", task.number);
    out.element("OutlineNumber", task.number);
    // The file counts levels from 1, depthOf from 0.
    out.element("OutlineLevel", task.depth + 1);
    // Left out where they say nothing, so that a plan without them is written as before.
    if (isMilestone(row))
        out << "<Milestone>1</Milestone>";
    out << "<Summary>" << (row.children.empty() ? "0" : "1") << "</Summary>";
    writeMoment(out, "Start", row.planningRealStartDate, row.planningRealStartTime);
    writeMoment(out, "Finish", row.planningRealEndDate, row.planningRealEndTime);
    out.element("Duration", mspdiDuration(row.days));
    out << "<DurationFormat>7</DurationFormat>";
    // A task with subtasks gets no percentage of its own. For the others the fraction is cut off:
    // 62.7 is written as 62.
    if (row.percentComplete != noPercentComplete && row.children.empty())
        out.element("PercentComplete", int(row.percentComplete));
    // A planned start that is set and readable becomes a constraint on the start date. Otherwise
    // the task is left to its predecessors.
    const auto fixedStart = row.planningStartDate ? dateOf(*row.planningStartDate) : std::nullopt;
    if (fixedStart) {
        out << "<ConstraintType>4</ConstraintType>";
        writeMoment(out, "ConstraintDate", fixedStart, row.planningStartTime.value_or(0));
    } else {
        out << "<ConstraintType>0</ConstraintType>";
    }
    // A start without a time counts from the beginning of its day (0), a finish without one to the
    // end of its day (1), so a task done within one day still spans it.
    writeMoment(out, "ActualStart", row.actualStartDate ? dateOf(*row.actualStartDate) : std::nullopt,
                row.actualStartTime.value_or(0));
    writeMoment(out, "ActualFinish", row.actualEndDate ? dateOf(*row.actualEndDate) : std::nullopt,
                row.actualEndTime.value_or(1));
    const std::vector<PrevLink> typed = readPrevLinks(row.prevLinks);
    forEachPrevNumber(row.prevTasks, [&](std::int64_t number) {
        // A number that belongs to no task is dropped, as the file would otherwise point to a task
        // it does not contain.
        if (const auto found = uids.find(number); found != uids.end()) {
            const auto link = std::find_if(typed.begin(), typed.end(), [number](const PrevLink& l) { return l.no == number; });
            out << "<PredecessorLink>";
            out.element("PredecessorUID", found->second);
            // A predecessor without a typed link is an ordinary finish-to-start link, type 1.
            out.element("Type", link == typed.end() ? 1 : mspdiLinkType(link->type));
            // Tenths of a minute of working time, shown in days.
            if (link != typed.end() && link->lag != 0) {
                // A lag of 1.5 days becomes 1.5 * 480 * 10 = 7200, and a lead of half a day -2400.
                out.element("LinkLag", std::llround(link->lag * minutesPerDay * 10));
                out << "<LagFormat>7</LagFormat>";
            }
            out << "</PredecessorLink>";
        }
    });
    out << "</Task>";
}

// A task's resource names, each once: a task has one assignment per resource.
std::vector<std::string> distinctNames(std::string_view resource)
{
    std::vector<std::string> names;
    // Names keep the order of their first appearance, so "A, B, A" yields A and B.
    for (std::string& name : resourceNames(resource))
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    return names;
}

} // namespace

void writeMspdi(const Project& project, std::string_view name,
                const std::function<void(std::string_view)>& write)
{
    // Every task with its outline number, in table order; tasks are numbered from 1 in that order.
    std::vector<Outline> tasks;
    // Maps each task's `no` to its UID. It is filled for the whole plan before any task is
    // written, because a predecessor may stand further down the table.
    std::map<std::int64_t, long long> uids;
    std::vector<int> path;
    forEachDepthFirst(project.rows, [&](const Row& row) {
        const int depth = depthOf(row);
        // Holds one counter per level. Going deeper adds a counter at 0, coming back up drops the
        // deeper ones, so depths 0, 1, 1, 0, 1 give 1, 1.1, 1.2, 2, 2.1.
        path.resize(std::size_t(depth) + 1, 0);
        ++path.back();
        std::string number;
        for (const int step : path)
            number += (number.empty() ? "" : ".") + std::to_string(step);
        // Keeps a pointer to the row, so the project must stay unchanged until the text is
        // written.
        tasks.push_back({&row, depth, number});
        uids.emplace(row.no, (long long)tasks.size());
    });

    Writer out(write);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Project xmlns=\"http://schemas.microsoft.com/project\"><SaveVersion>14</SaveVersion>";
    out.element("Name", name);
    writeMoment(out, "StartDate", project.projStartDate, 0);
    out.element("MinutesPerDay", minutesPerDay);
    out << "<MinutesPerWeek>2400</MinutesPerWeek>"
           "<DaysPerMonth>20</DaysPerMonth><CalendarUID>1</CalendarUID>";
    writeCalendar(out, project);
    out << "<Tasks>";
    for (std::size_t i = 0; i < tasks.size(); ++i)
        writeTask(out, tasks[i], (long long)i + 1, uids);
    out << "</Tasks><Resources>";
    std::map<std::string, long long> resources;
    std::vector<std::pair<long long, long long>> assignments;   // task, resource
    for (std::size_t i = 0; i < tasks.size(); ++i)
        for (const std::string& resource : distinctNames(tasks[i].row->resource)) {
            // A name seen for the first time gets the next number from 1. For a known name emplace
            // changes nothing and returns the entry with its number.
            const auto [found, added] = resources.emplace(resource, (long long)resources.size() + 1);
            if (added) {
                out << "<Resource>";
                out.element("UID", found->second);
                out.element("ID", found->second);
                out.element("Name", resource);
                out << "<Type>1</Type></Resource>";
            }
            // Assignments form a section after the resources, so they are gathered here and
            // written once that section is closed.
            assignments.emplace_back((long long)i + 1, found->second);
        }
    out << "</Resources><Assignments>";
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        out << "<Assignment>";
        out.element("UID", (long long)i + 1);
        out.element("TaskUID", assignments[i].first);
        out.element("ResourceUID", assignments[i].second);
        out << "<Units>1</Units></Assignment>";
    }
    out << "</Assignments></Project>\n";
}

std::string mspdiText(const Project& project, std::string_view name)
{
    std::string text;
    // The text is complete when writeMspdi returns, since its writer is destroyed there and passes
    // on the rest.
    writeMspdi(project, name, [&text](std::string_view piece) { text += piece; });
    return text;
}

} // namespace tarnel
