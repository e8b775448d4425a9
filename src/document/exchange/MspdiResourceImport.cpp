// Reading MSPDI assignments into resource texts.
#include "document/exchange/MspdiResourceImport.h"

#include "document/text/ResourceText.h"

#include <algorithm>

namespace tarnel {

// Gathers the resource names of each row first, through the UIDs of task and resource, and writes
// each row's text once at the end.
void importAssignments(const MspdiAssignments& assignments, const MspdiResourceNames& names,
                       const MspdiTaskRecords& records)
{
    std::map<Row*, std::vector<std::string>> chosen;
    for (const auto& [taskUid, resourceUid] : assignments) {
        const MspdiTaskRecord* task = records.find(taskUid);
        const auto name = names.find(resourceUid);
        if (!task || name == names.end() || name->second.empty())
            continue;
        auto& taskNames = chosen[task->row];
        // Compares names rather than UIDs, so two resources with the same name appear once.
        if (std::find(taskNames.begin(), taskNames.end(), name->second) == taskNames.end())
            taskNames.push_back(name->second);
    }
    // A row without a usable assignment is not in the map and keeps its text.
    for (auto& [row, taskNames] : chosen)
        row->resource = resourceText(taskNames);
}

} // namespace tarnel
