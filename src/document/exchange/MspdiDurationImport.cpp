// Reading MSPDI durations, working and elapsed.
#include "document/exchange/MspdiDurationImport.h"

#include "document/text/MessageText.h"
#include "document/text/NumberText.h"
#include "engine/Calendar.h"

#include <cmath>

namespace tarnel {

namespace {

// The smallest duration the table shows, which a milestone of no duration becomes.
constexpr double shortestDays = 0.01;

bool isElapsed(long long format)
{
    return format == 4 || format == 6 || format == 8 || format == 10 || format == 12 || format == 20
           || (format >= 36 && format <= 44 && format % 2 == 0) || format == 52;
}

} // namespace

void importDuration(MspdiTaskRecord& task, double secondsPerDay, const Project& project, MspdiImportReport& report)
{
    const auto seconds = readMspdiDuration(task.duration);
    if (!seconds) {
        if (!task.duration.empty())
            report.add(translated("{0}的工期“{1}”无法读取，按 {2} 天导入",
                                  {MspdiImportReport::taskName(*task.row), task.duration, twoDecimals(shortestDays)}));
        task.row->days = shortestDays;
        return;
    }
    double days = *seconds / secondsPerDay;
    if (isElapsed(task.durationFormat) && task.start) {
        // Elapsed time runs round the clock: the working days of the calendar days it spans.
        const auto calendarDays = std::int64_t(std::ceil(*seconds / 86400 - 1e-9));
        const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
        days = double(calendar.workingDaysIn(task.start->day, task.start->day + std::chrono::days{calendarDays - 1}));
        report.add(translated("{0}的工期是日历时间（{1} 个日历日），按日历换成了 {2} 个工作日",
                              {MspdiImportReport::taskName(*task.row), std::to_string(calendarDays), twoDecimals(days)}));
    }
    if (days <= 0) {
        days = shortestDays;
        report.add(translated("{0}是没有工期的里程碑，导入为 {1} 天",
                              {MspdiImportReport::taskName(*task.row), twoDecimals(shortestDays)}));
    }
    task.row->days = days;
}

} // namespace tarnel
