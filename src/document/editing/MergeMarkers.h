// What the last merge changed: for each task identity the value before the merge and, where the
// merged file differed, the merged value. The task table reads these to show old beside new.
#pragma once

#include "engine/Row.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarnel {

// The markers' entries that point at some tasks, kept aside while those tasks are out of the tree.
struct MarkedRows {
    std::vector<std::pair<std::string, Row*>> rows;
    std::vector<std::pair<std::string, Row*>> newRows;
    int clearings = 0;   // the document's markerClearings when they were taken
};

// Keyed by task `uuid`, and found by the task's own text without a copy.
template <typename Value>
using ByUuid = std::map<std::string, Value, std::less<>>;

struct MergeMarkers {
    // Rows are non-owning; the tree owns them.
    ByUuid<Row*> uuidToRowMap;
    ByUuid<std::string> uuidToTaskNameMap;
    ByUuid<double> uuidToDaysMap;
    ByUuid<std::string> uuidToResourceMap;
    ByUuid<std::string> uuidToPrevTasksMap;
    ByUuid<std::string> uuidToPlanningStartDateMap;
    ByUuid<double> uuidToPlanningStartTimeMap;
    ByUuid<std::string> uuidToActualStartDateMap;
    ByUuid<double> uuidToActualStartTimeMap;
    ByUuid<std::string> uuidToActualEndDateMap;
    ByUuid<double> uuidToActualEndTimeMap;

    ByUuid<Row*> uuidToNewRowMap;
    ByUuid<std::string> uuidToNewTaskNameMap;
    ByUuid<double> uuidToNewDaysMap;
    ByUuid<std::string> uuidToNewResourceMap;
    ByUuid<std::string> uuidToNewPrevTasksMap;
    ByUuid<std::string> uuidToNewPlanningStartDateMap;
    ByUuid<double> uuidToNewPlanningStartTimeMap;
    ByUuid<std::string> uuidToNewActualStartDateMap;
    ByUuid<double> uuidToNewActualStartTimeMap;
    ByUuid<std::string> uuidToNewActualEndDateMap;
    ByUuid<double> uuidToNewActualEndTimeMap;

    // Empties all 22 maps together.
    void clear() { *this = MergeMarkers{}; }
    // Takes out the entries that point at the tasks of `gone`.
    MarkedRows take(const std::unordered_set<const Row*>& gone);
    // Puts back entries taken out.
    void restore(MarkedRows marked);
};

} // namespace tarnel
