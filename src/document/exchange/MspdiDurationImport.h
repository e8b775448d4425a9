// A task's duration in a Microsoft Project XML file as working days.
#pragma once

#include "document/exchange/MspdiImportReport.h"
#include "document/exchange/MspdiTaskRecord.h"
#include "engine/Project.h"

namespace tarnel {

// Sets the task's `days`: its duration over the seconds of the file's working day, exactly; an
// elapsed duration as the working days of the calendar days it spans in `project`'s calendar; a
// milestone or an unreadable duration as the shortest duration the table shows, with a line.
void importDuration(MspdiTaskRecord& task, double secondsPerDay, const Project& project, MspdiImportReport& report);

} // namespace tarnel
