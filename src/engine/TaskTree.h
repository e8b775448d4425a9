// The small walks over the task tree that every other part uses: parents, numbers, levels, clearing.
#pragma once

#include "engine/Row.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace tarnel {

// Number to task. Non-owning; stale after any change of tree shape until it is rebuilt.
using NoToRowMap = std::unordered_map<std::int64_t, Row*>;
// Task to number, keyed by the task object itself, so a removed task is never found.
using RowToNoMap = std::unordered_map<const Row*, std::int64_t>;

// Calls visit for every task in depth-first order (a task before its children). No recursion,
// so a deep tree cannot exhaust the stack.
void forEachDepthFirst(const RowList& list, const std::function<void(Row&)>& visit);

void linkParents(RowList& list, Row* parent);
void renumber(RowList& list, std::int64_t& counter);
void buildNumberMap(const RowList& list, NoToRowMap& map, std::int64_t& highest);
void buildTaskNumberMap(const RowList& list, RowToNoMap& map);
// Sets each task's level to its depth below the list (starting at level); returns the greatest.
int assignLevels(RowList& list, int level);
void clearComputedFields(RowList& list);

// Count of tasks in the whole tree.
std::size_t countRows(const RowList& list);

} // namespace tarnel
