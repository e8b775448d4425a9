// The normalisation every read project file goes through before its tasks are used.
#include "document/file/FileNormalisation.h"

#include "document/file/Uuid.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <utility>

namespace tarnel {

void normaliseTaskDates(RowList& rows)
{
    forEachDepthFirst(rows, [](Row& row) {
        // A planningStartDate that is present wins over the legacy start, even when its text does
        // not read as a day.
        if (row.startDate && !row.planningStartDate) {
            if (const auto day = localDayOf(*row.startDate))
                row.planningStartDate = dayString(*day);
        }
        // Text that dateOf cannot read stays as it was, so later code may still meet a
        // planningStartDate that is no day.
        if (row.planningStartDate) {
            if (const auto day = dateOf(*row.planningStartDate))
                row.planningStartDate = dayString(*day);
        }
    });
}

void fillMissingTaskIdentities(RowList& rows)
{
    forEachDepthFirst(rows, [](Row& row) {
        // An empty identity counts as missing. Two tasks with the same identity are not told apart
        // here.
        if (!row.uuid || row.uuid->empty())
            row.uuid = generateUuid();
    });
}

void applyProjectDates(const StorageObject& storage, const Clock& clock, Project& project)
{
    const Day today = clock.now().day;
    project.myStartDate = dateOf(storage.myStartDate).value_or(today);
    project.projStartDate = dateOf(storage.projStartDate).value_or(today);
    // Stays empty when the file has no planned end and also when its text does not read; both take
    // the fallback, which needs projStartDate set above. A project start of 2024-03-01 then gives
    // 2024-03-31.
    std::optional<Day> planningEnd;
    if (storage.projPlanningEndDate)
        planningEnd = dateOf(*storage.projPlanningEndDate);
    // Whole calendar days, so that a change of daylight saving time cannot make it 29; no day
    // string names a year beyond 9999.
    project.projPlanningEndDate =
        planningEnd.value_or(std::min(*project.projStartDate + std::chrono::days{30}, lastDay()));
}

// Without a stored identity each call makes a different one, so call it once per opened file and
// keep the result.
std::string fileIdentityOf(const StorageObject& storage)
{
    return storage.fileUuid && !storage.fileUuid->empty() ? *storage.fileUuid : generateUuid();
}

// Uses up `storage`: its rows and day maps are moved out, so the steps that read or change it in
// place come before those moves.
OpenedProject adoptStorageObject(StorageObject&& storage, const Clock& clock)
{
    OpenedProject opened;
    opened.fileUuid = fileIdentityOf(storage);
    applyProjectDates(storage, clock, opened.project);
    normaliseTaskDates(storage.rows);
    opened.project.rows = std::move(storage.rows);
    linkParents(opened.project.rows, nullptr);
    fillMissingTaskIdentities(opened.project.rows);
    opened.project.holidayMap = std::move(storage.holidayMap);
    opened.project.dayOnMap = std::move(storage.dayOnMap);
    return opened;
}

} // namespace tarnel
