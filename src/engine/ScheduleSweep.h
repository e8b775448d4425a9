// What the planned schedule and the forecast share: collecting the tasks, sweeping until no task
// can be placed, readiness, and choosing a start from stored starts and predecessor ends.
#pragma once

#include "engine/DayString.h"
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
// 1 to taskCount.
class PlacedTasks {
public:
    explicit PlacedTasks(std::size_t taskCount) : m_isPlaced(taskCount + 1, false), m_endByNo(taskCount + 1) {}
    // Keeps the end of the first task placed with a number.
    void add(const Row& row, Moment end);
    // Whether a task with number n is placed.
    bool has(std::int64_t n) const
    {
        return n >= 1 && std::size_t(n) < m_isPlaced.size() && m_isPlaced[std::size_t(n)];
    }
    // The end of the first task placed with number n, which must be placed.
    Moment endOf(std::int64_t n) const { return m_endByNo[std::size_t(n)]; }

private:
    std::vector<char> m_isPlaced;
    std::vector<Moment> m_endByNo;
};

// A start read from a task's fields. An absent time is set to 0 on its holder, since it is now
// used. None when the day text cannot be read or the start leaves years 1 to 9999.
std::optional<Moment> startAt(const HeldStart& start);

// Where a task starts: the candidate, moved later by each direct predecessor that ends later (an
// equal end keeps the candidate); the project start when there is neither. None when a day cannot
// be read, the project has no start date, or the start leaves years 1 to 9999.
std::optional<Moment> startAfterPredecessors(const Project& project,
                                             std::span<const std::int64_t> prevNumbers,
                                             const std::optional<HeldStart>& candidate,
                                             const PlacedTasks& placed);

// Places one task if it can and gives the end it now holds; none leaves it, and everything
// waiting for it, unplaced.
using PlaceTask = std::function<std::optional<Moment>(Row& row, const PlacedTasks& placed)>;

// Places, in depth-first order, the tasks without predecessor text and subtasks, then the rest in
// the order that sweeping them again and again, each sweep in that order, until a sweep leaves
// every one of them waiting, would place them. The index must be up to date. Gives the tasks placed.
PlacedTasks placeAll(Project& project, const TaskIndex& index, const PlaceTask& place);

// How a schedule orders its placements: placeAll, or in tests the sweeps run one by one.
using PlacementOrder = PlacedTasks (*)(Project& project, const TaskIndex& index, const PlaceTask& place);

} // namespace tarnel
