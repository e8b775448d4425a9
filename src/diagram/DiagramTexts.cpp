// Texts of the diagram's header and tooltips.
#include "diagram/DiagramTexts.h"

#include "document/text/NumberText.h"
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"
#include "engine/Row.h"
#include "platform/ShownText.h"

#include <algorithm>
#include <array>

namespace tarnel {

namespace {

// QT_TRANSLATE_NOOP only marks each literal for the translation files and leaves it unchanged. The
// lookup happens when tr() is called on the array entry, so these constants can be built before a
// translator is installed. The context named here has to match the one tr() uses, or the lookup
// falls back to the source text.
#define MONTH(name) QT_TRANSLATE_NOOP("tarnel::DiagramTexts", name)
const std::array<const char*, 12> monthNames{MONTH("一月"), MONTH("二月"), MONTH("三月"),
                                             MONTH("四月"), MONTH("五月"), MONTH("六月"),
                                             MONTH("七月"), MONTH("八月"), MONTH("九月"),
                                             MONTH("十月"), MONTH("十一月"), MONTH("十二月")};
#undef MONTH
// Sunday first, as std::chrono::weekday counts.
#define WEEKDAY(name) QT_TRANSLATE_NOOP("tarnel::DiagramTexts", name)
const std::array<const char*, 7> shortWeekdays{WEEKDAY("日"), WEEKDAY("一"), WEEKDAY("二"),
                                               WEEKDAY("三"), WEEKDAY("四"), WEEKDAY("五"),
                                               WEEKDAY("六")};
const std::array<const char*, 7> longWeekdays{WEEKDAY("星期日"), WEEKDAY("星期一"),
                                              WEEKDAY("星期二"), WEEKDAY("星期三"),
                                              WEEKDAY("星期四"), WEEKDAY("星期五"),
                                              WEEKDAY("星期六")};
#undef WEEKDAY

QString qs(const std::string& text)
{
    // fromStdString reads the bytes as UTF-8.
    return QString::fromStdString(text);
}

QString twoDecimalsText(double value)
{
    return qs(twoDecimals(value));
}

// A day with its short weekday: "2024/05/03 五".
QString dayWithWeekday(Day day)
{
    return qs(dayString(day)) + u' ' + DiagramTexts::shortWeekday(day);
}

// A start at the very end of a day is shown as the next day's start.
std::pair<Day, double> normalisedStart(Day day, double time)
{
    // A start at 0.9995 on 2024/05/03 becomes 2024/05/04 at 0.0, while exactly 0.999 stays as it
    // is. Day and time change together, so callers must take both from the result.
    return time > 0.999 ? std::pair(nextDay(day), 0.0) : std::pair(day, time);
}

} // namespace

QString DiagramTexts::monthLabel(Day day)
{
    const std::chrono::year_month_day ymd{day};
    // Months count from 1 and the array from 0: May is 5 and reads entry 4, giving "2024-五月" when
    // no translation applies.
    return QString::number(int(ymd.year())) + u'-'
           + tr(monthNames[unsigned(ymd.month()) - 1]);
}

QString DiagramTexts::dayNumber(Day day)
{
    // Width 2, base 10 and a zero as fill: the 3rd becomes "03".
    return QStringLiteral("%1").arg(unsigned(std::chrono::year_month_day{day}.day()), 2, 10,
                                    QLatin1Char('0'));
}

QString DiagramTexts::weekNumber(Day weekStart)
{
    // Only the week is shown here; the year that isoWeek also returns can differ from the calendar
    // year near New Year.
    return QStringLiteral("%1").arg(isoWeek(weekStart).first, 2, 10, QLatin1Char('0'));
}

QString DiagramTexts::monthNumber(Day day)
{
    return QStringLiteral("%1").arg(unsigned(std::chrono::year_month_day{day}.month()), 2, 10,
                                    QLatin1Char('0'));
}

QString DiagramTexts::quarterLabel(Day day)
{
    // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2, December (12 -
    // 1) / 3 + 1 = 4.
    return tr("Q%1").arg((unsigned(std::chrono::year_month_day{day}.month()) - 1) / 3 + 1);
}

QString DiagramTexts::yearLabel(Day day)
{
    return QString::number(int(std::chrono::year_month_day{day}.year()));
}

// `next` is the first day after the period, so the range ends on the day before it: a month from
// 2024/05/01 with `next` 2024/06/01 ends on 2024/05/31.
QString DiagramTexts::periodTooltip(ZoomLevel level, Day first, Day next)
{
    QString name;
    switch (level) {
    case ZoomLevel::Day:
        // A single day needs no range, so this returns early and `next` goes unused.
        return qs(dayString(first));
    case ZoomLevel::Week: {
        // The year comes from isoWeek, not from the date: 2024/12/30 belongs to ISO week 1 of
        // 2025.
        const auto [week, year] = isoWeek(first);
        name = tr("%1 年第 %2 周").arg(year).arg(week);
        break;
    }
    case ZoomLevel::Month:
        name = monthLabel(first);
        break;
    case ZoomLevel::Quarter:
        name = yearLabel(first) + u' ' + quarterLabel(first);
        break;
    }
    return name + u'\n' + qs(dayString(first)) + QStringLiteral(" – ") + qs(dayString(previousDay(next)));
}

QString DiagramTexts::shortWeekday(Day day)
{
    return tr(shortWeekdays[std::chrono::weekday{day}.c_encoding()]);
}

QString DiagramTexts::longWeekday(Day day)
{
    return tr(longWeekdays[std::chrono::weekday{day}.c_encoding()]);
}

// The text starts with a line break so that it can be appended straight to a tooltip. The first
// match decides: the holiday map, then the day-on map, then the calendar, so a day in both maps
// reads as a holiday.
QString DiagramTexts::dayMark(Day day, const DayMap& holidayMap, const DayMap& dayOnMap,
                              const WorkCalendar& calendar)
{
    // The maps are searched by text, so their keys must be written exactly as dayString writes a
    // day.
    const std::string key = dayString(day);
    if (const auto holiday = holidayMap.find(key); holiday != holidayMap.end())
        return u'\n' + qs(holiday->second) + tr("（休）");
    if (const auto dayOn = dayOnMap.find(key); dayOn != dayOnMap.end())
        return u'\n' + qs(dayOn->second) + tr("（作）");
    // Neither map names this day, so the mark stands alone with no name before it.
    return u'\n' + (calendar.isDayOff(day) ? tr("（休）") : tr("（作）"));
}

QString DiagramTexts::dayTooltip(Day day, const DayMap& holidayMap, const DayMap& dayOnMap,
                                 const WorkCalendar& calendar)
{
    return qs(dayString(day)) + u'\n' + longWeekday(day)
           + dayMark(day, holidayMap, dayOnMap, calendar);
}

QStringList DiagramTexts::progressLines(const Row& row)
{
    QStringList lines;
    if (isMilestone(row))
        lines << tr("里程碑");
    // A row with children shows its summary percentage, a row without them its own.
    const std::uint8_t percent = row.children.empty() ? row.percentComplete : row.summaryPercentComplete;
    // noPercentComplete stands for no value and leaves the line out, so the list can come back
    // empty.
    if (percent != noPercentComplete)
        lines << tr("完成：%1%").arg(percent);
    return lines;
}

QString DiagramTexts::linkTypeName(LinkType type)
{
    switch (type) {
    case LinkType::FinishToStart: return tr("完成-开始");
    case LinkType::StartToStart: return tr("开始-开始");
    case LinkType::FinishToFinish: return tr("完成-完成");
    case LinkType::StartToFinish: return tr("开始-完成");
    }
    // Reached only by a value outside the enumerators; it gives an empty name.
    return {};
}

// prevTasks decides which lines appear and in what order; prevLinks only adds type and lag. A
// typed link whose number is not in prevTasks gets no line.
QStringList DiagramTexts::linkLines(const Row& row)
{
    QStringList lines;
    const std::vector<PrevLink> typed = readPrevLinks(row.prevLinks);
    for (const std::int64_t no : readPrevNumbers(row.prevTasks)) {
        const auto found = std::find_if(typed.begin(), typed.end(), [no](const PrevLink& link) { return link.no == no; });
        // A predecessor without a typed entry takes PrevLink's default type and lag. If a number
        // has several entries, the first one counts.
        const PrevLink link = found == typed.end() ? PrevLink{no} : *found;
        QString line = tr("前置任务 %1：%2").arg(no).arg(linkTypeName(link.type));
        // The wording carries the sign, so a lag of -2 is shown as a lead of 2, and a lag of zero
        // adds nothing.
        if (link.lag > 0)
            line += tr("，间隔 %1 个工作日").arg(twoDecimalsText(link.lag));
        else if (link.lag < 0)
            line += tr("，提前 %1 个工作日").arg(twoDecimalsText(-link.lag));
        lines << line;
    }
    return lines;
}

QString DiagramTexts::barTooltip(const Row& row)
{
    // End dates are shown as stored; only starts move to the next day. A missing day leaves the
    // text after its label empty.
    const auto date = [](OptionalDay day) {
        return day ? dayWithWeekday(*day) : QString();
    };
    // Returns date and time as one pair because normalisedStart may change both. Without a day
    // there is nothing to move, so the time is shown unchanged.
    const auto start = [&](OptionalDay day, double time) {
        if (!day)
            return std::pair(QString(), twoDecimalsText(time));
        const auto [shownDay, shownTime] = normalisedStart(*day, time);
        return std::pair(dayWithWeekday(shownDay), twoDecimalsText(shownTime));
    };
    const auto [plannedStart, plannedTime] = start(row.planningRealStartDate,
                                                   row.planningRealStartTime);
    const auto [forecastStart, forecastTime] = start(row.predictStartDate, row.predictStartTime);
    const QStringList lines{
        tr("UUID：") + qs(row.uuid.value_or("")),
        tr("任务：") + shownText(row.task),
        tr("可开始日期：") + plannedStart,
        tr("可开始时间：") + plannedTime,
        tr("可结束日期：") + date(row.planningRealEndDate),
        tr("可结束时间：") + twoDecimalsText(row.planningRealEndTime),
        tr("计划天数：") + twoDecimalsText(row.days),
        tr("计划日历天数：") + twoDecimalsText(row.calendarDays),
        tr("预估（或实际）开始日期：") + forecastStart,
        tr("预估（或实际）开始时间：") + forecastTime,
        tr("预估（或实际）结束日期：") + date(row.predictEndDate),
        tr("预估（或实际）结束时间：") + twoDecimalsText(row.predictEndTime),
        tr("预估（或实际）天数：") + twoDecimalsText(row.predictDays),
        tr("预估（或实际）日历天数：") + twoDecimalsText(row.predictCalendarDays),
        tr("延期：") + twoDecimalsText(row.actualDelayDays),
    };
    // Empty progress or link lists add no blank lines, since only existing entries are joined.
    return (lines + progressLines(row) + linkLines(row)).join(u'\n');
}

} // namespace tarnel
