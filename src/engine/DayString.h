// Day strings ("yyyy/MM/dd"), civil days, day fractions and moments.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// A civil date; the schedule never needs a time zone beyond reading and writing day strings.
using Day = std::chrono::sys_days;

class OptionalDay;   // CompactOptionals.h

// The days a day string can name: years 1 to 9999.
Day firstDay();
Day lastDay();
bool isInRange(Day day);

// The day formatter: writes zero-padded "yyyy/MM/dd"; reads that and the form with a one-digit
// month or day. Reading gives no day for anything else, or for a date outside years 1 to 9999.
std::string dayString(Day day);
// The same for a day that may be absent.
std::optional<std::string> dayString(OptionalDay day);
std::optional<Day> dateOf(std::string_view text);

inline Day nextDay(Day day) { return day + std::chrono::days{1}; }
inline Day previousDay(Day day) { return day - std::chrono::days{1}; }

// A moment in seconds: the day's start plus fraction × 86400 seconds.
double momentOf(Day day, double fraction);
std::optional<double> momentOf(std::string_view dayText, double fraction);

} // namespace tarnel
