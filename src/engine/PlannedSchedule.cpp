// Placing tasks from the data the user entered, and stretching parents over their subtasks.
#include "engine/PlannedSchedule.h"

#include "engine/Calendar.h"
#include "engine/ScheduleSweep.h"

#include <algorithm>
#include <cassert>

namespace tarnel {

namespace {

Moment plannedStartOf(const Row& row)
{
    const auto day = dateOf(*row.planningRealStartDate);
    assert(day);
    return {*day, row.planningRealStartTime};
}

// When the subtasks span more calendar time than the parent's own duration, the parent takes
// their span, and its `days` becomes the working days inside it, kept for later recalculations.
// Gives the parent's end: its own or the subtasks' latest.
Moment stretchOverSubtasks(const WorkCalendar& calendar, Row& row, Moment ownEnd)
{
    Moment earliest = plannedStartOf(*row.children.front());
    Moment latest = endOf(*row.children.front(), plannedEndFields);
    for (const auto& child : row.children) {
        const Moment start = plannedStartOf(*child);
        if (start.day < earliest.day)
            earliest = start;
        else if (start.day == earliest.day)
            earliest.fraction = std::min(earliest.fraction, start.fraction);
        const Moment end = endOf(*child, plannedEndFields);
        if (end.day > latest.day)
            latest = end;
        else if (end.day == latest.day)
            latest.fraction = std::max(latest.fraction, end.fraction);
    }
    // The parent's own fixed start was read when its start was chosen.
    if (const auto fixedDay = row.planningStartDate ? dateOf(*row.planningStartDate) : std::nullopt) {
        if (earliest.day <= *fixedDay)
            earliest = {*fixedDay, row.planningStartTime.value_or(0)};
    }

    const double span = std::max(
        0.0, double((latest.day - earliest.day).count()) + (latest.fraction - earliest.fraction));
    if (span <= row.calendarDays)
        return ownEnd;
    row.calendarDays = span;
    double days = span;
    if (calendar.isDayOff(earliest.day))
        days -= 1 - earliest.fraction;
    // One day less for each day off strictly between the two days, subtracted one at a time.
    const Day first = nextDay(earliest.day);
    const Day last = previousDay(latest.day);
    if (first <= last) {
        const auto daysOff = (last - first).count() + 1 - calendar.workingDaysIn(first, last);
        days = -addOnesOneByOne(-days, daysOff);
    }
    row.days = days;
    row.planningRealEndDate = dayString(latest.day);
    row.planningRealEndTime = latest.fraction;
    return latest;
}

std::optional<Moment> place(Project& project, const WorkCalendar& calendar, Row& row, Moment start)
{
    const auto span = addWorkingDays(calendar, start.day, start.fraction, row.days);
    if (!span)
        return std::nullopt;
    row.planningRealStartDate = dayString(start.day);
    row.planningRealStartTime = start.fraction;
    row.planningRealEndDate = dayString(span->endDay);
    row.planningRealEndTime = span->endFraction;
    row.calendarDays = span->calendarDays;
    Moment end{span->endDay, span->endFraction};
    if (!row.children.empty())
        end = stretchOverSubtasks(calendar, row, end);
    if (!project.projEndDate || *project.projEndDate < *row.planningRealEndDate)
        project.projEndDate = row.planningRealEndDate;
    return end;
}

} // namespace

void plannedSchedule(Project& project, const TaskIndex& index, PlacementOrder order)
{
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    const PlacedTasks placed = order(project, index, [&](Row& row, const PlacedTasks& placed) {
        const auto fixedStart = nearestStart(&row, fixedStartFields);
        const auto start = startAfterPredecessors(project, index.prevNumbers(row.no), fixedStart, placed);
        return start ? place(project, calendar, row, *start) : std::nullopt;
    });
    // Placing a task writes every planned field; only the others still hold an earlier result.
    for (TaskIndex::Number n = 1; n <= index.count(); ++n)
        if (!placed.firstWithNo(n))
            clearPlannedFields(index.row(n));
}

} // namespace tarnel
