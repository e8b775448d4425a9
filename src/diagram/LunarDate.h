// A day in the Chinese lunisolar calendar, as the day dialog shows it.
#pragma once

#include "engine/DayString.h"

#include <QString>

namespace tarnel {

// The day in the Chinese calendar, long style ("2024甲辰年正月初一"); empty when it cannot be
// formatted.
QString lunarDateText(Day day);

} // namespace tarnel
