// The forecast: every task placed again from its recorded actual start and end, measured against
// the planned schedule, and the tasks that end the project.
#pragma once

#include "engine/Project.h"
#include "engine/ScheduleSweep.h"

namespace tarnel {

// Writes the forecast start, end and durations, the delay and, for a task with subtasks, the
// summary of their % complete, of every task it can place, and
// projPredictEndDate, projPredictEndTime and currentKeyRows. Reads the planned ends, so it runs
// after the planned schedule. Reads the tree through the index, which must be up to date; empties
// tracedRowNoToPrevMap.
void forecast(Project& project, const TaskIndex& index, PlacementOrder order = placeAll);

} // namespace tarnel
