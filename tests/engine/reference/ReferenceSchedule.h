// The schedule written the plain way: readiness by whole predecessor closures and sweep after
// sweep over the waiting tasks. The reference the fast placement order is compared against.
#pragma once

#include "engine/Project.h"
#include "engine/ScheduleSweep.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tarnel::reference {

std::set<std::int64_t> predecessorClosure(Project& project, std::int64_t n);
PlacedTasks placeAll(Project& project, const TaskIndex& index, const PlaceTask& place);
// The planned schedule read plainly from the rule: each parent stretched over what its
// subtasks' own fields say, with their days off counted one by one.
void plannedSchedule(Project& project);
// Everything a recalculation may change, one line per task and one for the project.
std::vector<std::string> outcome(const Project& project);
// Recalculate with every plain piece in place of its fast counterpart, pass after pass until a
// pass changes nothing at all.
void recalculate(Project& project);

} // namespace tarnel::reference
