// The one replaceable source of the current date and time, so tests can fix "today".
#pragma once

#include "engine/DayString.h"

#include <chrono>

namespace tarnel {

// The current local civil time: the day and the time into that day.
struct LocalTime {
    Day day;
    std::chrono::milliseconds timeOfDay;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// The computer's clock in its local time zone.
class SystemClock : public Clock {
public:
    LocalTime now() const override;
};

// The local day of an instant given as seconds since 1970-01-01 00:00:00 UTC, in the computer's
// time zone; no day when the instant lies outside years 1 to 9999.
std::optional<Day> localDayOf(double unixSeconds);

} // namespace tarnel
