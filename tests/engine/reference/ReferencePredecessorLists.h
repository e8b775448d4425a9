// The predecessor rewrite and checks written the plain way, one full trace per predecessor: the
// reference that the fast ones are compared against.
#pragma once

#include "engine/Project.h"

#include <cstdint>
#include <set>
#include <unordered_map>

namespace tarnel::reference {

// Task to number, keyed by the task object itself, so a removed task is never found.
using RowToNoMap = std::unordered_map<const Row*, std::int64_t>;

void buildTaskNumberMap(const RowList& list, RowToNoMap& map);
// Every list of the subtree in the new numbers: number to task by the old map, task to number by
// the new one; numbers either map does not know are dropped.
void rewritePrevTasks(RowList& list, const NoToRowMap& oldMap, const RowToNoMap& newMap);
std::set<std::int64_t> trace(Project& project, std::int64_t n);
void checkOneTask(Project& project, Row& row);
void checkPrevTasks(Project& project, RowList& list);

} // namespace tarnel::reference
