// Walking the key route backwards from the tasks that end the project forecast.
#include "engine/KeyRoute.h"

#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"

#include <algorithm>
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

// The predecessors whose links ask for the latest start, within 0.001 of a day on the same day: a
// plain link asks for the predecessor's end. Predecessors without a forecast (left unplaced, then
// inherited by the check) take no part.
std::vector<Row*> decidingPredecessors(const Row& row, const NoToRowMap& numberMap, const StartRules& rules)
{
    const std::vector<PrevLink> typed = readPrevLinks(row.prevLinks);
    std::vector<std::pair<Row*, Moment>> asked;
    for (auto p : readPrevNumbers(row.prevTasks)) {
        Row* found = numberMap.find(p);
        if (!found || !found->predictEndDate)
            continue;
        const Moment end{*found->predictEndDate, found->predictEndTime};
        const auto link = std::find_if(typed.begin(), typed.end(), [p](const PrevLink& l) { return l.no == p; });
        if (link == typed.end()) {
            asked.emplace_back(found, end);
            continue;
        }
        const Moment start{*found->predictStartDate, found->predictStartTime};
        if (const auto linked = linkedStart(rules, *link, start, end, row.days))
            asked.emplace_back(found, *linked);
    }
    std::optional<Moment> latest;
    for (const auto& [predecessor, moment] : asked) {
        if (!latest || moment.day > latest->day)
            latest = moment;
        else if (moment.day == latest->day && moment.fraction > latest->fraction)
            latest->fraction = moment.fraction;
    }
    std::vector<Row*> deciding;
    for (const auto& [predecessor, moment] : asked)
        if (moment.day == latest->day && std::abs(moment.fraction - latest->fraction) < 0.001)
            deciding.push_back(predecessor);
    return deciding;
}

} // namespace

void keyRoute(const std::vector<Row*>& keyRows, const NoToRowMap& numberMap, const StartRules& rules)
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
        for (Row* predecessor : decidingPredecessors(*row, numberMap, rules))
            toWalk.push_back(predecessor);
    }
}

} // namespace tarnel
