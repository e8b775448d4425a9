// Walking the key route backwards from the tasks that end the project forecast.
#include "engine/KeyRoute.h"

#include "engine/PredecessorLists.h"

#include <cmath>
#include <optional>
#include <unordered_set>

namespace tarnel {

namespace {

// Forecast to end on that day (two absent days count as the same) within 0.001 of a day.
bool endsAt(const Row& row, OptionalDay day, double time)
{
    return row.predictEndDate == day && std::abs(row.predictEndTime - time) < 0.001;
}

// The predecessors that end last, within 0.001 of a day on the same day. Predecessors without a
// forecast end (left unplaced, then inherited by the check) take no part.
std::vector<Row*> latestPredecessors(const Row& row, const NoToRowMap& numberMap)
{
    std::vector<Row*> predecessors;
    for (auto p : readPrevNumbers(row.prevTasks)) {
        Row* found = numberMap.find(p);
        if (found && found->predictEndDate)
            predecessors.push_back(found);
    }
    std::optional<Day> latestDay;
    double latestTime = 0;
    for (const Row* predecessor : predecessors) {
        const Day day = *predecessor->predictEndDate;
        if (!latestDay || day > *latestDay) {
            latestDay = day;
            latestTime = predecessor->predictEndTime;
        } else if (day == latestDay && predecessor->predictEndTime > latestTime) {
            latestTime = predecessor->predictEndTime;
        }
    }
    std::erase_if(predecessors, [&](const Row* predecessor) {
        return !endsAt(*predecessor, latestDay, latestTime);
    });
    return predecessors;
}

} // namespace

void keyRoute(const std::vector<Row*>& keyRows, const NoToRowMap& numberMap)
{
    std::unordered_set<const Row*> walked;
    std::vector<Row*> toWalk(keyRows.rbegin(), keyRows.rend());
    while (!toWalk.empty()) {
        Row* row = toWalk.back();
        toWalk.pop_back();
        if (!walked.insert(row).second)
            continue;
        row->isOnKeyRoute = true;
        // Subtasks that end with their parent end the project with it.
        for (const auto& child : row->children)
            if (endsAt(*child, row->predictEndDate, row->predictEndTime))
                toWalk.push_back(child.get());
        for (Row* predecessor : latestPredecessors(*row, numberMap))
            toWalk.push_back(predecessor);
    }
}

} // namespace tarnel
