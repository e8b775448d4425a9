// Plain sweeps and the plain recalculation.
#include "reference/ReferenceSchedule.h"

#include "engine/Calendar.h"
#include "engine/Diagnostics.h"
#include "engine/Forecast.h"
#include "engine/KeyRoute.h"
#include "engine/PlannedSchedule.h"
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"
#include "engine/Recalculate.h"
#include "reference/ReferencePredecessorLists.h"

#include <cmath>
#include <cstdio>

namespace tarnel::reference {

namespace {

// Builds the schedule by repeated sweeps over the rows. placeAll places what waits for nothing,
// then sweeps the waiting rows until a sweep settles none of them, calling a callback that
// computes one row and writes its fields; plannedSchedule supplies that callback for the planned
// dates. recalculateOnce runs the plan, the forecast, the predecessor rewrite and checks and the
// key route in that order, and recalculate repeats it while outcome still differs. The closures
// are remembered in project.tracedRowNoToPrevMap, which has to be cleared whenever the numbers or
// predecessor texts may have changed.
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
    // Rows whose place call gives nothing are neither placed nor put in here, so they are not
    // tried again, and whatever waits for them stays unplaced too.
    std::vector<Row*> pending;
    forEachDepthFirst(project.rows, [&](Row& row) {
        if (!row.prevTasks.empty() || !row.children.empty())
            pending.push_back(&row);
        else if (const auto at = place(row, placed))
            placed.add(row, at->start, at->end);
    });
    return pending;
}

// Both helpers read the date without a check, so they may be used only on a row whose planned
// fields are already written.
Moment plannedStartOf(const Row& row) { return {*row.planningRealStartDate, row.planningRealStartTime}; }
Moment plannedEndOf(const Row& row) { return {*row.planningRealEndDate, row.planningRealEndTime}; }

// Widens a parent, whose own planned fields must already be set, until it covers its subtasks. It
// needs at least one child and every child placed, which isReady makes sure of. Only the end and
// the two day counts change; the planned start stays.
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
    // A fixed start on the parent cuts off whatever the subtasks have before it. On the same day
    // the fixed time replaces theirs, whether earlier or later.
    if (row.planningStartDate) {
        const Day fixed = *dateOf(*row.planningStartDate);
        if (earliest.day < fixed)
            earliest = {fixed, row.planningStartTime.value_or(0)};
        else if (earliest.day == fixed)
            earliest.fraction = row.planningStartTime.value_or(0);
    }
    // Whole days plus the difference of the fractions: day 3 at 0.5 to day 5 at 0.25 gives 2 -
    // 0.25 = 1.75.
    double span = double((latest.day - earliest.day).count()) + (latest.fraction - earliest.fraction);
    // Negative when the fixed start lies after the last subtask's end.
    if (span < 0)
        span = 0;
    // Both must hold for the parent to keep its own figures: it is long enough, and it ends no
    // earlier than its last subtask.
    if (span <= row.calendarDays && latest.seconds() <= plannedEndOf(row).seconds())
        return;
    row.calendarDays = span;
    // Starts from the calendar span and takes the days off out again. From day 1 at 0.5 to day 4
    // at 0.5 with days 2 and 3 off, the span is 3 and the working days come to 1.
    row.days = span;
    Day d = earliest.day;
    if (calendar.isDayOff(d))
        row.days -= 1 - earliest.fraction;
    // The first day has been dealt with above, so a span within one day must not lose it twice.
    if (latest.day != earliest.day && calendar.isDayOff(latest.day))
        row.days -= latest.fraction;
    for (d = nextDay(d); d < latest.day; d = nextDay(d))
        if (calendar.isDayOff(d))
            row.days -= 1;
    row.planningRealEndDate = latest.day;
    row.planningRealEndTime = latest.fraction;
}

