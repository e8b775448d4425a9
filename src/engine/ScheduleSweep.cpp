// The collection, the sweeps and the start rules both schedules use.
#include "engine/ScheduleSweep.h"

#include "engine/Diagnostics.h"
#include "engine/PredecessorLists.h"

#include <cassert>
#include <utility>
#include <vector>

namespace tarnel {

namespace {

// 0.999: a start at the very end of a day is the next day's start.
std::optional<Moment> startingAt(Moment moment)
{
    if (moment.fraction > 0.999)
        moment = {nextDay(moment.day), 0};
    if (!isInRange(moment.day))
        return std::nullopt;
    return moment;
}

std::optional<Moment> projectStart(const Project& project)
{
    if (!project.projStartDate)
        return std::nullopt;
    if (diagnosticsEnabled())
        diag("dateString:::" + dayString(*project.projStartDate));
    return Moment{*project.projStartDate, 0};
}

std::optional<Moment> readStart(const HeldStart& start)
{
    const auto day = dateOf(*(start.holder->*start.fields.day));
    if (!day)
        return std::nullopt;
    auto& time = start.holder->*start.fields.time;
    if (!time)
        time = 0.0;
    return Moment{*day, *time};
}

bool isReady(Project& project, const Row& row, const PlacedTasks& placed)
{
    for (auto n : predecessorClosure(project, row.no))
        if (!placed.firstWithNo(n))
            return false;
    // A task is placed only after all its subtasks, so a placed child is complete down to its
    // leaves.
    for (const auto& child : row.children)
        if (!placed.contains(*child))
            return false;
    return true;
}

} // namespace

std::optional<HeldStart> nearestStart(Row* from, DayTimeFields fields)
{
    for (Row* row = from; row; row = row->parent)
        if (row->*fields.day)
            return HeldStart{row, fields};
    return std::nullopt;
}

Moment endOf(const Row& row, EndFields fields)
{
    // Placed tasks hold ends written as day strings by the schedule itself.
    const auto day = dateOf(*(row.*fields.day));
    assert(day);
    return {*day, row.*fields.time};
}

void PlacedTasks::add(Row& row)
{
    m_rows.insert(&row);
    m_firstByNo.try_emplace(row.no, &row);
}

bool PlacedTasks::contains(const Row& row) const { return m_rows.contains(&row); }

Row* PlacedTasks::firstWithNo(std::int64_t n) const
{
    const auto found = m_firstByNo.find(n);
    return found == m_firstByNo.end() ? nullptr : found->second;
}

std::optional<Moment> startAt(const HeldStart& start)
{
    const auto moment = readStart(start);
    return moment ? startingAt(*moment) : std::nullopt;
}

std::optional<Moment> startAfterPredecessors(const Project& project, const Row& row,
                                             const std::optional<HeldStart>& candidate,
                                             const PlacedTasks& placed, EndFields ends)
{
    std::optional<Moment> start;
    if (candidate) {
        start = readStart(*candidate);
        if (!start)
            return std::nullopt;
    }
    for (auto p : readPrevNumbers(row.prevTasks)) {
        const Row* predecessor = placed.firstWithNo(p);
        if (!predecessor)
            continue;
        const Moment end = endOf(*predecessor, ends);
        if (!start || end.seconds() > start->seconds())
            start = end;
    }
    if (!start)
        return projectStart(project);
    return startingAt(*start);
}

void placeAll(Project& project, const PlaceTask& place)
{
    PlacedTasks placed;
    std::vector<Row*> pending;
    forEachDepthFirst(project.rows, [&](Row& row) {
        if (!row.prevTasks.empty() || !row.children.empty())
            pending.push_back(&row);
        else if (place(row, placed))
            placed.add(row);
    });

    rebuildNoToRowMap(project);
    project.tracedRowNoToPrevMap.clear();
    while (!pending.empty()) {
        std::vector<Row*> next;
        for (Row* row : pending) {
            const bool ready = isReady(project, *row, placed);
            if (diagnosticsEnabled())
                diag(std::to_string(row->no) + (ready ? ":::true" : ":::false"));
            // A ready task that cannot be placed leaves the sweeps: nothing it waits for can
            // change any more.
            if (!ready)
                next.push_back(row);
            else if (place(*row, placed))
                placed.add(*row);
        }
        if (next.size() == pending.size())
            break;
        pending = std::move(next);
    }
}

} // namespace tarnel
