// Placing tasks from the data the user entered, and stretching parents over their subtasks.
#include "engine/PlannedSchedule.h"

#include "engine/Calendar.h"
#include "engine/ScheduleSweep.h"

#include <algorithm>
#include <vector>

namespace tarnel {

namespace {

// What placing tasks needs besides the task: the start given to each placed task is kept, so a
// parent need not read its subtasks' starts back from them (on a large project they have long
// left the caches by then).
struct Planning {
    Project& project;
    const TaskIndex& index;
    const WorkCalendar calendar;
    std::vector<Moment> startByNo;
    bool stretchedDays = false;   // some parent's days changed
};

// When the subtasks span more calendar time than the parent's own duration, or end after the
// parent's own end (a parent that starts before its subtasks), the parent takes their span and
// their latest end, and its `days` becomes the working days inside the span, kept for later
// recalculations. Gives the parent's end: its own or the subtasks' latest.
Moment stretchOverSubtasks(Planning& planning, const PlacedTasks& placed, Row& row,
                           Moment ownEnd)
{
    const TaskIndex::Number firstChild = row.no + 1;
    Moment earliest = planning.startByNo[std::size_t(firstChild)];
    Moment latest = placed.endOf(firstChild);
    planning.index.forEachChild(row.no, [&](TaskIndex::Number child) {
        const Moment start = planning.startByNo[std::size_t(child)];
        if (start.day < earliest.day)
            earliest = start;
        else if (start.day == earliest.day)
            earliest.fraction = std::min(earliest.fraction, start.fraction);
        const Moment end = placed.endOf(child);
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
    if (span <= row.calendarDays && latest.seconds() <= ownEnd.seconds())
        return ownEnd;
    row.calendarDays = span;
    double days = span;
    const WorkCalendar& calendar = planning.calendar;
    if (calendar.isDayOff(earliest.day))
        days -= 1 - earliest.fraction;
    // One day less for each day off strictly between the two days, subtracted one at a time.
    const Day first = nextDay(earliest.day);
    const Day last = previousDay(latest.day);
    if (first <= last) {
        const auto daysOff = (last - first).count() + 1 - calendar.workingDaysIn(first, last);
        days = -addOnesOneByOne(-days, daysOff);
    }
    planning.stretchedDays = planning.stretchedDays || row.days != days;
    row.days = days;
    row.planningRealEndDate = latest.day;
    row.planningRealEndTime = latest.fraction;
    return latest;
}

std::optional<Moment> place(Planning& planning, const PlacedTasks& placed, Row& row, Moment start)
{
    const auto span = addWorkingDays(planning.calendar, start.day, start.fraction, row.days);
    if (!span)
        return std::nullopt;
    planning.startByNo[std::size_t(row.no)] = start;
    row.planningRealStartDate = start.day;
    row.planningRealStartTime = start.fraction;
    row.planningRealEndDate = span->endDay;
    row.planningRealEndTime = span->endFraction;
    row.calendarDays = span->calendarDays;
    Moment end{span->endDay, span->endFraction};
    if (!row.children.empty())
        end = stretchOverSubtasks(planning, placed, row, end);
    auto& projectEnd = planning.project.projEndDate;
    if (!projectEnd || *projectEnd < *row.planningRealEndDate)
        projectEnd = *row.planningRealEndDate;
    return end;
}

} // namespace

bool plannedSchedule(Project& project, const TaskIndex& index, PlacementOrder order)
{
    Planning planning{project, index, WorkCalendar(project.holidayMap, project.dayOnMap),
                      std::vector<Moment>(std::size_t(index.count() + 1))};
    const PlacedTasks placed = order(project, index, [&](Row& row, const PlacedTasks& placed) {
        const auto fixedStart = nearestStart(&row, fixedStartFields);
        const auto start = startAfterPredecessors(project, index.prevNumbers(row.no), fixedStart, placed);
        return start ? place(planning, placed, row, *start) : std::nullopt;
    });
    // Placing a task writes every planned field; only the others still hold an earlier result.
    for (TaskIndex::Number n = 1; n <= index.count(); ++n)
        if (!placed.has(n))
            clearPlannedFields(index.row(n));
    return planning.stretchedDays;
}

} // namespace tarnel
