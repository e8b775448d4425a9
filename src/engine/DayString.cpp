// The day formatter and moments.
#include "engine/DayString.h"

#include "engine/CompactOptionals.h"

#include <charconv>

namespace tarnel {

using namespace std::chrono;

// Turns days into text and back, and a day with a fraction into seconds. Reading runs through one
// chain: dateOf splits the text at its slashes, readDigits checks each field, and dayOf checks the
// date against the calendar. A failure at any step comes out as an empty optional, which the text
// form of momentOf passes on.
Day firstDay() { return sys_days{year{1} / January / 1}; }
Day lastDay() { return sys_days{year{9999} / December / 31}; }
bool isInRange(Day day) { return day >= firstDay() && day <= lastDay(); }

// Needs a day within isInRange: each digit is taken modulo 10, so a fifth digit of the year would
// be dropped.
std::string dayString(Day day)
{
    const year_month_day ymd{day};
    const int y = int(ymd.year());
    const unsigned m = unsigned(ymd.month());
    const unsigned d = unsigned(ymd.day());
    // Written by hand: the schedule writes millions of these on a large project.
    const char text[10] = {char('0' + y / 1000 % 10), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                           char('0' + y % 10),        '/',
                           char('0' + m / 10),        char('0' + m % 10),
                           '/',                       char('0' + d / 10),
                           char('0' + d % 10)};
    return std::string(text, sizeof text);
}

std::optional<std::string> dayString(OptionalDay day)
{
    return day ? std::optional(dayString(*day)) : std::nullopt;
}

namespace {

// Reads a field of min to max digits; no sign, no spaces.
std::optional<int> readDigits(std::string_view text, std::size_t minDigits, std::size_t maxDigits)
{
    // An empty field fails the minimum, and the callers' maximum of four digits keeps value at
    // 9999 or less, far from overflow.
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<Day> dayOf(std::optional<int> y, std::optional<int> m, std::optional<int> d)
{
    // Four digits can still spell year 0, which lies before firstDay.
    if (!y || !m || !d || *y < 1)
        return std::nullopt;
    const year_month_day ymd{year{*y}, month{unsigned(*m)}, day{unsigned(*d)}};
    // Must come before the conversion, which would turn 2023/02/29 into 1 March instead of
    // failing.
    if (!ymd.ok())
        return std::nullopt;
    return sys_days{ymd};
}

} // namespace

std::optional<Day> dateOf(std::string_view text)
{
    // The zero-padded form the formatter writes, read without searching for the slashes.
    if (text.size() == 10 && text[4] == '/' && text[7] == '/')
        return dayOf(readDigits(text.substr(0, 4), 4, 4), readDigits(text.substr(5, 2), 2, 2),
                     readDigits(text.substr(8, 2), 2, 2));
    // Reached by forms such as 2024/3/7, nine characters or fewer; the year still needs four
    // digits.
    const auto firstSlash = text.find('/');
    if (firstSlash == std::string_view::npos)
        return std::nullopt;
    const auto secondSlash = text.find('/', firstSlash + 1);
    if (secondSlash == std::string_view::npos)
        return std::nullopt;
    // A third slash ends up in the last field, where readDigits refuses it.
    return dayOf(readDigits(text.substr(0, firstSlash), 4, 4),
                 readDigits(text.substr(firstSlash + 1, secondSlash - firstSlash - 1), 1, 2),
                 readDigits(text.substr(secondSlash + 1), 1, 2));
}

double momentOf(Day day, double fraction)
{
    // Days count from 1970/01/01, so 1970/01/02 with fraction 0.5 gives 86400 + 43200 = 129600;
    // earlier days give negative moments.
    return double(day.time_since_epoch().count()) * 86400.0 + fraction * 86400.0;
}

std::optional<double> momentOf(std::string_view dayText, double fraction)
{
    const auto day = dateOf(dayText);
    if (!day)
        return std::nullopt;
    return momentOf(*day, fraction);
}

} // namespace tarnel
