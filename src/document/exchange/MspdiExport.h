// A plan in Microsoft Project's XML exchange format (MSPDI), which Microsoft Project 2010 and
// later, and most other planners, open.
#pragma once

#include "engine/Project.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarnel {

// Writes the project, named `name`, with the values of its last recalculation: one calendar of
// Monday to Friday with an exception for every holiday and extra working day, every task with its
// outline, schedule, duration, fixed start, actuals and finish-to-start links, and one resource per
// name with an assignment per task and name. Handed to `write` piece by piece.
void writeMspdi(const Project& project, std::string_view name,
                const std::function<void(std::string_view)>& write);
// The same as one text.
std::string mspdiText(const Project& project, std::string_view name);

} // namespace tarnel
