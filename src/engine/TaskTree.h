// The small walks over the task tree that every other part uses: parents, numbers, levels, clearing.
#pragma once

#include "engine/NoToRowMap.h"
#include "engine/Row.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <unordered_map>

namespace tarnel {

// Task to number, keyed by the task object itself, so a removed task is never found.
using RowToNoMap = std::unordered_map<const Row*, std::int64_t>;

// Calls visit for every task in depth-first order (a task before its children). No recursion,
// so a deep tree cannot exhaust the stack.
template <typename Visit>
void forEachDepthFirst(const RowList& list, Visit&& visit)
{
    // Each frame is a list and the index of the next task to visit in it.
    std::vector<std::pair<const RowList*, std::size_t>> stack{{&list, 0}};
    while (!stack.empty()) {
        auto& [current, index] = stack.back();
        if (index == current->size()) {
            stack.pop_back();
            continue;
        }
        // A sibling a few turns ahead is fetched now: a large project's tasks do not fit in the
        // caches. Without a branch, which the compiler would drop with the fetch.
        prefetchRow((*current)[std::min(index + 4, current->size() - 1)].get());
        Row& row = *(*current)[index++];
        visit(row);
        if (!row.children.empty())
            stack.emplace_back(&row.children, 0);
    }
}

// Sets every task's parent and position below the list.
void linkParents(RowList& list, Row* parent);
// The same for the tasks of the list alone.
void linkChildren(RowList& list, Row* parent);
void renumber(RowList& list, std::int64_t& counter);
void buildNumberMap(const RowList& list, NoToRowMap& map, std::int64_t& highest);
void buildTaskNumberMap(const RowList& list, RowToNoMap& map);
// Sets each task's level to its depth below the list (starting at level); returns the greatest.
int assignLevels(RowList& list, int level);
// A task's results of one schedule, as before any recalculation; the forecast's include the key
// route mark.
void clearPlannedFields(Row& row);
void clearForecastFields(Row& row);
// Both on every task.
void clearComputedFields(RowList& list);

// Count of tasks in the whole tree.
std::size_t countRows(const RowList& list);

} // namespace tarnel
