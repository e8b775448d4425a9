// The planned schedule: every task on working days after its predecessors, not before its fixed
// start, and every parent stretched over its subtasks.
#pragma once

#include "engine/Project.h"
#include "engine/ScheduleSweep.h"

#include <span>
#include <vector>

namespace tarnel {

// Writes the planned start, end and calendar days of every task it can place, `days` of parents
// whose subtasks end after the parent's own end, and projEndDate. Reads the tree through the
// index, which must be up to date; empties tracedRowNoToPrevMap. Returns the parents whose days it
// changed, which the next pass places with their new days.
std::vector<Row*> plannedSchedule(Project& project, const TaskIndex& index, PlacementOrder order = placeAll);

// Whether each of the `stretched` parents, placed again at its planned start with its new days
// and with every other task where the planned schedule just put it, gets the same end, calendar
// days and days, bit for bit. Then so does every task: the next pass would place each as this one
// did, and write nothing new. Never so for a parent linked to its finish, whose start follows its
// days.
bool stretchedParentsStand(const Project& project, const TaskIndex& index, std::span<Row* const> stretched);

} // namespace tarnel
