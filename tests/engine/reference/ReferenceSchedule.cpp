// Plain sweeps and the plain recalculation.
#include "reference/ReferenceSchedule.h"

#include "engine/Calendar.h"
#include "engine/Diagnostics.h"
#include "engine/Forecast.h"
#include "engine/KeyRoute.h"
#include "engine/PlannedSchedule.h"
#include "engine/PredecessorLists.h"
#include "engine/Recalculate.h"
#include "reference/ReferencePredecessorLists.h"

#include <cstdio>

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

Moment plannedStartOf(const Row& row) { return {*row.planningRealStartDate, row.planningRealStartTime}; }
Moment plannedEndOf(const Row& row) { return {*row.planningRealEndDate, row.planningRealEndTime}; }

void stretch(const WorkCalendar& calendar, Row& row)
{
    Moment earliest = plannedStartOf(*row.children.front());
    Moment latest = plannedEndOf(*row.children.front());
    for (const auto& child : row.children) {
        const Moment start = plannedStartOf(*child);
        if (start.day < earliest.day)
            earliest = start;
        else if (start.day == earliest.day && start.fraction < earliest.fraction)
            earliest.fraction = start.fraction;
        const Moment end = plannedEndOf(*child);
        if (end.day > latest.day)
            latest = end;
        else if (end.day == latest.day && end.fraction > latest.fraction)
            latest.fraction = end.fraction;
    }
    if (row.planningStartDate) {
        const Day fixed = *dateOf(*row.planningStartDate);
        if (earliest.day < fixed)
            earliest = {fixed, row.planningStartTime.value_or(0)};
        else if (earliest.day == fixed)
            earliest.fraction = row.planningStartTime.value_or(0);
    }
    double span = double((latest.day - earliest.day).count()) + (latest.fraction - earliest.fraction);
    if (span < 0)
        span = 0;
    if (span <= row.calendarDays && latest.seconds() <= plannedEndOf(row).seconds())
        return;
    row.calendarDays = span;
    row.days = span;
    Day d = earliest.day;
    if (calendar.isDayOff(d))
        row.days -= 1 - earliest.fraction;
    for (d = nextDay(d); d < latest.day; d = nextDay(d))
        if (calendar.isDayOff(d))
            row.days -= 1;
    row.planningRealEndDate = latest.day;
    row.planningRealEndTime = latest.fraction;
}

std::string exact(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string text(OptionalDay value) { return value ? dayString(*value) : "-"; }
std::string text(OptionalNumber value) { return value ? exact(*value) : "-"; }

void recalculateOnce(Project& project)
{
    project.projEndDate.reset();
    project.projPredictEndDate.reset();
    project.projPredictEndTime = 0;
    project.currentKeyRows.clear();
    clearComputedFields(project.rows);
    const TaskIndex index(project.rows);
    plannedSchedule(project);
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
}

} // namespace

void plannedSchedule(Project& project)
{
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    const TaskIndex index(project.rows);
    const PlacedTasks placed = reference::placeAll(project, index, [&](Row& row, const PlacedTasks& placed) -> std::optional<Moment> {
        const auto start = startAfterPredecessors(project, readPrevNumbers(row.prevTasks),
                                                  nearestStart(&row, fixedStartFields), placed);
        if (!start)
            return std::nullopt;
        const auto span = addWorkingDays(calendar, start->day, start->fraction, row.days);
        if (!span)
            return std::nullopt;
        row.planningRealStartDate = start->day;
        row.planningRealStartTime = start->fraction;
        row.planningRealEndDate = span->endDay;
        row.planningRealEndTime = span->endFraction;
        row.calendarDays = span->calendarDays;
        if (!row.children.empty())
            stretch(calendar, row);
        if (!project.projEndDate || *project.projEndDate < *row.planningRealEndDate)
            project.projEndDate = *row.planningRealEndDate;
        return plannedEndOf(row);
    });
    forEachDepthFirst(project.rows, [&](Row& row) {
        if (!placed.has(row.no))
            clearPlannedFields(row);
    });
}

std::vector<std::string> outcome(const Project& project)
{
    std::vector<std::string> lines;
    std::string key;
    for (const Row* row : project.currentKeyRows)
        key += std::to_string(row->no) + " ";
    lines.push_back("project " + text(project.projEndDate) + " " + text(project.projPredictEndDate) + " "
                    + exact(project.projPredictEndTime) + " key " + key);
    forEachDepthFirst(project.rows, [&](const Row& row) {
        lines.push_back(std::to_string(row.no) + " [" + row.prevTasks.str() + "] days " + exact(row.days)
                        + " plan " + text(row.planningRealStartDate) + " " + exact(row.planningRealStartTime)
                        + " " + text(row.planningRealEndDate) + " " + exact(row.planningRealEndTime)
                        + " cal " + exact(row.calendarDays) + " predict " + text(row.predictStartDate)
                        + " " + exact(row.predictStartTime) + " " + text(row.predictEndDate) + " "
                        + exact(row.predictEndTime) + " " + exact(row.predictDays) + " "
                        + exact(row.predictCalendarDays) + " delay " + exact(row.actualDelayDays)
                        + (row.isOnKeyRoute ? " key" : "") + " times " + text(row.planningStartTime)
                        + " " + text(row.actualStartTime) + " " + text(row.actualEndTime));
    });
    return lines;
}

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
    recalculateOnce(project);
    for (int pass = 2; pass <= maxRecalculationPasses; ++pass) {
        const auto before = outcome(project);
        recalculateOnce(project);
        if (outcome(project) == before)
            break;
    }
    diag("calc finished");
}

} // namespace tarnel::reference
