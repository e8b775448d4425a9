// Depth-first walks over the task tree, written with an explicit stack, and the changes of its shape.
#include "engine/TaskTree.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tarnel {

void linkParents(RowList& list, Row* parent)
{
    // The walk visits a task before it goes down into its children, so each child list is linked
    // before its own tasks are visited. The top list belongs to no visited task and is linked here
    // first.
    linkChildren(list, parent);
    forEachDepthFirst(list, [](Row& row) { linkChildren(row.children, &row); });
}

void linkChildren(RowList& list, Row* parent)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->parent = parent;
        list[i]->position = i;
    }
}

namespace {

// The positions of the tasks from `first` on, after tasks went in or out before them.
void placeFrom(RowList& list, std::size_t first)
{
    for (std::size_t i = first; i < list.size(); ++i)
        list[i]->position = i;
}

} // namespace

RowList& childrenOf(RowList& rows, Row* parent)
{
    return parent ? parent->children : rows;
}

Row& insertRow(RowList& rows, Row* parent, std::size_t position, std::unique_ptr<Row> row)
{
    RowList& list = childrenOf(rows, parent);
    assert(position <= list.size());
    row->parent = parent;
    // The list holds pointers, so this reference to the task itself stays valid when later
    // insertions shift the list.
    Row& inserted = **list.insert(list.begin() + std::ptrdiff_t(position), std::move(row));
    // Starts at the inserted task, whose position is still that of its old place.
    placeFrom(list, position);
    return inserted;
}

std::unique_ptr<Row> removeRow(RowList& rows, Row& row)
{
    // The stored parent and position are the task's address and nothing is searched, so both must
    // be current.
    RowList& list = childrenOf(rows, row.parent);
    const std::size_t position = row.position;
    assert(position < list.size() && list[position].get() == &row);
    // Ownership leaves the list before the erase, which would otherwise destroy the task and its
    // subtree.
    std::unique_ptr<Row> removed = std::move(list[position]);
    list.erase(list.begin() + std::ptrdiff_t(position));
    placeFrom(list, position);
    removed->parent = nullptr;
    removed->position = 0;
    return removed;
}

bool isInSubtree(const Row& task, const Row& root)
{
    for (const Row* at = &task; at; at = at->parent)
        if (at == &root)
            return true;
    return false;
}

void moveRow(RowList& rows, Row& row, Row* newParent, std::size_t position)
{
    // Under a task of its own subtree, the row would become its own ancestor, cut off from the
    // tree.
    assert(!newParent || !isInSubtree(*newParent, row));
    // The removal is done before the insertion starts, so position counts without the row: in A,
    // B, C, moving A to 2 gives B, C, A.
    insertRow(rows, newParent, position, removeRow(rows, row));
}

void renumber(RowList& list, std::int64_t& counter)
{
    // The counter ends one past the last number given: from 1, three tasks leave it at 4.
    forEachDepthFirst(list, [&counter](Row& row) { row.no = counter++; });
}

void buildNumberMap(const RowList& list, NoToRowMap& map, std::int64_t& highest)
{
    forEachDepthFirst(list, [&](Row& row) {
        map.set(row.no, &row);
        // Only ever raised, so the caller's starting value counts and an empty list leaves it
        // unchanged.
        highest = std::max(highest, row.no);
    });
}

int assignLevels(RowList& list, int level)
{
    int greatest = level;
    std::vector<std::pair<RowList*, int>> stack{{&list, level}};
    while (!stack.empty()) {
        // Copied, since the pop destroys the entry. Lists are not taken depth-first, which is
        // harmless as each carries its depth.
        auto [current, depth] = stack.back();
        stack.pop_back();
        for (auto& row : *current) {
            row->level = depth;
            greatest = std::max(greatest, depth);
            if (!row->children.empty())
                stack.emplace_back(&row->children, depth + 1);
        }
    }
    return greatest;
}

void clearComputedFields(RowList& list)
{
    forEachDepthFirst(list, [](Row& row) {
        clearPlannedFields(row);
        clearForecastFields(row);
    });
}

void clearPlannedFields(Row& row)
{
    row.calendarDays = 0;
    row.planningRealStartDate.reset();
    row.planningRealEndDate.reset();
    row.planningRealStartTime = 0;
    row.planningRealEndTime = 0;
}

void clearForecastFields(Row& row)
{
    row.predictStartDate.reset();
    row.predictStartTime = 0;
    row.predictEndDate.reset();
    row.predictEndTime = 0;
    row.predictDays = 0;
    row.predictCalendarDays = 0;
    row.actualDelayDays = 0;
    row.isOnKeyRoute = false;
    row.summaryPercentComplete = noPercentComplete;
}

std::size_t countRows(const RowList& list)
{
    std::size_t count = 0;
    forEachDepthFirst(list, [&count](Row&) { ++count; });
    return count;
}

} // namespace tarnel
