// The project as the engine sees it: the task tree, the calendar maps, the project dates, the
// results of the last recalculation and the working maps.
#pragma once

#include "engine/Calendar.h"
#include "engine/DayString.h"
#include "engine/Row.h"
#include "engine/TaskTree.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarnel {

// Task number to the set of numbers a trace or predecessor closure found for it.
using TracedMap = std::map<std::int64_t, std::set<std::int64_t>>;

struct Project {
    RowList rows;                         // the top-level tasks
    DayMap holidayMap;                    // extra days off
    DayMap dayOnMap;                      // extra working days

    // The three project dates; each may be empty, like the date fields that show them.
    std::optional<Day> projStartDate;
    std::optional<Day> myStartDate;
    std::optional<Day> projPlanningEndDate;

    // Results of the last recalculation.
    std::optional<Day> projEndDate;
    std::optional<Day> projPredictEndDate;
    double projPredictEndTime = 0;
    std::vector<Row*> currentKeyRows;     // non-owning

    // Working maps. noToRowMap is stale after any change of tree shape until it is rebuilt.
    NoToRowMap noToRowMap;
    TracedMap tracedRowNoToPrevMap;
};

// Empties noToRowMap and fills it from the tree; returns the highest task number (0 when empty).
std::int64_t rebuildNoToRowMap(Project& project);

} // namespace tarnel
