// The collection, the sweeps and the start rules both schedules use.
#include "engine/ScheduleSweep.h"

#include "engine/Diagnostics.h"
#include "engine/PredecessorLists.h"

#include <algorithm>
#include <cassert>
#include <limits>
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

void PlacedTasks::add(Row& row, Moment end)
{
    if (row.no >= 1 && std::size_t(row.no) < m_byNo.size() && !m_byNo[std::size_t(row.no)]) {
        m_byNo[std::size_t(row.no)] = &row;
        m_endByNo[std::size_t(row.no)] = end;
    }
}

std::optional<Moment> startAt(const HeldStart& start)
{
    const auto moment = readStart(start);
    return moment ? startingAt(*moment) : std::nullopt;
}

std::optional<Moment> startAfterPredecessors(const Project& project, const Row& row,
                                             const std::optional<HeldStart>& candidate,
                                             const PlacedTasks& placed)
{
    std::optional<Moment> start;
    if (candidate) {
        start = readStart(*candidate);
        if (!start)
            return std::nullopt;
    }
    forEachPrevNumber(row.prevTasks, [&](std::int64_t p) {
        if (!placed.firstWithNo(p))
            return;
        const Moment end = placed.endOf(p);
        if (!start || end.seconds() > start->seconds())
            start = end;
    });
    if (!start)
        return projectStart(project);
    return startingAt(*start);
}

std::vector<Row*> placeUnconstrained(Project& project, const PlaceTask& place, PlacedTasks& placed)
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

void placeAll(Project& project, const PlaceTask& place)
{
    assert(hasDepthFirstNumbers(project.rows));
    rebuildNoToRowMap(project);
    project.tracedRowNoToPrevMap.clear();
    PlacedTasks placed(project.noToRowMap.size());
    const std::vector<Row*> pending = placeUnconstrained(project, place, placed);

    // A pending task is ready once its subtasks and the tasks its list names are placed (a task
    // is placed only after everything it waits for, so the direct ones suffice). Sweeps go through
    // the pending tasks in order and repeat while any is placed; so a task is placed in the first
    // sweep in which everything it waits for was placed before its turn: in a sweep before the
    // last of them, or in the same sweep at an earlier position. That order is computed here, and
    // the tasks are placed in it, without running the sweeps.
    const auto count = std::int64_t(project.noToRowMap.size());
    constexpr auto notPending = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> positionOf(std::size_t(count + 1), notPending);   // by task number
    for (std::size_t k = 0; k < pending.size(); ++k)
        positionOf[std::size_t(pending[k]->no)] = k;
    constexpr auto never = std::numeric_limits<std::size_t>::max();
    std::vector<std::int64_t> sweep(pending.size(), 1);
    std::vector<std::size_t> waitingFor(pending.size(), 0);
    // Who waits for whom, as (waited position, waiter position) pairs, then grouped by the waited.
    std::vector<std::pair<std::size_t, std::size_t>> waits;
    std::vector<const Row*> needs;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        needs.clear();
        for (const auto& child : pending[k]->children)
            needs.push_back(child.get());
        forEachPrevNumber(pending[k]->prevTasks, [&](std::int64_t p) {
            Row* task = p == 0 || p > count ? nullptr : project.noToRowMap.find(p);
            if (task)
                needs.push_back(task);
            else if (p != 0)
                waitingFor[k] = never;   // no task has that number
        });
        std::sort(needs.begin(), needs.end());
        needs.erase(std::unique(needs.begin(), needs.end()), needs.end());
        for (const Row* need : needs) {
            const std::size_t waited = positionOf[std::size_t(need->no)];
            if (waited == notPending) {
                if (!placed.contains(*need))
                    waitingFor[k] = never;   // could not be placed at collection
                continue;
            }
            if (waitingFor[k] != never)
                ++waitingFor[k];
            waits.emplace_back(waited, k);
        }
    }
    std::vector<std::size_t> firstWaiter(pending.size() + 1, 0);
    for (const auto& [waited, waiter] : waits)
        ++firstWaiter[waited + 1];
    for (std::size_t k = 0; k < pending.size(); ++k)
        firstWaiter[k + 1] += firstWaiter[k];
    std::vector<std::size_t> waiters(waits.size());
    {
        auto next = firstWaiter;
        for (const auto& [waited, waiter] : waits)
            waiters[next[waited]++] = waiter;
    }

    // Each task's sweep follows from the sweeps of what it waits for, taken in an order in which
    // those come first.
    std::vector<std::size_t> remaining = waitingFor;
    std::vector<std::size_t> settled;
    for (std::size_t k = 0; k < pending.size(); ++k)
        if (remaining[k] == 0)
            settled.push_back(k);
    for (std::size_t head = 0; head < settled.size(); ++head) {
        const std::size_t k = settled[head];
        for (std::size_t w = firstWaiter[k]; w < firstWaiter[k + 1]; ++w) {
            const std::size_t waiter = waiters[w];
            sweep[waiter] = std::max(sweep[waiter], sweep[k] + (k > waiter ? 1 : 0));
            if (remaining[waiter] != never && --remaining[waiter] == 0)
                settled.push_back(waiter);
        }
    }
    // The placement order: by sweep, and by position within a sweep.
    std::vector<char> isSettled(pending.size(), false);
    std::int64_t lastSweep = 0;
    for (const std::size_t k : settled) {
        isSettled[k] = true;
        lastSweep = std::max(lastSweep, sweep[k]);
    }
    std::vector<std::size_t> sweepStart(std::size_t(lastSweep) + 2, 0);
    for (const std::size_t k : settled)
        ++sweepStart[std::size_t(sweep[k]) + 1];
    for (std::size_t s = 1; s < sweepStart.size(); ++s)
        sweepStart[s] += sweepStart[s - 1];
    std::vector<std::size_t> order(settled.size());
    for (std::size_t k = 0; k < pending.size(); ++k)
        if (isSettled[k])
            order[sweepStart[std::size_t(sweep[k])]++] = k;

    // A task whose turn comes while something it waits for could not be placed waits in vain.
    std::vector<char> wasReady(pending.size(), false);
    for (const std::size_t k : order) {
        if (waitingFor[k] != 0)
            continue;
        Row& row = *pending[k];
        wasReady[k] = true;
        if (diagnosticsEnabled())
            diag(std::to_string(row.no) + ":::true");
        const auto end = place(row, placed);
        if (!end)
            continue;
        placed.add(row, *end);
        for (std::size_t w = firstWaiter[k]; w < firstWaiter[k + 1]; ++w)
            if (waitingFor[waiters[w]] != never)
                --waitingFor[waiters[w]];
    }
    if (diagnosticsEnabled())
        for (std::size_t k = 0; k < pending.size(); ++k)
            if (!wasReady[k])
                diag(std::to_string(pending[k]->no) + ":::false");
}

} // namespace tarnel
