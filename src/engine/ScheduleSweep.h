// What the planned schedule and the forecast share: collecting the tasks, sweeping until no task
// can be placed, readiness, and choosing a start from stored starts and predecessor ends.
#pragma once

#include "engine/Calendar.h"
#include "engine/DayString.h"
#include "engine/PredecessorLinks.h"
#include "engine/Project.h"
#include "engine/TaskIndex.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarnel {

// A day with a day fraction.
struct Moment {
    Day day;
    double fraction;

    double seconds() const { return momentOf(day, fraction); }
};

// A stored start: a day field with its time-of-day field.
struct DayTimeFields {
    OptionalText Row::*day;
    OptionalNumber Row::*time;
};
inline constexpr DayTimeFields fixedStartFields{&Row::planningStartDate, &Row::planningStartTime};
inline constexpr DayTimeFields actualStartFields{&Row::actualStartDate, &Row::actualStartTime};

// A stored start on the task that holds it.
struct HeldStart {
    Row* holder;
    DayTimeFields fields;
};

// The start held by `from` or, failing that, by its nearest ancestor that holds one; none when
// from is null or nobody above holds one.
std::optional<HeldStart> nearestStart(Row* from, DayTimeFields fields);

// The tasks one schedule has placed so far, with the ends it gave them, in a project numbered
// 1 to taskCount; their starts too when links measured from a start need them.
class PlacedTasks {
public:
    PlacedTasks(std::size_t taskCount, bool keepStarts)
        : m_isPlaced(taskCount + 1, false)
        , m_endByNo(taskCount + 1)
        , m_startByNo(keepStarts ? taskCount + 1 : 0)
    {
    }
    // Keeps the start and end of the first task placed with a number.
    void add(const Row& row, Moment start, Moment end);
    // Whether a task with number n is placed.
    bool has(std::int64_t n) const
    {
        return n >= 1 && std::size_t(n) < m_isPlaced.size() && m_isPlaced[std::size_t(n)];
    }
    // The end of the first task placed with number n, which must be placed.
    Moment endOf(std::int64_t n) const { return m_endByNo[std::size_t(n)]; }
    // Its start, when starts are kept.
    Moment startOf(std::int64_t n) const { return m_startByNo[std::size_t(n)]; }

private:
    std::vector<char> m_isPlaced;
    std::vector<Moment> m_endByNo;
    std::vector<Moment> m_startByNo;
};

// A placed task: where it starts and ends.
struct Placed {
    Moment start;
    Moment end;
};

// A start read from a task's fields. An absent time is set to 0 on its holder, since it is now
// used. None when the day text cannot be read or the start leaves years 1 to 9999.
std::optional<Moment> startAt(const HeldStart& start);

// What a task's start is chosen from besides its predecessors: the project (its start, when there
// is none else and as the earliest a typed link may ask for) and the calendar that lags and links
// to a task's finish go through.
struct StartRules {
    const Project& project;
    const WorkCalendar& calendar;
};

// Where a task starts: the candidate, moved later by each direct predecessor's link that asks for
// a later start (an equal one keeps the candidate); the project start when there is neither. A
// plain link asks for the predecessor's end. `links`, when not empty, holds the link of each of
// `prevNumbers`. None when a day cannot be read, the project has no start date, or the start
// leaves years 1 to 9999.
std::optional<Moment> startAfterPredecessors(const StartRules& rules,
                                             std::span<const std::int64_t> prevNumbers,
                                             std::span<const PrevLink> links, double ownDays,
                                             const std::optional<HeldStart>& candidate,
                                             const PlacedTasks& placed);

// The start a link asks for, from the predecessor's start and end and the task's own working
// days: the end (or start) plus the lag, then less the task's days for a link to its finish, each
// in working days; never before the project start. None when it lies beyond year 9999.
std::optional<Moment> linkedStart(const StartRules& rules, const PrevLink& link, Moment predecessorStart,
                                  Moment predecessorEnd, double ownDays);

// Places one task if it can and gives where it now starts and ends; none leaves it, and
// everything waiting for it, unplaced.
using PlaceTask = std::function<std::optional<Placed>(Row& row, const PlacedTasks& placed)>;

// Places, in depth-first order, the tasks without predecessor text and subtasks, then the rest in
// the order that sweeping them again and again, each sweep in that order, until a sweep leaves
// every one of them waiting, would place them. The index must be up to date. Gives the tasks placed.
PlacedTasks placeAll(Project& project, const TaskIndex& index, const PlaceTask& place);

// How a schedule orders its placements: placeAll, or in tests the sweeps run one by one.
using PlacementOrder = PlacedTasks (*)(Project& project, const TaskIndex& index, const PlaceTask& place);

} // namespace tarnel
