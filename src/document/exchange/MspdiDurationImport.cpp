// Reading MSPDI durations, working and elapsed.
#include "document/exchange/MspdiDurationImport.h"

#include "document/text/MessageText.h"
#include "document/text/NumberText.h"
#include "engine/Calendar.h"

#include <algorithm>
#include <cmath>

namespace tarnel {

namespace {

// The smallest duration the table shows, which a duration that cannot be read becomes.
constexpr double shortestDays = 0.01;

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
    if (isElapsedFormat(task.durationFormat) && task.start) {
        // Elapsed time runs round the clock: the working days of the calendar days it spans.
        const auto calendarDays = std::int64_t(std::ceil(*seconds / 86400 - 1e-9));
        const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
        days = double(calendar.workingDaysIn(task.start->day, task.start->day + std::chrono::days{calendarDays - 1}));
        report.add(translated("{0}的工期是日历时间（{1} 个日历日），按日历换成了 {2} 个工作日",
                              {MspdiImportReport::taskName(*task.row), std::to_string(calendarDays), twoDecimals(days)}));
    }
    // A milestone, or a task of no duration, keeps its 0 days.
    task.row->days = task.row->milestone ? 0 : std::max(0.0, days);
}

} // namespace tarnel
