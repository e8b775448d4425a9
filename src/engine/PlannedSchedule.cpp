// Placing tasks from the data the user entered, and stretching parents over their subtasks.
#include "engine/PlannedSchedule.h"

#include "engine/Calendar.h"
#include "engine/ScheduleSweep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace tarnel {

namespace {

// What placing a task at its start gives: its end, and the calendar days and working days between
// (a parent's own, or its subtasks' span when they stretch it).
struct Placement {
    Moment end;
    double calendarDays;
    double days;
    bool overSubtasks = false;   // a parent stretched over its subtasks
};

// When the subtasks span more calendar time than the parent's own duration, or end after the
// parent's own end (a parent that starts before its subtasks), the parent takes their span and
// their latest end, and its `days` becomes the working days inside the span, kept for later
// recalculations. `startOf` and `endOf` give a subtask's start and end by number.
template <class StartOf, class EndOf>
void stretchOverSubtasks(const WorkCalendar& calendar, const TaskIndex& index, const Row& row,
                         Placement& placement, StartOf startOf, EndOf endOf)
{
    const TaskIndex::Number firstChild = row.no + 1;
    Moment earliest = startOf(firstChild);
    Moment latest = endOf(firstChild);
    index.forEachChild(row.no, [&](TaskIndex::Number child) {
        const Moment start = startOf(child);
        if (start.day < earliest.day)
            earliest = start;
        else if (start.day == earliest.day)
            earliest.fraction = std::min(earliest.fraction, start.fraction);
        const Moment end = endOf(child);
        if (end.day > latest.day)
            latest = end;
        else if (end.day == latest.day)
            latest.fraction = std::max(latest.fraction, end.fraction);
    });
    // The parent's own fixed start was read when its start was chosen.
    if (const auto fixedDay = row.planningStartDate ? dateOf(*row.planningStartDate) : std::nullopt) {
        if (earliest.day <= *fixedDay)
            earliest = {*fixedDay, row.planningStartTime.value_or(0)};
    }

    const double span = std::max(
        0.0, double((latest.day - earliest.day).count()) + (latest.fraction - earliest.fraction));
    if (span <= placement.calendarDays && latest.seconds() <= placement.end.seconds())
        return;
    double days = span;
    if (calendar.isDayOff(earliest.day))
        days -= 1 - earliest.fraction;
    // A span can end on a day off only through a task of 0 days there, a milestone after a
    // Friday: that day holds no work either.
    if (latest.day != earliest.day && calendar.isDayOff(latest.day))
        days -= latest.fraction;
    // One day less for each day off strictly between the two days, subtracted one at a time.
    const Day first = nextDay(earliest.day);
    const Day last = previousDay(latest.day);
    if (first <= last) {
        const auto daysOff = (last - first).count() + 1 - calendar.workingDaysIn(first, last);
        days = -addOnesOneByOne(-days, daysOff);
    }
    placement = {latest, span, days, true};
}

template <class StartOf, class EndOf>
std::optional<Placement> placementOf(const WorkCalendar& calendar, const TaskIndex& index, const Row& row,
                                     Moment start, StartOf startOf, EndOf endOf)
{
    const auto span = addWorkingDays(calendar, start.day, start.fraction, row.days);
    if (!span)
        return std::nullopt;
    Placement placement{{span->endDay, span->endFraction}, span->calendarDays, row.days};
    if (!row.children.empty())
        stretchOverSubtasks(calendar, index, row, placement, startOf, endOf);
    return placement;
}

// What placing tasks needs besides the task: the start given to each placed task is kept, so a
// parent need not read its subtasks' starts back from them (on a large project they have long
// left the caches by then).
struct Planning {
    Project& project;
    const TaskIndex& index;
    const WorkCalendar calendar;
    std::vector<Moment> startByNo;
    std::vector<Row*> stretched;   // parents whose days changed
};

std::optional<Placed> place(Planning& planning, const PlacedTasks& placed, Row& row, Moment start)
{
    const auto placement = placementOf(
        planning.calendar, planning.index, row, start,
        [&](TaskIndex::Number n) { return planning.startByNo[std::size_t(n)]; },
        [&](TaskIndex::Number n) { return placed.endOf(n); });
    if (!placement)
        return std::nullopt;
    planning.startByNo[std::size_t(row.no)] = start;
    if (placement->overSubtasks && row.days != placement->days)
        planning.stretched.push_back(&row);
    row.days = placement->days;
    row.planningRealStartDate = start.day;
    row.planningRealStartTime = start.fraction;
    row.planningRealEndDate = placement->end.day;
    row.planningRealEndTime = placement->end.fraction;
    row.calendarDays = placement->calendarDays;
    auto& projectEnd = planning.project.projEndDate;
    if (!projectEnd || *projectEnd < placement->end.day)
        projectEnd = placement->end.day;
    return Placed{start, placement->end};
}

bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A placed task's start or end as its fields hold it.
Moment plannedStart(const Row& row)
{
    return {*row.planningRealStartDate, row.planningRealStartTime};
}
Moment plannedEnd(const Row& row)
{
    return {*row.planningRealEndDate, row.planningRealEndTime};
}

} // namespace

std::vector<Row*> plannedSchedule(Project& project, const TaskIndex& index, PlacementOrder order)
{
    Planning planning{project, index, WorkCalendar(project.holidayMap, project.dayOnMap),
                      std::vector<Moment>(std::size_t(index.count() + 1)), {}};
    const StartRules rules{project, planning.calendar};
    const PlacedTasks placed = order(project, index, [&](Row& row, const PlacedTasks& placed) {
        const auto fixedStart = nearestStart(&row, fixedStartFields);
        const auto start = startAfterPredecessors(rules, index.prevNumbers(row.no), index.prevLinks(row.no),
                                                  row.days, fixedStart, placed);
        return start ? place(planning, placed, row, *start) : std::nullopt;
    });
    // Placing a task writes every planned field; only the others still hold an earlier result.
    for (TaskIndex::Number n = 1; n <= index.count(); ++n)
        if (!placed.has(n))
            clearPlannedFields(index.row(n));
    return std::move(planning.stretched);
}

bool stretchedParentsStand(const Project& project, const TaskIndex& index, std::span<Row* const> stretched)
{
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    // A placed parent's subtasks were all placed before it.
    const auto startOf = [&](TaskIndex::Number n) { return plannedStart(index.row(n)); };
    const auto endOf = [&](TaskIndex::Number n) { return plannedEnd(index.row(n)); };
    for (const Row* row : stretched) {
        // A link to the parent's finish places it by its days: with new days it may start elsewhere.
        for (const PrevLink& link : index.prevLinks(row->no))
            if (link.type == LinkType::FinishToFinish || link.type == LinkType::StartToFinish)
                return false;
        const Moment start = plannedStart(*row);
        const auto again = placementOf(calendar, index, *row, start, startOf, endOf);
        if (!again || again->end.day != *row->planningRealEndDate
            || !sameBits(again->end.fraction, row->planningRealEndTime)
            || !sameBits(again->calendarDays, row->calendarDays) || !sameBits(again->days, row->days))
            return false;
    }
    return true;
}

} // namespace tarnel
