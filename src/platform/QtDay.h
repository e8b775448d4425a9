// Days of the schedule as Qt's dates, and back, for the widgets that show and pick them.
#pragma once

#include "engine/DayString.h"

#include <QDate>

#include <optional>

namespace tarnel {

QDate qDateOf(Day day);
// None for an invalid date, such as an empty date field's.
std::optional<Day> dayOf(const QDate& date);

} // namespace tarnel
