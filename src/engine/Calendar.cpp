// Working-day arithmetic without day-by-day walks.
#include "engine/Calendar.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tarnel {

using namespace std::chrono;

namespace {

std::vector<Day> canonicalDays(const DayMap& map)
{
    // Only a key that is exactly the day string of some day can ever match a lookup.
    std::vector<Day> days;
    for (const auto& [key, memo] : map) {
        const auto day = dateOf(key);
        if (day && dayString(*day) == key)
            days.push_back(*day);
    }
    return days;   // a std::map iterates in key order, which is day order for day strings
}

bool contains(const std::vector<Day>& sorted, Day day)
{
    return std::binary_search(sorted.begin(), sorted.end(), day);
}

// Rounds down, for a divisor known at compile time (a multiplication, not a division).
template <std::int64_t divisor>
std::int64_t floorDiv(std::int64_t a)
{
    const std::int64_t q = a / divisor;
    return q * divisor > a ? q - 1 : q;
}

// Monday to Friday days before `day`, counted from 1970-01-05 (a Monday).
std::int64_t weekdaysBefore(Day day)
{
    const std::int64_t offset = day.time_since_epoch().count() - 4;
    const std::int64_t weeks = floorDiv<7>(offset);
    const std::int64_t rest = offset - weeks * 7;
    return weeks * 5 + std::min<std::int64_t>(rest, 5);
}

// The day at which weekdaysBefore reaches `index` + 1: the weekday with that running index.
Day weekdayAt(std::int64_t index)
{
    const std::int64_t weeks = floorDiv<5>(index);
    return Day{std::chrono::days{4 + weeks * 7 + (index - weeks * 5)}};
}

} // namespace

bool isWeekend(Day day)
{
    const weekday wd{day};
    return wd == Sunday || wd == Saturday;
}

WorkCalendar::WorkCalendar(const DayMap& holidayMap, const DayMap& dayOnMap)
{
    const std::vector<Day> holidays = canonicalDays(holidayMap);
    std::vector<std::pair<Day, int>> exceptions;
    for (Day day : holidays)
        if (!isWeekend(day))
            exceptions.emplace_back(day, -1);
    // A day in both maps is a holiday.
    for (Day day : canonicalDays(dayOnMap))
        if (isWeekend(day) && !contains(holidays, day))
            exceptions.emplace_back(day, +1);
    std::sort(exceptions.begin(), exceptions.end());
    m_exceptionSums.push_back(0);
    for (const auto& [day, delta] : exceptions)
        m_exceptionSums.push_back(m_exceptionSums.back() + delta);
    if (exceptions.empty())
        return;
    m_firstException = exceptions.front().first;
    const auto blocks = std::size_t((exceptions.back().first - m_firstException).count() / 64 + 1);
    m_exceptionBits.assign(blocks, 0);
    m_exceptionsBeforeBlock.assign(blocks, 0);
    for (const auto& [day, delta] : exceptions) {
        const auto offset = std::size_t((day - m_firstException).count());
        m_exceptionBits[offset / 64] |= std::uint64_t(1) << (offset % 64);
    }
    for (std::size_t b = 1; b < blocks; ++b)
        m_exceptionsBeforeBlock[b] = m_exceptionsBeforeBlock[b - 1] + std::uint32_t(std::popcount(m_exceptionBits[b - 1]));
}

bool WorkCalendar::isException(Day day) const
{
    const auto offset = (day - m_firstException).count();
    if (m_exceptionBits.empty() || offset < 0 || std::uint64_t(offset) >= 64 * m_exceptionBits.size())
        return false;
    return (m_exceptionBits[std::size_t(offset) / 64] >> (offset % 64)) & 1;
}

bool WorkCalendar::isDayOff(Day day) const
{
    // A holiday on a weekday and an extra working day on a weekend turn the weekday's rule round.
    return isWeekend(day) != isException(day);
}

