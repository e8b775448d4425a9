// The computed schedule of a project as one JSON object, for scripts and checks.
#pragma once

#include "document/Error.h"
#include "engine/Project.h"

#include <expected>
#include <ostream>

namespace tarnel {

// Sets every task's level, then writes to `out` the project results and, for every task in
// depth-first order, its number, name, duration, predecessors and every computed field; absent
// values are left out. The text goes out in pieces as it is made: a large project's is hundreds of
// MB. NotFinite, with nothing written, when a computed number is infinite or not a number.
[[nodiscard]] std::expected<void, Error> writeScheduleJson(Project& project, std::ostream& out);

} // namespace tarnel
