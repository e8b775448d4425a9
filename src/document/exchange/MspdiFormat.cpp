// Reading and writing MSPDI moments and durations.
#include "document/exchange/MspdiFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarnel {

namespace {

// Comes to 28800. mspdiDuration writes against this constant and does not take a plan's own day
// length.
constexpr double secondsPerDay = workingMinutesPerDay * 60.0;
// Minutes after midnight where the working time starts, pauses, resumes and ends.
constexpr double morning = 8 * 60;
constexpr double noon = 12 * 60;
constexpr double afternoon = 13 * 60;
constexpr double evening = 17 * 60;

// Reads the digits of a whole number at the start of `text`, taking them off; none without any.
std::optional<int> takeNumber(std::string_view& text, std::size_t digits)
{
    // Exactly `digits` characters must form the number. from_chars stops at the first character
    // that cannot belong to it, so the comparison with the end refuses "1:" where two digits are
    // due. `text` is shortened only on success.
    if (text.size() < digits)
        return std::nullopt;
    int value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + digits, value);
    if (failed != std::errc{} || end != text.data() + digits)
        return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

bool take(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// The day fraction of a time of day, in minutes after midnight.
double fractionAt(double minutes)
{
    // Time outside the working hours adds nothing, so the result stands still before 08:00, over
    // the noon break and after 17:00. 13:30 is minute 810: (810 - 780 + 720 - 480) / 480 = 0.5625,
    // and both 12:00 and 13:00 give 0.5.
    if (minutes <= morning)
        return 0;
    if (minutes <= noon)
        return (minutes - morning) / workingMinutesPerDay;
    if (minutes <= afternoon)
        return (noon - morning) / workingMinutesPerDay;
    if (minutes <= evening)
        return (minutes - afternoon + noon - morning) / workingMinutesPerDay;
    return 1;
}

// A decimal number at the start of `text` (digits, then maybe a point and digits), taken off.
std::optional<double> takeDecimal(std::string_view& text)
{
    // Gathering digits and points first keeps signs, exponents and words such as "inf" away from
    // from_chars. With two points, as in "1.2.3", from_chars stops at the second one and the
    // comparison with the end refuses the text.
    std::size_t length = 0;
    while (length < text.size() && ((text[length] >= '0' && text[length] <= '9') || text[length] == '.'))
        ++length;
    double value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + length, value);
    if (length == 0 || failed != std::errc{} || end != text.data() + length)
        return std::nullopt;
    text.remove_prefix(length);
    return value;
}

} // namespace

