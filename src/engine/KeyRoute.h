// The key route: the tasks that decide the forecast project end, found backwards from the tasks
// that end it.
#pragma once

#include "engine/Row.h"
#include "engine/ScheduleSweep.h"
#include "engine/TaskTree.h"

#include <vector>

namespace tarnel {

// Marks isOnKeyRoute on the tasks of keyRows, on their subtasks that end with them, and,
// backwards, on the predecessors whose links decided each marked task's start: those that ask for
// the latest start, which for a plain link is the latest end. Each task is walked
// once, so loops and many routes to one task cost nothing extra.
void keyRoute(const std::vector<Row*>& keyRows, const NoToRowMap& numberMap, const StartRules& rules);

} // namespace tarnel