std::size_t WorkCalendar::exceptionIndex(Day day) const
{
    const auto offset = (day - m_firstException).count();
    if (m_exceptionBits.empty() || offset <= 0)
        return 0;
    if (std::uint64_t(offset) >= 64 * m_exceptionBits.size())
        return m_exceptionSums.size() - 1;
    const auto block = std::size_t(offset) / 64;
    const std::uint64_t before = (std::uint64_t(1) << (offset % 64)) - 1;
    return m_exceptionsBeforeBlock[block] + std::size_t(std::popcount(m_exceptionBits[block] & before));
}

std::int64_t WorkCalendar::exceptionsBefore(Day day) const
{
    return m_exceptionSums[exceptionIndex(day)];
}

std::int64_t WorkCalendar::workingDaysIn(Day from, Day to) const
{
    if (to < from)
        return 0;
    const Day after = nextDay(to);
    return weekdaysBefore(after) - weekdaysBefore(from) + exceptionsBefore(after)
           - exceptionsBefore(from);
}

std::optional<Day> WorkCalendar::nthWorkingDay(Day from, std::int64_t n) const
{
    // Most spans hold no holiday and no extra working day: then it is the n-th weekday. Holidays
    // only push the end later, so count what the guess reached and guess again from there.
    Day guess;
    std::int64_t counted = 0;
    for (;;) {
        guess = weekdayAt(weekdaysBefore(from) + n - 1);
        if (guess > lastDay())
            break;
        if (exceptionIndex(from) == exceptionIndex(nextDay(guess)))
            return guess;   // no holiday and no extra working day on the way
        counted = workingDaysIn(from, guess);
        if (counted == n && !isDayOff(guess))
            return guess;
        if (counted >= n)
            break;   // extra working days on weekends: the end lies before the guess
        from = nextDay(guess);
        n -= counted;
    }
    if (workingDaysIn(from, lastDay()) < n)
        return std::nullopt;
    // The first day whose count reaches n.
    std::int64_t low = 0;
    std::int64_t high = (std::min(guess, lastDay()) - from).count();
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        if (workingDaysIn(from, from + std::chrono::days{mid}) >= n)
            high = mid;
        else
            low = mid + 1;
    }
    return from + std::chrono::days{low};
}

std::optional<Day> WorkCalendar::nthWorkingDayBefore(Day from, std::int64_t n) const
{
    if (from > lastDay())
        return std::nullopt;
    // Without a holiday or an extra working day on the way it is the n-th weekday back.
    const Day after = nextDay(from);
    const Day guess = weekdayAt(weekdaysBefore(after) - n);
    if (guess >= firstDay() && exceptionIndex(guess) == exceptionIndex(after))
        return guess;
    if (from < firstDay() || workingDaysIn(firstDay(), from) < n)
        return std::nullopt;
    // The last day from which the count to `from` still reaches n: a working day.
    std::int64_t low = 0;
    std::int64_t high = (from - firstDay()).count();
    while (low < high) {
        const std::int64_t mid = low + (high - low + 1) / 2;
        if (workingDaysIn(firstDay() + std::chrono::days{mid}, from) >= n)
            low = mid;
        else
            high = mid - 1;
    }
    return firstDay() + std::chrono::days{low};
}

double addOnesOneByOne(double x, std::int64_t count)
{
    // Within one binade from 2 up, every addition of 1 is exact: one addition does them all.
    if (x >= 2.0 && x < 0x1p52 && count > 0 && count < (std::int64_t(1) << 52)) {
        const double sum = x + double(count);
        const auto exponent = [](double value) { return std::bit_cast<std::uint64_t>(value) >> 52; };
        if (exponent(x) == exponent(sum))
            return sum;
    }
    // From -1 down, each x + 1 is a multiple of x's unit and no larger than x in size, so exact:
    // one addition does them all, however long the span of a summary task.
    if (x <= -1.0 && x > -0x1p52 && count > 0) {
        const auto steps = std::min<std::int64_t>(count, std::int64_t(std::floor(-x)));
        x += double(steps);
        count -= steps;
    }
    // Below 2 a single addition may cross zero or several binades: take those one at a time.
    while (count > 0 && x < 2.0) {
        x += 1.0;
        --count;
    }
    while (count > 0) {
        // Within one binade [p/2, p) every x + 1 is exact; only the step that crosses p rounds.
        int exponent = 0;
        std::frexp(x, &exponent);
        const double p = std::ldexp(1.0, exponent);   // the power of two just above x
        if (p > 9007199254740992.0) {   // 2^53: from here on x + 1 == x
            break;
        }
        const double exactSteps = std::ceil(p - x) - 1;   // p - x is exact (Sterbenz)
        const auto steps = std::min<std::int64_t>(count, std::int64_t(exactSteps));
        x += double(steps);
        count -= steps;
        if (count > 0) {
            x += 1.0;
            --count;
        }
    }
    return x;
}

