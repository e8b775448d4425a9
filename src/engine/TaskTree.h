// The small walks over the task tree that every other part uses: parents, numbers, levels, clearing,
// and the changes of its shape.
#pragma once

#include "engine/NoToRowMap.h"
#include "engine/Row.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace tarnel {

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

// The list that holds the tasks under `parent`: its children, or `rows` (the top level) for none.
RowList& childrenOf(RowList& rows, Row* parent);
// Puts `row` with its subtree under `parent` (the top level for none) at `position`, at most the
// number of tasks there. Sets its parent and position and those of the tasks it pushes along.
Row& insertRow(RowList& rows, Row* parent, std::size_t position, std::unique_ptr<Row> row);
// Takes `row`, a task of the tree, out with its subtree; found by identity, not by number. The
// tasks after it move up one place. The caller owns the subtree from now on.
[[nodiscard]] std::unique_ptr<Row> removeRow(RowList& rows, Row& row);
// Whether `task` is `root` or lies below it, told by identity.
bool isInSubtree(const Row& task, const Row& root);
// Moves `row` with its subtree under `newParent` (the top level for none; never a task of that
// subtree) to `position`, its place among the new siblings once it has moved.
void moveRow(RowList& rows, Row& row, Row* newParent, std::size_t position);

void renumber(RowList& list, std::int64_t& counter);
void buildNumberMap(const RowList& list, NoToRowMap& map, std::int64_t& highest);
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
