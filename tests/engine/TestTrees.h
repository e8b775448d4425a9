// Small builders for task trees in tests.
#pragma once

#include "engine/Row.h"
#include "engine/TaskTree.h"

#include <memory>
#include <string>
#include <vector>

namespace tarnel::test {

// One task of a tree literal: name, predecessor text, subtasks.
struct TaskSpec {
    std::string task;
    std::string prevTasks;
    std::vector<TaskSpec> children;
    double days = 1;
};

inline std::unique_ptr<Row> makeRow(const TaskSpec& spec)
{
    auto row = std::make_unique<Row>();
    row->task = spec.task;
    row->prevTasks = spec.prevTasks;
    row->days = spec.days;
    for (const auto& child : spec.children)
        row->children.push_back(makeRow(child));
    return row;
}

// A linked tree numbered 1, 2, 3, ... in depth-first order.
inline RowList makeTree(const std::vector<TaskSpec>& specs)
{
    RowList rows;
    for (const auto& spec : specs)
        rows.push_back(makeRow(spec));
    linkParents(rows, nullptr);
    std::int64_t counter = 1;
    renumber(rows, counter);
    return rows;
}

// The tasks in depth-first order.
inline std::vector<Row*> flatten(const RowList& rows)
{
    std::vector<Row*> all;
    forEachDepthFirst(rows, [&all](Row& row) { all.push_back(&row); });
    return all;
}

} // namespace tarnel::test