std::optional<WorkSpan> addWorkingDays(const WorkCalendar& calendar, Day start,
                                       double startFraction, double days)
{
    if (!std::isfinite(days) || !std::isfinite(startFraction) || !isInRange(start))
        return std::nullopt;
    double t = startFraction;
    double calendarDays = days;
    Day d = start;
    if (calendar.isDayOff(d)) {
        // The rest of a day-off start day counts as elapsed calendar time.
        calendarDays += 1 - t;
        d = nextDay(d);
        t = 0;
    }
    // Working days touched; a result a rounding error below a whole number counts as that number.
    const double touched = std::ceil(t + days - 0.001);
    const double maxSpan = double((lastDay() - firstDay()).count()) + 2;
    if (touched > maxSpan)
        return std::nullopt;
    const std::int64_t n = touched > 0 ? std::int64_t(touched + 0.001) : 0;

    Day endDay = previousDay(d);
    if (n > 0) {
        const auto last = d > lastDay() ? std::nullopt : calendar.nthWorkingDay(d, n);
        if (!last)
            return std::nullopt;
        endDay = *last;
        calendarDays = addOnesOneByOne(calendarDays, (endDay - d).count() + 1 - n);   // one per day off
    }
    if (!isInRange(endDay))
        return std::nullopt;

    const double x = t + days;
    const double f = x - std::floor(x + 0.001);
    return WorkSpan{endDay, f < 0.001 ? 1.0 : f, std::max(0.0, calendarDays)};
}

std::optional<WorkStart> subtractWorkingDays(const WorkCalendar& calendar, Day end, double endFraction,
                                             double days)
{
    if (!std::isfinite(days) || !std::isfinite(endFraction) || !isInRange(end))
        return std::nullopt;
    // Measured backwards from the end of the day, as addWorkingDays measures from its start.
    double s = 1 - endFraction;
    Day d = end;
    if (calendar.isDayOff(d)) {
        d = previousDay(d);
        s = 0;
    }
    const double touched = std::ceil(s + days - 0.001);
    const double maxSpan = double((lastDay() - firstDay()).count()) + 2;
    if (touched > maxSpan)
        return std::nullopt;
    const std::int64_t n = touched > 0 ? std::int64_t(touched + 0.001) : 0;

    Day startDay = nextDay(d);
    if (n > 0) {
        const auto first = d < firstDay() ? std::nullopt : calendar.nthWorkingDayBefore(d, n);
        if (!first)
            return std::nullopt;
        startDay = *first;
    }
    if (!isInRange(startDay))
        return std::nullopt;
    const double x = s + days;
    const double g = x - std::floor(x + 0.001);
    return WorkStart{startDay, g < 0.001 ? 0.0 : 1 - g};
}

double workingTimeBetween(const WorkCalendar& calendar, Day start, double startFraction, Day end,
                          double endFraction)
{
    if (start == end)
        return calendar.isDayOff(start) ? 0 : endFraction - startFraction;
    double w = calendar.isDayOff(start) ? 0 : 1 - startFraction;
    if (nextDay(start) < end)
        w = addOnesOneByOne(w, calendar.workingDaysIn(nextDay(start), previousDay(end)));
    if (!calendar.isDayOff(end))
        w += endFraction;
    return w;
}

} // namespace tarnel
