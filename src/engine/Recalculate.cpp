// The recalculation pipeline, run until it settles.
#include "engine/Recalculate.h"

#include "engine/Diagnostics.h"
#include "engine/Forecast.h"
#include "engine/KeyRoute.h"
#include "engine/PlannedSchedule.h"
#include "engine/PredecessorLists.h"
#include "engine/TaskIndex.h"

#include <string>

namespace tarnel {

namespace {

// One pass of the pipeline. Returns whether it corrected a list or changed a parent's days: the
// next pass would schedule with them. A start time it fills in is the 0 it used.
bool recalculateOnce(Project& project, ReplacedLists& replaced)
{
    const std::size_t replacedBefore = replaced.size();
    project.projEndDate.reset();
    project.projPredictEndDate.reset();
    project.projPredictEndTime = 0;
    project.currentKeyRows.clear();
    // The one walk over the whole tree: every later step reads the tree through the index, and
    // each schedule clears the results of the tasks it does not place. The last recalculation's
    // task count is a good guess of this one's.
    TaskIndex index(project.rows, project.noToRowMap.size());
    // Every step relies on the numbers running 1, 2, 3, ... in table order, as they do after any
    // renumbering; only a file written elsewhere can hold other numbers.
    if (!index.hasDepthFirstNumbers()) {
        renumberingPass(project, numberMapOf(project.rows), &replaced);
        index = TaskIndex(project.rows);
    }
    project.noToRowMap = index.numberMap();

    const bool stretchedDays = plannedSchedule(project, index);
    forecast(project, index);

    // The lists are checked after the schedules have used them: the corrected lists take effect in
    // the next pass. The check leaves every list in canonical form.
    project.tracedRowNoToPrevMap.clear();
    checkPrevTasks(index, &replaced);

    // Follows the corrected lists and the forecast ends.
    keyRoute(project.currentKeyRows, project.noToRowMap);
    return stretchedDays || replaced.size() != replacedBefore;
}

} // namespace

int recalculate(Project& project, ReplacedLists* replaced)
{
    ReplacedLists ownRecord;
    ReplacedLists& record = replaced ? *replaced : ownRecord;
    // A pass that changed nothing the next one reads leaves it nothing different to do: its
    // results are the settled ones, and no confirming pass is needed.
    int passes = 1;
    while (recalculateOnce(project, record)) {
        if (passes == maxRecalculationPasses) {
            diag("recalculation not settled after " + std::to_string(passes) + " passes");
            break;
        }
        ++passes;
        ownRecord.clear();
    }
    diag("calc finished");
    return passes;
}

} // namespace tarnel
