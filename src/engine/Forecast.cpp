// Forecast starts and ends from actual progress, delays, and the latest forecast end.
#include "engine/Forecast.h"

#include "engine/Calendar.h"
#include "engine/ScheduleSweep.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnel {

namespace {

std::optional<Moment> forecastStart(const StartRules& rules, const TaskIndex& index, Row& row,
                                    const PlacedTasks& placed)
{
    // A task that has started starts there, whatever its predecessors do.
    if (row.actualStartDate)
        return startAt({&row, actualStartFields});
    auto candidate = nearestStart(row.parent, actualStartFields);
    if (!candidate)
        candidate = nearestStart(&row, fixedStartFields);
    return startAfterPredecessors(rules, index.prevNumbers(row.no), index.prevLinks(row.no), row.days,
                                  candidate, placed);
}

struct ForecastEnd {
    Moment end;
    double days;           // working days
    double calendarDays;
};

// The latest forecast end of each placed task and everything below it, the first in depth-first
// order among equal moments. Kept as tasks are placed (subtasks before their parent), so a
// parent's end needs no walk through its subtree.
class LatestEnds {
public:
    explicit LatestEnds(const TaskIndex& index) : m_index(index), m_within(std::size_t(index.count() + 1)) {}

    // A parent ends with the last of its descendants; a later moment replaces, an equal one does not.
    Moment below(const Row& row) const
    {
        std::optional<Moment> latest;
        m_index.forEachChild(row.no, [&](TaskIndex::Number child) {
            const Moment within = m_within[std::size_t(child)];
            if (!latest || within.seconds() > latest->seconds())
                latest = within;
        });
        return *latest;
    }
    void record(const Row& row, Moment end)
    {
        if (!row.children.empty()) {
            const Moment latest = below(row);
            if (latest.seconds() > end.seconds())
                end = latest;
        }
        m_within[std::size_t(row.no)] = end;
    }

private:
    const TaskIndex& m_index;
    std::vector<Moment> m_within;   // by task number
};

// The % complete each placed task passes to its parent, kept as tasks are placed (subtasks before
// their parent): its own, or for a task with subtasks theirs weighted by their days. Only kept
// when some task has one.
class SubtaskProgress {
public:
    explicit SubtaskProgress(const TaskIndex& index)
        : m_index(index)
        , m_percent(index.hasProgress() ? std::size_t(index.count() + 1) : 0, noPercentComplete)
        , m_days(m_percent.size())
    {
    }

    // Sets the summary of a task with subtasks.
    void record(Row& row)
    {
        if (m_percent.empty())
            return;
        std::uint8_t percent = row.percentComplete;
        if (!row.children.empty()) {
            double weighted = 0;
            double days = 0;
            double plainSum = 0;
            int counted = 0;
            bool any = false;
            m_index.forEachChild(row.no, [&](TaskIndex::Number child) {
                const std::uint8_t given = m_percent[std::size_t(child)];
                const double value = given == noPercentComplete ? 0 : given;
                any = any || given != noPercentComplete;
                const double weight = std::max(0.0, m_days[std::size_t(child)]);
                weighted += weight * value;
                days += weight;
                plainSum += value;
                ++counted;
            });
            // Milestones weigh nothing: subtasks that are all milestones count alike.
            const double average = days > 0 ? weighted / days : plainSum / counted;
            percent = any && std::isfinite(average) ? std::uint8_t(std::lround(average)) : noPercentComplete;
            row.summaryPercentComplete = percent;
        }
        m_percent[std::size_t(row.no)] = percent;
        m_days[std::size_t(row.no)] = row.days;
    }

private:
    const TaskIndex& m_index;
    std::vector<std::uint8_t> m_percent;   // by task number
    std::vector<double> m_days;
};

std::optional<ForecastEnd> forecastEnd(const WorkCalendar& calendar, const LatestEnds& latestEnds,
                                       const Row& row, Moment start)
{
    std::optional<Moment> end;
    if (row.actualEndDate) {
        const auto day = dateOf(*row.actualEndDate);
        if (!day)
            return std::nullopt;
        end = Moment{*day, row.actualEndTime.value_or(1.0)};
    } else if (!row.children.empty()) {
        end = latestEnds.below(row);
    } else {
        const auto span = addWorkingDays(calendar, start.day, start.fraction, row.days);
        if (!span)
            return std::nullopt;
        return ForecastEnd{{span->endDay, span->endFraction}, row.days, span->calendarDays};
    }
    return ForecastEnd{*end,
                       workingTimeBetween(calendar, start.day, start.fraction, end->day,
                                          end->fraction),
                       (end->seconds() - start.seconds()) / 86400};
}

void updateProjectForecastEnd(Project& project, Row& row)
{
    const Day day = *row.predictEndDate;
    const double time = row.predictEndTime;
    if (!project.projPredictEndDate || day > *project.projPredictEndDate
        || (day == *project.projPredictEndDate && time > project.projPredictEndTime)) {
        project.projPredictEndDate = day;
        project.projPredictEndTime = time;
        project.currentKeyRows = {&row};
    } else if (day == *project.projPredictEndDate
               && std::abs(time - project.projPredictEndTime) < 0.001) {
        project.currentKeyRows.push_back(&row);
    }
}

std::optional<Placed> place(Project& project, const WorkCalendar& calendar, LatestEnds& latestEnds,
                            SubtaskProgress& progress, Row& row, Moment start)
{
    auto found = forecastEnd(calendar, latestEnds, row, start);
    if (!found)
        return std::nullopt;
    Moment end = found->end;
    const double delay = row.planningRealEndDate
                             ? (end.seconds() - momentOf(*row.planningRealEndDate, row.planningRealEndTime)) / 86400
                             : 0;
    // Recorded times far outside a day (an end time of 1e308) give moments beyond any double:
    // such a task is not placed, rather than shown with an infinite duration or delay.
    if (!std::isfinite(found->days) || !std::isfinite(found->calendarDays) || !std::isfinite(delay))
        return std::nullopt;
    // An end at the very start of a day is shown as the end of the day before.
    if (end.fraction < 0.001) {
        end = {previousDay(end.day), 1};
        if (!isInRange(end.day))
            return std::nullopt;
    }
    row.predictStartDate = start.day;
    row.predictStartTime = start.fraction;
    row.predictEndDate = end.day;
    row.predictEndTime = end.fraction;
    row.predictDays = found->days;
    row.predictCalendarDays = found->calendarDays;
    row.actualDelayDays = delay;
    row.isOnKeyRoute = false;   // until the key route is walked
    row.summaryPercentComplete = noPercentComplete;
    progress.record(row);
    updateProjectForecastEnd(project, row);
    latestEnds.record(row, end);
    return Placed{start, end};
}

} // namespace

void forecast(Project& project, const TaskIndex& index, PlacementOrder order)
{
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    LatestEnds latestEnds(index);
    SubtaskProgress progress(index);
    const StartRules rules{project, calendar};
    const PlacedTasks placed = order(project, index, [&](Row& row, const PlacedTasks& placed) {
        const auto start = forecastStart(rules, index, row, placed);
        return start ? place(project, calendar, latestEnds, progress, row, *start) : std::nullopt;
    });
    // Placing a task writes every forecast field; only the others still hold an earlier result.
    for (TaskIndex::Number n = 1; n <= index.count(); ++n)
        if (!placed.has(n))
            clearForecastFields(index.row(n));
}

} // namespace tarnel