// Working days laid one day at a time, forwards for a positive count and backwards for a negative
// one, with the fraction rules of the calendar: a span ends at the end of its last day, and one laid
// backwards begins at the start of its first.
std::optional<Moment> walked(const WorkCalendar& calendar, Moment from, double days)
{
    // Without this, no lag at all would still shift the moment, since the rounding below turns the
    // start of a day into an end, or the reverse.
    if (days == 0)
        return from;
    const bool forwards = days > 0;
    // A time no day has (a file written elsewhere) is laid by the calendar itself: a walk would
    // have no end.
    if (!(from.fraction >= 0 && from.fraction <= 1)) {
        // The negated test above also catches a fraction that is not a number. A failure forwards
        // gives no moment, while one backwards stops at the first day.
        if (forwards) {
            const auto span = addWorkingDays(calendar, from.day, from.fraction, days);
            return span ? std::optional<Moment>(Moment{span->endDay, span->endFraction}) : std::nullopt;
        }
        const auto back = subtractWorkingDays(calendar, from.day, from.fraction, -days);
        return back ? Moment{back->startDay, back->startFraction} : Moment{firstDay(), 0};
    }
    days = std::abs(days);
    Day d = from.day;
    // Time already used up in the first day, counted in the walk's direction.
    double used = forwards ? from.fraction : 1 - from.fraction;
    // A day off has no working time to use up, so the count begins afresh at the neighbouring day;
    // if that is off too, the loop below passes over it.
    if (calendar.isDayOff(d)) {
        d = forwards ? nextDay(d) : previousDay(d);
        used = 0;
    }
    // Measured in days from the edge of the first day. From 0.25 forwards by 1.5 days x is 1.75,
    // so two working days are touched and the walk ends at 0.75 of the second. The small tolerance
    // keeps a sum a hair above 2 from touching a third day.
    const double x = used + days;
    const auto touched = std::int64_t(std::ceil(x - 0.001) + 0.001);
    for (std::int64_t counted = 0;;) {
        // Tested before the calendar is asked, and it ends the walk when too few working days are
        // left in the range.
        if (!isInRange(d))
            return forwards ? std::nullopt : std::optional<Moment>(Moment{firstDay(), 0});
        if (!calendar.isDayOff(d) && ++counted == touched)
            break;
        d = forwards ? nextDay(d) : previousDay(d);
    }
    // Close to zero means that the last day is filled completely: its end when walking forwards,
    // its start when walking backwards.
    const double f = x - std::floor(x + 0.001);
    if (forwards)
        return Moment{d, f < 0.001 ? 1.0 : f};
    return Moment{d, f < 0.001 ? 0.0 : 1 - f};
}

// The start the rules ask for, read plainly: each link gives a start from its predecessor, the
// latest of them and the fixed start wins.
std::optional<Moment> linkedStartOf(const Project& project, const WorkCalendar& calendar, Row& row,
                                    const PlacedTasks& placed)
{
    std::optional<Moment> start;
    if (const auto fixed = nearestStart(&row, fixedStartFields)) {
        const auto day = dateOf(*fixed->holder->planningStartDate);
        // A fixed date that cannot be read leaves the task unplaced rather than falling back to
        // its predecessors.
        if (!day)
            return std::nullopt;
        // Written back to the row that holds the fixed date, so it lasts beyond this call and
        // shows in outcome.
        if (!fixed->holder->planningStartTime)
            fixed->holder->planningStartTime = 0.0;
        start = Moment{*day, *fixed->holder->planningStartTime};
    }
    for (const auto p : readPrevNumbers(row.prevTasks)) {
        // The number 0 is passed over by predecessorClosure, so isReady has not vouched for it.
        if (!placed.has(p))
            continue;
        const PrevLink link = linkTo(row.prevLinks, p);
        std::optional<Moment> asked;
        switch (link.type) {
        case LinkType::FinishToStart:
            asked = walked(calendar, placed.endOf(p), link.lag);
            break;
        case LinkType::StartToStart:
            asked = walked(calendar, placed.startOf(p), link.lag);
            break;
        case LinkType::FinishToFinish:
            // The lag gives this task's end, and walking back its own days gives the start. With
            // no days off, a predecessor ending with day 10, a lag of 2 and 3 days of work end
            // with day 12 and start with day 10.
            asked = walked(calendar, placed.endOf(p), link.lag);
            if (asked)
                asked = walked(calendar, *asked, -row.days);
            break;
        case LinkType::StartToFinish:
            asked = walked(calendar, placed.startOf(p), link.lag);
            if (asked)
                asked = walked(calendar, *asked, -row.days);
            break;
        }
        // One link that cannot be laid leaves the whole task unplaced; it is not skipped in favour
        // of the others.
        if (!asked)
            return std::nullopt;
        // A negative lag or the walk back over the task's own days could otherwise lead to before
        // the project starts.
        if (!link.isPlain() && project.projStartDate && asked->seconds() < momentOf(*project.projStartDate, 0))
            asked = Moment{*project.projStartDate, 0};
        if (!start || asked->seconds() > start->seconds())
            start = asked;
    }
    if (!start) {
        if (!project.projStartDate)
            return std::nullopt;
        start = Moment{*project.projStartDate, 0};
    }
    // The end of a day and the start of the next are the same point in working time. With no lag,
    // a predecessor that ends at 1.0 lets this task start at 0 of the following day.
    if (start->fraction > 0.999)
        start = Moment{nextDay(start->day), 0};
    return start;
}

