// The links of a Microsoft Project XML file's tasks as predecessor lists.
#pragma once

#include "document/exchange/MspdiImportReport.h"
#include "document/exchange/MspdiTaskRecord.h"
#include "engine/Project.h"

namespace tarnel {

// Sets every kept task's `prevTasks` to the tasks it follows, with a line for each link taken in
// another form (another type, a lag, over `secondsPerDay` seconds a day) or left out (to a task
// outside the file).
void importLinks(const MspdiTaskRecords& records, double secondsPerDay, MspdiImportReport& report);

// Recalculates the plan, which drops the links that would close a loop or make a task wait for
// its ancestor, and tells each of them.
void reportDroppedLinks(Project& project, MspdiImportReport& report);

} // namespace tarnel
