// Reading an MSPDI calendar's week and exceptions into the plan's day maps.
#include "document/exchange/MspdiCalendarImport.h"

#include "document/exchange/MspdiFormat.h"
#include "document/text/MessageText.h"

#include <array>
#include <map>

namespace tarnel {

namespace {

// A calendar exception longer than this is taken for a mistake rather than walked day by day.
constexpr int longestException = 3660;

} // namespace

// Works in two stages: first the week and the exceptions are gathered, then the days that differ
// from Monday to Friday are written to the project's maps. The maps wait until the end because an
// exception overrules the week, and the file may name it after the week days.
void importCalendar(const XmlElement& calendar, const std::optional<std::pair<Day, Day>>& span, Project& project,
                    MspdiImportReport& report)
{
    const XmlElement none;
    // A missing element reads as an empty one, so the lookups below need no null checks and simply
    // find no children.
    const auto childOf = [&none](const XmlElement& parent, std::string_view name) -> const XmlElement& {
        const XmlElement* child = parent.child(name);
        return child ? *child : none;
    };
    // Whether each day of the week works, Monday first; Monday to Friday unless the file says not.
    std::array<bool, 7> working{true, true, true, true, true, false, false};
    bool weekChanged = false;
    std::map<Day, std::pair<bool, std::string>> exceptions;
    const auto addException = [&](Day first, Day last, bool works, const std::string& name) {
        if ((last - first).count() > longestException) {
            report.add(translated("日历例外“{0}”长于 {1} 天，没有导入", {name, std::to_string(longestException)}));
            return;
        }
        // A later exception for the same day replaces an earlier one. A range whose end lies
        // before its start adds nothing.
        for (Day day = first; day <= last; day = nextDay(day))
            exceptions[day] = {works, name};
    };
    childOf(calendar, "WeekDays").forEach("WeekDay", [&](const XmlElement& day) {
        const auto type = readMspdiInteger(day.textOf("DayType"));
        const bool works = day.textOf("DayWorking") == "1";
        // Turns the file's day type into an index with Monday at 0: type 2 gives 7 % 7 = 0, type 7
        // gives 5 and type 1 gives 6.
        if (type && *type >= 1 && *type <= 7) {
            // Sunday is day type 1.
            const std::size_t weekday = std::size_t((*type + 5) % 7);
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
    childOf(calendar, "Exceptions").forEach("Exception", [&](const XmlElement& exception) {
        const XmlElement& period = childOf(exception, "TimePeriod");
        const auto from = readMspdiDateTime(period.textOf("FromDate"));
        const auto to = readMspdiDateTime(period.textOf("ToDate"));
        const std::string name(exception.textOf("Name"));
        const std::string_view type = exception.textOf("Type");
        // A missing type is accepted like type 1. Anything else is reported, since walking from
        // the first to the last date would mark days the exception does not mean.
        if (!from || !to || (!type.empty() && type != "1")) {
            report.add(translated("日历例外“{0}”不是连续的日期，没有导入", {name}));
            return;
        }
        addException(from->day, to->day, exception.textOf("DayWorking") == "1", name);
    });
    // Records a day only where it departs from the weekday rule: a free weekday is a holiday, a
    // working weekend day an extra working day. A free Saturday needs no entry.
    const auto keep = [&project](Day day, bool works, const std::string& name) {
        const bool weekend = std::chrono::weekday{day}.iso_encoding() >= 6;
        if (!works && !weekend)
            project.holidayMap[dayString(day)] = name;
        else if (works && weekend)
            project.dayOnMap[dayString(day)] = name;
    };
    // The plan has no week of its own, so another week can only be spelled out day by day, and
    // that needs a first and a last date. Days with an exception are left out: if the week has
    // Fridays off but one Friday works, that Friday must not become a holiday.
    if (weekChanged && span) {
        report.add(translated("项目日历的工作周不是周一到周五：计划日期范围内不同的日子写成了假日或调休工作日"));
        for (Day day = span->first; day <= span->second; day = nextDay(day))
            if (!exceptions.contains(day))
                keep(day, working[std::chrono::weekday{day}.iso_encoding() - 1], "");
    }
    for (const auto& [day, exception] : exceptions)
        keep(day, exception.first, exception.second);
}

} // namespace tarnel
