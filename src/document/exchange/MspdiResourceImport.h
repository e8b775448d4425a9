// The resources of a Microsoft Project XML file as the names in each task's resource text.
#pragma once

#include "document/exchange/MspdiTaskRecord.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarnel {

// Task UID and resource UID of each assignment, in file order; the resources' names by UID.
using MspdiAssignments = std::vector<std::pair<std::string, std::string>>;
using MspdiResourceNames = std::map<std::string, std::string, std::less<>>;

// Sets the `resource` of every kept task that has assignments: the names of its resources, each
// once, in the order of the assignments. Assignments to a task or a resource the file does not
// hold, or to a resource without a name, are passed over.
void importAssignments(const MspdiAssignments& assignments, const MspdiResourceNames& names,
                       const MspdiTaskRecords& records);

} // namespace tarnel
