// Days of the schedule as Qt's dates, and back, for the widgets that show and pick them.
#pragma once

#include "engine/CompactOptionals.h"
#include "engine/DayString.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarnel {

QDate qDateOf(Day day);
// None for an invalid date, such as an empty date field's.
std::optional<Day> dayOf(const QDate& date);
// The day string of a day that may be absent; empty when it is.
QString dayText(OptionalDay day);

} // namespace tarnel
