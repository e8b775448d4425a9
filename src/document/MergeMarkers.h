// What the last merge changed: for each task identity the value before the merge and, where the
// merged file differed, the merged value. The task table reads these to show old beside new.
#pragma once

#include "engine/Row.h"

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

struct MergeMarkers {
    // Keyed by task `uuid`. Rows are non-owning; the tree owns them.
    std::map<std::string, Row*> uuidToRowMap;
    std::map<std::string, std::string> uuidToTaskNameMap;
    std::map<std::string, double> uuidToDaysMap;
    std::map<std::string, std::string> uuidToResourceMap;
    std::map<std::string, std::string> uuidToPrevTasksMap;
    std::map<std::string, std::string> uuidToPlanningStartDateMap;
    std::map<std::string, double> uuidToPlanningStartTimeMap;
    std::map<std::string, std::string> uuidToActualStartDateMap;
    std::map<std::string, double> uuidToActualStartTimeMap;
    std::map<std::string, std::string> uuidToActualEndDateMap;
    std::map<std::string, double> uuidToActualEndTimeMap;

    std::map<std::string, Row*> uuidToNewRowMap;
    std::map<std::string, std::string> uuidToNewTaskNameMap;
    std::map<std::string, double> uuidToNewDaysMap;
    std::map<std::string, std::string> uuidToNewResourceMap;
    std::map<std::string, std::string> uuidToNewPrevTasksMap;
    std::map<std::string, std::string> uuidToNewPlanningStartDateMap;
    std::map<std::string, double> uuidToNewPlanningStartTimeMap;
    std::map<std::string, std::string> uuidToNewActualStartDateMap;
    std::map<std::string, double> uuidToNewActualStartTimeMap;
    std::map<std::string, std::string> uuidToNewActualEndDateMap;
    std::map<std::string, double> uuidToNewActualEndTimeMap;

    // Empties all 22 maps together.
    void clear() { *this = MergeMarkers{}; }
    // Takes out the entries that point at the tasks of `gone`.
    MarkedRows take(const std::unordered_set<const Row*>& gone);
    // Puts back entries taken out.
    void restore(MarkedRows marked);
};

} // namespace tarnel
