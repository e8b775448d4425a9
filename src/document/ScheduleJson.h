// The computed schedule of a project as one JSON object, for scripts and checks.
#pragma once

#include "document/Error.h"
#include "engine/Project.h"

#include <expected>
#include <string>

namespace tarnel {

// Sets every task's level, then writes the project results and, for every task in depth-first
// order, its number, name, duration, predecessors and every computed field; absent values are
// left out. NotFinite when a computed number is infinite or not a number.
[[nodiscard]] std::expected<std::string, Error> scheduleJson(Project& project);

} // namespace tarnel
