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

void PlacedTasks::add(const Row& row, Moment start, Moment end)
{
    if (row.no >= 1 && std::size_t(row.no) < m_isPlaced.size() && !m_isPlaced[std::size_t(row.no)]) {
        m_isPlaced[std::size_t(row.no)] = true;
        m_endByNo[std::size_t(row.no)] = end;
        if (!m_startByNo.empty())
            m_startByNo[std::size_t(row.no)] = start;
    }
}

std::optional<Moment> startAt(const HeldStart& start)
{
    const auto moment = readStart(start);
    return moment ? startingAt(*moment) : std::nullopt;
}

namespace {

// A moment moved by working days, later for a positive count, earlier for a negative one. None
// beyond year 9999; back before year 1 is the first day, which is before any project start.
std::optional<Moment> shifted(const WorkCalendar& calendar, Moment moment, double days)
{
    if (days > 0) {
        const auto span = addWorkingDays(calendar, moment.day, moment.fraction, days);
        if (!span)
            return std::nullopt;
        return Moment{span->endDay, span->endFraction};
    }
    if (days < 0) {
        const auto back = subtractWorkingDays(calendar, moment.day, moment.fraction, -days);
        return back ? Moment{back->startDay, back->startFraction} : Moment{firstDay(), 0};
    }
    return moment;
}

} // namespace

std::optional<Moment> linkedStart(const StartRules& rules, const PrevLink& link, Moment predecessorStart,
                                  Moment predecessorEnd, double ownDays)
{
    const bool fromStart = link.type == LinkType::StartToStart || link.type == LinkType::StartToFinish;
    const bool toFinish = link.type == LinkType::FinishToFinish || link.type == LinkType::StartToFinish;
    auto start = shifted(rules.calendar, fromStart ? predecessorStart : predecessorEnd, link.lag);
    if (start && toFinish)
        start = shifted(rules.calendar, *start, -ownDays);
    if (!start)
        return std::nullopt;
    const auto& projectStart = rules.project.projStartDate;
    if (projectStart && start->seconds() < momentOf(*projectStart, 0))
        start = Moment{*projectStart, 0};
    return start;
}

std::optional<Moment> startAfterPredecessors(const StartRules& rules,
                                             std::span<const std::int64_t> prevNumbers,
                                             std::span<const PrevLink> links, double ownDays,
                                             const std::optional<HeldStart>& candidate,
                                             const PlacedTasks& placed)
{
    std::optional<Moment> start;
    if (candidate) {
        start = readStart(*candidate);
        if (!start)
            return std::nullopt;
    }
    for (std::size_t k = 0; k < prevNumbers.size(); ++k) {
        const std::int64_t p = prevNumbers[k];
        if (!placed.has(p))
            continue;
        Moment asked = placed.endOf(p);
        if (!links.empty() && !links[k].isPlain()) {
            const auto linked = linkedStart(rules, links[k], placed.startOf(p), asked, ownDays);
            if (!linked)
                return std::nullopt;
            asked = *linked;
        }
        if (!start || asked.seconds() > start->seconds())
            start = asked;
    }
    if (!start)
        return projectStart(rules.project);
    return startingAt(*start);
}

namespace {

// A pending task's place in the pending list, and counts of them: 32 bits keep the working arrays
// of a large project small.
using Position = std::uint32_t;

constexpr auto never = std::numeric_limits<Position>::max();

// How many tasks ahead of its turn a task is fetched: enough to hide a trip to memory behind the
// placements in between.
constexpr std::size_t prefetchDistance = 8;

// Who waits for whom among the pending tasks, by their positions in the pending list.
struct WaitGraph {
    // How many pending tasks each one waits for; `never` when it waits for a task that cannot be
    // placed (no task has the number, or the task could not be placed at collection).
    std::vector<Position> waitingFor;
    // The tasks waiting for position k are waiters[firstWaiter[k] .. firstWaiter[k + 1]).
    std::vector<Position> firstWaiter;
    std::vector<Position> waiters;
};

using Number = TaskIndex::Number;

// A pending task waits for its subtasks and the tasks its list names: a task is placed only after
// everything it waits for, so the direct ones suffice.
WaitGraph waitGraphOf(const TaskIndex& index, const std::vector<Number>& pending,
                      const PlacedTasks& placed)
{
    constexpr auto notPending = never;
    std::vector<Position> positionOf(std::size_t(index.count() + 1), notPending);
    for (std::size_t k = 0; k < pending.size(); ++k)
        positionOf[std::size_t(pending[k])] = Position(k);

    WaitGraph graph{std::vector<Position>(pending.size(), 0), {}, {}};
    std::vector<std::pair<Position, Position>> waits;   // (waited, waiter)
    waits.reserve(std::size_t(index.count()) + index.prevNumberCount());   // subtasks and listed
    std::vector<Number> needs;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        auto& waitingFor = graph.waitingFor[k];
        needs.clear();
        index.forEachChild(pending[k], [&](Number child) { needs.push_back(child); });
        for (const Number p : index.prevNumbers(pending[k])) {
            if (p >= 1 && p <= index.count())
                needs.push_back(p);
            else if (p != 0)
                waitingFor = never;   // no task has the number
        }
        std::sort(needs.begin(), needs.end());
        needs.erase(std::unique(needs.begin(), needs.end()), needs.end());
        for (const Number need : needs) {
            const Position waited = positionOf[std::size_t(need)];
            if (waited == notPending) {
                if (!placed.has(need))
                    waitingFor = never;
                continue;
            }
            if (waitingFor != never)
                ++waitingFor;
            waits.emplace_back(waited, Position(k));
        }
    }
    graph.firstWaiter.assign(pending.size() + 1, 0);
    for (const auto& [waited, waiter] : waits)
        ++graph.firstWaiter[waited + 1];
    for (std::size_t k = 0; k < pending.size(); ++k)
        graph.firstWaiter[k + 1] += graph.firstWaiter[k];
    graph.waiters.resize(waits.size());
    auto next = graph.firstWaiter;
    for (const auto& [waited, waiter] : waits)
        graph.waiters[next[waited]++] = waiter;
    return graph;
}

