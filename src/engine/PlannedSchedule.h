// The planned schedule: every task on working days after its predecessors, not before its fixed
// start, and every parent stretched over its subtasks.
#pragma once

#include "engine/Project.h"
#include "engine/ScheduleSweep.h"

namespace tarnel {

// Writes the planned start, end and calendar days of every task it can place, `days` of parents
// whose subtasks end after the parent's own end, and projEndDate. Reads the tree through the
// index, which must be up to date; empties tracedRowNoToPrevMap. Returns whether it changed a
// parent's days, which the next pass places the parent with.
bool plannedSchedule(Project& project, const TaskIndex& index, PlacementOrder order = placeAll);

} // namespace tarnel
