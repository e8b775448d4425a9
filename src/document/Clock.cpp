// Local time from the C library, which follows the computer's time zone (and TZ).
#include "document/Clock.h"

#include <cmath>
#include <ctime>

namespace tarnel {

namespace {

std::optional<Day> dayOfTm(const std::tm& tm)
{
    using namespace std::chrono;
    const year_month_day ymd{year{tm.tm_year + 1900}, month{unsigned(tm.tm_mon + 1)},
                             day{unsigned(tm.tm_mday)}};
    if (!ymd.ok() || !isInRange(sys_days{ymd}))
        return std::nullopt;
    return sys_days{ymd};
}

} // namespace

LocalTime SystemClock::now() const
{
    using namespace std::chrono;
    const auto instant = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(instant);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    const auto millis = duration_cast<milliseconds>(instant.time_since_epoch()).count() % 1000;
    const auto timeOfDay = hours{tm.tm_hour} + minutes{tm.tm_min} + std::chrono::seconds{tm.tm_sec}
                           + milliseconds{millis < 0 ? millis + 1000 : millis};
    return {dayOfTm(tm).value_or(Day{}), duration_cast<milliseconds>(timeOfDay)};
}

std::optional<Day> localDayOf(double unixSeconds)
{
    // Beyond roughly ±300,000 years the value cannot name a day we keep; also guards the cast.
    if (!std::isfinite(unixSeconds) || std::fabs(unixSeconds) > 1e13)
        return std::nullopt;
    const auto seconds = std::time_t(std::floor(unixSeconds));
    std::tm tm{};
    if (!localtime_r(&seconds, &tm))
        return std::nullopt;
    return dayOfTm(tm);
}

} // namespace tarnel