// The positions of the tasks that can become ready, in the order the sweeps would place them.
// Sweeps go through the pending tasks in order and repeat while any is placed, so a task is placed
// in the first sweep in which everything it waits for was placed before its turn: in an earlier
// sweep, or in the same sweep at an earlier position. Each task's sweep follows from the sweeps of
// what it waits for, taken in an order in which those come first.
std::vector<Position> sweepOrder(const WaitGraph& graph)
{
    const std::size_t size = graph.waitingFor.size();
    std::vector<Position> sweep(size, 1);
    std::vector<Position> remaining = graph.waitingFor;
    std::vector<Position> settled;
    settled.reserve(size);
    for (std::size_t k = 0; k < size; ++k)
        if (remaining[k] == 0)
            settled.push_back(Position(k));
    for (std::size_t head = 0; head < settled.size(); ++head) {
        const Position k = settled[head];
        for (std::size_t w = graph.firstWaiter[k]; w < graph.firstWaiter[k + 1]; ++w) {
            const Position waiter = graph.waiters[w];
            sweep[waiter] = std::max(sweep[waiter], sweep[k] + (k > waiter ? 1 : 0));
            if (remaining[waiter] != never && --remaining[waiter] == 0)
                settled.push_back(waiter);
        }
    }
    // By sweep, and by position within a sweep.
    std::vector<char> isSettled(size, false);
    Position lastSweep = 0;
    for (const Position k : settled) {
        isSettled[k] = true;
        lastSweep = std::max(lastSweep, sweep[k]);
    }
    std::vector<Position> sweepStart(std::size_t(lastSweep) + 2, 0);
    for (const Position k : settled)
        ++sweepStart[std::size_t(sweep[k]) + 1];
    for (std::size_t s = 1; s < sweepStart.size(); ++s)
        sweepStart[s] += sweepStart[s - 1];
    std::vector<Position> order(settled.size());
    for (std::size_t k = 0; k < size; ++k)
        if (isSettled[k])
            order[sweepStart[std::size_t(sweep[k])]++] = Position(k);
    return order;
}

} // namespace

PlacedTasks placeAll(Project& project, const TaskIndex& index, const PlaceTask& place)
{
    assert(index.hasDepthFirstNumbers());
    project.tracedRowNoToPrevMap.clear();
    PlacedTasks placed(std::size_t(index.count()), index.hasTypedLinks());
    // The collection: in depth-first order, which is number order.
    std::vector<Number> pending;
    pending.reserve(std::size_t(index.count()));
    for (Number n = 1; n <= index.count(); ++n) {
        index.prefetch(n + prefetchDistance);
        if (index.prevTextLength(n) != 0 || index.hasSubtasks(n)) {
            pending.push_back(n);
            continue;
        }
        Row& row = index.row(n);
        if (const auto at = place(row, placed))
            placed.add(row, at->start, at->end);
    }
    WaitGraph graph = waitGraphOf(index, pending, placed);

    // A task whose turn comes while something it waits for could not be placed waits in vain.
    std::vector<char> wasReady(pending.size(), false);
    const std::vector<Position> order = sweepOrder(graph);
    for (std::size_t turn = 0; turn < order.size(); ++turn) {
        if (turn + prefetchDistance < order.size())
            index.prefetch(pending[order[turn + prefetchDistance]]);
        const std::size_t k = order[turn];
        if (graph.waitingFor[k] != 0)
            continue;
        Row& row = index.row(pending[k]);
        wasReady[k] = true;
        if (diagnosticsEnabled())
            diag(std::to_string(pending[k]) + ":::true");
        const auto at = place(row, placed);
        if (!at)
            continue;
        placed.add(row, at->start, at->end);
        for (std::size_t w = graph.firstWaiter[k]; w < graph.firstWaiter[k + 1]; ++w)
            if (graph.waitingFor[graph.waiters[w]] != never)
                --graph.waitingFor[graph.waiters[w]];
    }
    if (diagnosticsEnabled())
        for (std::size_t k = 0; k < pending.size(); ++k)
            if (!wasReady[k])
                diag(std::to_string(pending[k]) + ":::false");
    return placed;
}

} // namespace tarnel
