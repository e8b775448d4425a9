// The values of Microsoft Project's XML exchange format (MSPDI) as Tarnel holds them: moments as
// a day and a fraction of its working time, durations in seconds.
#pragma once

#include "engine/DayString.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

inline constexpr std::string_view mspdiNamespace = "http://schemas.microsoft.com/project";

// The working day a day fraction counts in: 08:00 to 12:00 and 13:00 to 17:00, 480 minutes.
inline constexpr int workingMinutesPerDay = 480;

struct MspdiMoment {
    Day day;
    double fraction = 0;   // of the day's working time: 0 at 08:00 or before, 1 at 17:00 or after
};

// A whole number written as it stands, as the format's numbers and codes are; none for anything else.
std::optional<long long> readMspdiInteger(std::string_view text);
// Whether a duration or lag format counts elapsed time (round the clock), or a share of the
// predecessor's duration.
bool isElapsedFormat(long long format);
bool isPercentFormat(long long format);

// "2024-01-08T13:30:00" (seconds and a fraction of them may be left out); none for anything else.
std::optional<MspdiMoment> readMspdiDateTime(std::string_view text);
// The same text, to the second.
std::string mspdiDateTime(Day day, double fraction);

// The seconds of a duration "PT8H30M0S" (also with days, "P1DT2H", and a decimal number of
// seconds); none for anything else, a negative one included.
std::optional<double> readMspdiDuration(std::string_view text);
// The duration of `days` working days of `workingMinutesPerDay` minutes each, written so that
// reading it back and dividing by the seconds of a day gives `days` exactly.
std::string mspdiDuration(double days);

} // namespace tarnel
