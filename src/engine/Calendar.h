// The working-day calendar: weekends, holidays and extra working days, and laying durations onto it.
#pragma once

#include "engine/DayString.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnel {

// Day string to the user's memo for that day.
using DayMap = std::map<std::string, std::string>;

// Answers "is this a day off?" and "how many working days lie in this span?" in logarithmic time,
// so a duration of any size is laid out without walking it day by day.
class WorkCalendar {
public:
    WorkCalendar(const DayMap& holidayMap, const DayMap& dayOnMap);

    // A holiday wins over an extra working day; otherwise Saturday and Sunday are off.
    bool isDayOff(Day day) const;
    // Working days in [from, to]; 0 when to is before from.
    std::int64_t workingDaysIn(Day from, Day to) const;
    // The n-th working day at or after `from` (n ≥ 1); none beyond year 9999.
    std::optional<Day> nthWorkingDay(Day from, std::int64_t n) const;
    // The n-th working day at or before `from` (n ≥ 1); none before year 1.
    std::optional<Day> nthWorkingDayBefore(Day from, std::int64_t n) const;

private:
    // Days whose state differs from their weekday's: -1 for a holiday on a weekday, +1 for an
    // extra working day on a weekend. Counted in blocks of 64 days from the first of them, so
    // that "how many lie before this day" is one look-up, however many there are.
    Day m_firstException{};
    std::vector<std::uint64_t> m_exceptionBits;    // bit i of block b: day first + 64 b + i
    std::vector<std::uint32_t> m_exceptionsBeforeBlock;
    std::vector<std::int64_t> m_exceptionSums;     // sum of deltas of the first i of them

    std::int64_t exceptionsBefore(Day day) const;
    // How many of those days lie before `day`.
    std::size_t exceptionIndex(Day day) const;
    bool isException(Day day) const;
};

bool isWeekend(Day day);

// Where a duration laid onto working days ends.
struct WorkSpan {
    Day endDay;
    double endFraction;    // 1 when the task ends at the end of endDay
    double calendarDays;   // calendar time the span covers, never negative
};

// Lays `days` working days from `start` at `startFraction`. No end day when the span would leave
// years 1 to 9999, or when a value is not finite.
std::optional<WorkSpan> addWorkingDays(const WorkCalendar& calendar, Day start, double startFraction,
                                       double days);

// Where a span must start to end at `end` at `endFraction` after `days` working days: the mirror
// of addWorkingDays, and its inverse. An end on a day off is the end of the working day before;
// a start at the very end of a day is the next day's start (fraction 0). None when the start
// would leave years 1 to 9999, or when a value is not finite.
struct WorkStart {
    Day startDay;
    double startFraction;
};
std::optional<WorkStart> subtractWorkingDays(const WorkCalendar& calendar, Day end, double endFraction,
                                             double days);

// Working time in days between two moments; only working days count.
double workingTimeBetween(const WorkCalendar& calendar, Day start, double startFraction, Day end,
                          double endFraction);

// The double that adding 1.0 to x `count` times one by one gives (rounding after every addition),
// in logarithmic time. A day-by-day count rounds this way, and results must not drift from it.
double addOnesOneByOne(double x, std::int64_t count);

} // namespace tarnel
