// The schedule written the plain way: readiness by whole predecessor closures and sweep after
// sweep over the waiting tasks. The reference the fast placement order is compared against.
#pragma once

#include "engine/Project.h"
#include "engine/ScheduleSweep.h"

#include <cstdint>
#include <set>

namespace tarnel::reference {

std::set<std::int64_t> predecessorClosure(Project& project, std::int64_t n);
PlacedTasks placeAll(Project& project, const TaskIndex& index, const PlaceTask& place);
// Recalculate with every plain piece in place of its fast counterpart.
void recalculate(Project& project);

} // namespace tarnel::reference
