// The project calendar of a Microsoft Project XML file as a plan's days off and extra working days.
#pragma once

#include "document/exchange/MspdiImportReport.h"
#include "document/exchange/XmlRecords.h"
#include "engine/DayString.h"
#include "engine/Project.h"

#include <optional>
#include <utility>

namespace tarnel {

// The calendar's week and its exceptions, as the days that differ from Monday to Friday: every
// exception's, and where the week is another, the days of `span` (the first and last day the
// file's dates name) that it makes different.
void importCalendar(const XmlElement& calendar, const std::optional<std::pair<Day, Day>>& span, Project& project,
                    MspdiImportReport& report);

} // namespace tarnel