// Hexadecimal floating point loses no bits, so outcome tells apart values such as 0.1 + 0.2 and
// 0.3, which a few decimals would show alike.
std::string exact(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// The dash keeps a missing value distinct from a zero.
std::string text(OptionalDay value) { return value ? dayString(*value) : "-"; }
std::string text(OptionalNumber value) { return value ? exact(*value) : "-"; }

void recalculateOnce(Project& project)
{
    // Results of the pass before must go first: the project end only ever grows in
    // plannedSchedule, so an old later date would stay.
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
    // The closures gathered while placing describe the lists before the rewrite, and the checks
    // must not read them.
    project.tracedRowNoToPrevMap.clear();
    reference::rewritePrevTasks(project.rows, numberMap, taskNumberMap);
    checkPrevTasks(project, project.rows);
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    keyRoute(project.currentKeyRows, numberMap, StartRules{project, calendar});
}

} // namespace

void plannedSchedule(Project& project)
{
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    const TaskIndex index(project.rows);
    const StartRules rules{project, calendar};
    // The qualifier is needed because argument-dependent lookup also searches the namespace of the
    // argument types for functions of this name.
    const PlacedTasks placed = reference::placeAll(project, index, [&](Row& row, const PlacedTasks& placed) -> std::optional<Placed> {
        const auto start = row.prevLinks.empty()
                               ? startAfterPredecessors(rules, readPrevNumbers(row.prevTasks), {}, row.days,
                                                        nearestStart(&row, fixedStartFields), placed)
                               : linkedStartOf(project, calendar, row, placed);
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
        // Only after the row's own fields are set, because stretch compares against them, and
        // before the project end and the returned end are read, so that successors wait for the
        // stretched end.
        if (!row.children.empty())
            stretch(calendar, row);
        if (!project.projEndDate || *project.projEndDate < *row.planningRealEndDate)
            project.projEndDate = *row.planningRealEndDate;
        return Placed{*start, plannedEndOf(row)};
    });
    // Rows in a cycle, behind one, or without a possible start end up here and must not keep
    // half-filled or old dates.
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
        lines.push_back(std::to_string(row.no) + " [" + row.prevTasks.str() + "|" + row.prevLinks.str() + "] days " + exact(row.days)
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
    // Gives direct and indirect predecessors, remembered by number. It reads project.noToRowMap,
    // which placeAll rebuilds before the first call.
    auto& memo = project.tracedRowNoToPrevMap;
    if (const auto found = memo.find(n); found != memo.end())
        return found->second;
    if (n > std::int64_t(project.noToRowMap.size()))
        return {};
    // The empty entry stops the recursion in a cycle. If 1 and 2 name each other, asking for 1
    // gives {1, 2} and leaves {1} for 2, so neither is ever ready.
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
    PlacedTasks placed(countRows(project.rows), true);
    std::vector<Row*> pending = placeUnconstrained(place, project, placed);
    // Closures look tasks up by number, so the map has to be fresh and the old traces gone before
    // the first isReady.
    rebuildNoToRowMap(project);
    project.tracedRowNoToPrevMap.clear();
    while (!pending.empty()) {
        std::vector<Row*> next;
        // A row placed here counts at once for the rows after it. A chain in list order is done in
        // one sweep; in reverse order it takes a sweep for each task.
        for (Row* row : pending) {
            const bool ready = isReady(project, *row, placed);
            if (diagnosticsEnabled())
                diag(std::to_string(row->no) + (ready ? ":::true" : ":::false"));
            if (!ready)
                next.push_back(row);
            else if (const auto at = place(*row, placed))
                placed.add(*row, at->start, at->end);
        }
        // Nothing was ready, so another sweep would find the same. A ready row that could not be
        // placed does leave the list, so the list shrinks with each further sweep and the loop
        // ends.
        if (next.size() == pending.size())
            break;
        pending = std::move(next);
    }
    return placed;
}

void recalculate(Project& project)
{
    recalculateOnce(project);
    // The pass above is the first, so the limit counts all passes; when it is reached, the last
    // result stands.
    for (int pass = 2; pass <= maxRecalculationPasses; ++pass) {
        const auto before = outcome(project);
        recalculateOnce(project);
        if (outcome(project) == before)
            break;
    }
    diag("calc finished");
}

} // namespace tarnel::reference
