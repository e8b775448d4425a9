// The links of a Microsoft Project XML file's tasks as predecessor lists.
#pragma once

#include "document/exchange/MspdiImportReport.h"
#include "document/exchange/MspdiTaskRecord.h"
#include "engine/Project.h"

namespace tarnel {

// Sets every kept task's `prevTasks` to the tasks it follows and `prevLinks` to the links' types
// and lags (working time over `secondsPerDay` seconds a day), with a line for each link taken in
// another form (a type the file does not define, an elapsed or percent lag left out) or left out
// (to a task outside the file).
void importLinks(const MspdiTaskRecords& records, double secondsPerDay, MspdiImportReport& report);

// Recalculates the plan, which drops the links that would close a loop or make a task wait for
// its ancestor, and tells each of them.
void reportDroppedLinks(Project& project, MspdiImportReport& report);

} // namespace tarnel
