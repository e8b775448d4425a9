// Small builders for task trees in tests.
#pragma once

#include "engine/Project.h"
#include "engine/Row.h"
#include "engine/TaskTree.h"

#include <gtest/gtest.h>

#include <functional>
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

inline std::unique_ptr<Row> makeRow(const TaskSpec& literal)
{
    auto row = std::make_unique<Row>();
    row->task = literal.task;
    row->prevTasks = literal.prevTasks;
    row->days = literal.days;
    for (const auto& child : literal.children)
        row->children.push_back(makeRow(child));
    return row;
}

// A linked tree numbered 1, 2, 3, ... in depth-first order.
inline RowList makeTree(const std::vector<TaskSpec>& specs)
{
    RowList rows;
    for (const auto& literal : specs)
        rows.push_back(makeRow(literal));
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

// Changes a project before it is computed: fixed starts, actual progress, the project dates.
using SetUp = std::function<void(Project&)>;

// A project of the given tasks that starts on Monday 2024/03/04, then changed by setUp.
inline Project makeProject(const std::vector<TaskSpec>& specs, const SetUp& setUp = {})
{
    Project project;
    project.rows = makeTree(specs);
    project.projStartDate = dateOf("2024/03/04");
    rebuildNoToRowMap(project);
    if (setUp)
        setUp(project);
    return project;
}

// One case of a table: a project, what to change in it, and what task `examined` should show.
template <typename Expected>
struct TaskCase {
    const char* name;
    std::vector<TaskSpec> tasks;
    SetUp setUp;
    std::int64_t examined;
    Expected expected;
};

// The task numbered n.
inline Row& rowNo(const Project& project, std::int64_t n) { return *project.noToRowMap.find(n); }

// Builds each case's project, computes it with `compute`, and checks its examined task with
// `expect`.
template <typename Expected, typename Compute, typename Expect>
void runCases(const std::vector<TaskCase<Expected>>& cases, Compute compute, Expect expect)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = makeProject(c.tasks, c.setUp);
        compute(project);
        expect(rowNo(project, c.examined), c.expected);
    }
}

} // namespace tarnel::test
