// Plain sweeps and the plain recalculation.
#include "reference/ReferenceSchedule.h"

#include "engine/Diagnostics.h"
#include "engine/Forecast.h"
#include "engine/KeyRoute.h"
#include "engine/PlannedSchedule.h"
#include "engine/PredecessorLists.h"
#include "reference/ReferencePredecessorLists.h"

namespace tarnel::reference {

namespace {

bool isReady(Project& project, const Row& row, const PlacedTasks& placed)
{
    for (auto n : predecessorClosure(project, row.no))
        if (!placed.has(n))
            return false;
    for (const auto& child : row.children)
        if (!placed.has(child->no))
            return false;
    return true;
}

// Tasks without predecessor text and subtasks are placed in depth-first order; the others are
// given back, in that order, to wait.
std::vector<Row*> placeUnconstrained(const PlaceTask& place, Project& project, PlacedTasks& placed)
{
    std::vector<Row*> pending;
    forEachDepthFirst(project.rows, [&](Row& row) {
        if (!row.prevTasks.empty() || !row.children.empty())
            pending.push_back(&row);
        else if (const auto end = place(row, placed))
            placed.add(row, *end);
    });
    return pending;
}

} // namespace

std::set<std::int64_t> predecessorClosure(Project& project, std::int64_t n)
{
    auto& memo = project.tracedRowNoToPrevMap;
    if (const auto found = memo.find(n); found != memo.end())
        return found->second;
    if (n > std::int64_t(project.noToRowMap.size()))
        return {};
    memo[n] = {};
    std::set<std::int64_t> result;
    const Row* task = project.noToRowMap.find(n);
    if (task && !task->prevTasks.empty()) {
        for (auto p : readPrevNumbers(task->prevTasks)) {
            if (p == 0)
                continue;
            result.insert(p);
            const auto reached = predecessorClosure(project, p);
            result.insert(reached.begin(), reached.end());
        }
    }
    memo[n] = result;
    return result;
}

PlacedTasks placeAll(Project& project, const TaskIndex&, const PlaceTask& place)
{
    PlacedTasks placed(countRows(project.rows));
    std::vector<Row*> pending = placeUnconstrained(place, project, placed);
    rebuildNoToRowMap(project);
    project.tracedRowNoToPrevMap.clear();
    while (!pending.empty()) {
        std::vector<Row*> next;
        for (Row* row : pending) {
            const bool ready = isReady(project, *row, placed);
            if (diagnosticsEnabled())
                diag(std::to_string(row->no) + (ready ? ":::true" : ":::false"));
            if (!ready)
                next.push_back(row);
            else if (const auto end = place(*row, placed))
                placed.add(*row, *end);
        }
        if (next.size() == pending.size())
            break;
        pending = std::move(next);
    }
    return placed;
}

void recalculate(Project& project)
{
    project.projEndDate.reset();
    project.projPredictEndDate.reset();
    project.projPredictEndTime = 0;
    project.currentKeyRows.clear();
    clearComputedFields(project.rows);
    const TaskIndex index(project.rows);
    plannedSchedule(project, index, placeAll);
    forecast(project, index, placeAll);
    NoToRowMap numberMap;
    std::int64_t highest = 0;
    buildNumberMap(project.rows, numberMap, highest);
    RowToNoMap taskNumberMap;
    buildTaskNumberMap(project.rows, taskNumberMap);
    project.tracedRowNoToPrevMap.clear();
    reference::rewritePrevTasks(project.rows, numberMap, taskNumberMap);
    checkPrevTasks(project, project.rows);
    keyRoute(project.currentKeyRows, numberMap);
    diag("calc finished");
}

} // namespace tarnel::reference
