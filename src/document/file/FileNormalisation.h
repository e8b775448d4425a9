// Turning a freshly read project file into a project: task dates, task and file identities, the
// project dates and their fallbacks. Opening a file takes all of it; merging takes the task dates.
#pragma once

#include "document/Clock.h"
#include "document/file/StorageObject.h"
#include "engine/Project.h"

#include <string>

namespace tarnel {

// A legacy `startDate` without `planningStartDate` becomes that start's local day; a
// `planningStartDate` that reads as a day is rewritten in its zero-padded form.
void normaliseTaskDates(RowList& rows);

// Gives every task without an identity a new one.
void fillMissingTaskIdentities(RowList& rows);

// The three project dates of the file; a date that does not read falls back to today, and the
// planned end to 30 days after the project start.
void applyProjectDates(const StorageObject& storage, const Clock& clock, Project& project);

// The file's identity, or a new one when it has none.
std::string fileIdentityOf(const StorageObject& storage);

// A read file ready to be used as the open project.
struct OpenedProject {
    Project project;
    std::string fileUuid;
};

// All of the above, with the tasks' parents linked and the day maps taken over.
OpenedProject adoptStorageObject(StorageObject&& storage, const Clock& clock);

} // namespace tarnel