// The whole text has to be the number: a leading space or plus sign, or a unit behind it, gives
// none, while a minus sign is read. Callers put their own default in place of none with value_or.
std::optional<long long> readMspdiInteger(std::string_view text)
{
    long long value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failed != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<MspdiMoment> readMspdiDateTime(std::string_view text)
{
    using namespace std::chrono;
    const auto yearNumber = takeNumber(text, 4);
    if (!yearNumber || !take(text, '-'))
        return std::nullopt;
    const auto monthNumber = takeNumber(text, 2);
    if (!monthNumber || !take(text, '-'))
        return std::nullopt;
    const auto dayNumber = takeNumber(text, 2);
    if (!dayNumber)
        return std::nullopt;
    const year_month_day date{year{*yearNumber}, month{unsigned(*monthNumber)}, day{unsigned(*dayNumber)}};
    // The parts can each be numbers and still name no day, such as 30 February.
    if (!date.ok())
        return std::nullopt;
    // A date without a time keeps zero minutes and so means the start of the working day, fraction
    // 0.
    double minutes = 0;
    if (take(text, 'T')) {
        const auto hours = takeNumber(text, 2);
        if (!hours || !take(text, ':'))
            return std::nullopt;
        const auto mins = takeNumber(text, 2);
        // Hour 24 is let through for midnight at the end of a day: "24:00:00" is minute 1440 and
        // gives fraction 1 of the same day.
        if (!mins || *hours > 24 || *mins > 59)
            return std::nullopt;
        double seconds = 0;
        if (take(text, ':')) {
            const auto read = takeDecimal(text);
            // Below 61 rather than 60, so that a leap second can be read.
            if (!read || *read >= 61)
                return std::nullopt;
            seconds = *read;
        }
        minutes = *hours * 60 + *mins + seconds / 60;
    }
    // Anything left over refuses the moment, a time zone such as "Z" or "+08:00" included.
    if (!text.empty())
        return std::nullopt;
    return MspdiMoment{Day{date}, fractionAt(minutes)};
}

std::string mspdiDateTime(Day day, double fraction)
{
    // Fractions outside 0 to 1 are pulled to the nearer end, so the time written lies between
    // 08:00 and 17:00.
    const double worked = std::clamp(fraction, 0.0, 1.0) * workingMinutesPerDay;
    // The reverse of fractionAt. 0.5625 is 270 worked minutes, past the 240 of the morning, so 780
    // + 270 - 240 = 810, which is 13:30. Exactly 0.5 is written as 12:00, not 13:00; both read
    // back as 0.5.
    const double minutes = worked <= noon - morning ? morning + worked : afternoon + worked - (noon - morning);
    // Rounding comes before the split into hours, minutes and seconds, so a second rounded up
    // carries over and the text never shows 60 seconds.
    const auto seconds = std::llround(minutes * 60);
    const std::chrono::year_month_day date{day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

std::optional<double> readMspdiDuration(std::string_view text)
{
    if (!take(text, 'P'))
        return std::nullopt;
    // A day here is 24 hours, not a working day: "P1DT2H" is 86400 + 7200 = 93600 seconds.
    double seconds = 0;
    bool any = false;
    bool timePart = false;
    while (!text.empty()) {
        // Taken once only; a second 'T' falls through to takeDecimal, which finds no digit and
        // refuses the text.
        if (!timePart && take(text, 'T')) {
            timePart = true;
            continue;
        }
        const auto value = takeDecimal(text);
        // A number needs a unit behind it, so "PT8" is refused.
        if (!value || text.empty())
            return std::nullopt;
        const char unit = text.front();
        text.remove_prefix(1);
        // 'M' counts as minutes and only after the 'T'. Months and years have no fixed length, so
        // they end in the refusal below.
        if (!timePart && unit == 'D')
            seconds += *value * 86400;
        else if (timePart && unit == 'H')
            seconds += *value * 3600;
        else if (timePart && unit == 'M')
            seconds += *value * 60;
        else if (timePart && unit == 'S')
            seconds += *value;
        else
            return std::nullopt;
        any = true;
    }
    // "P" and "PT" alone name no amount, and very large numbers can overflow to infinity in the
    // sum.
    if (!any || !std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

std::string mspdiDuration(double days)
{
    double seconds = days * secondsPerDay;
    // The nearest seconds that divide back to exactly `days`: one or two steps away at most.
    for (int step = 0; step < 4 && seconds / secondsPerDay != days; ++step)
        seconds = std::nextafter(seconds, seconds / secondsPerDay < days ? INFINITY : -INFINITY);
    char text[512];
    // Whole seconds are split into hours, minutes and seconds: 1.5 days is 43200 seconds,
    // "PT12H0M0S". The upper bound keeps the cast within long long.
    if (seconds == std::floor(seconds) && seconds < 1e15) {
        const auto whole = static_cast<long long>(seconds);
        std::snprintf(text, sizeof text, "PT%lldH%lldM%lldS", whole / 3600, whole / 60 % 60, whole % 60);
        return text;
    }
    // Without a precision to_chars writes the shortest digits that read back as the same double.
    // All of it stays in the seconds, since adding hours and minutes back to a fraction could
    // round and lose the exact value. The buffer has room for the longest double in fixed
    // notation.
    const auto end = std::to_chars(text, text + sizeof text - 1, seconds, std::chars_format::fixed).ptr;
    return "PT0H0M" + std::string(text, end) + "S";
}

bool isElapsedFormat(long long format)
{
    // 20 and 52 also count as percent formats below, so the two answers do not exclude each other.
    return format == 4 || format == 6 || format == 8 || format == 10 || format == 12 || format == 20
           || (format >= 36 && format <= 44 && format % 2 == 0) || format == 52;
}

bool isPercentFormat(long long format)
{
    return format == 19 || format == 20 || format == 51 || format == 52;
}

} // namespace tarnel
