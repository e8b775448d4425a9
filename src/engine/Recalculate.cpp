// The recalculation pipeline.
#include "engine/Recalculate.h"

#include "engine/Diagnostics.h"
#include "engine/Forecast.h"
#include "engine/KeyRoute.h"
#include "engine/PlannedSchedule.h"
#include "engine/PredecessorLists.h"
#include "engine/TaskIndex.h"

namespace tarnel {

void recalculate(Project& project, ReplacedLists* replaced)
{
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
        renumberingPass(project, numberMapOf(project.rows), replaced);
        index = TaskIndex(project.rows);
    }
    project.noToRowMap = index.numberMap();

    plannedSchedule(project, index);
    forecast(project, index);

    // The lists are checked after the schedules have used them: the corrected lists take effect in
    // the next recalculation. The check leaves every list in canonical form.
    project.tracedRowNoToPrevMap.clear();
    checkPrevTasks(index, replaced);

    // Follows the corrected lists and the forecast ends.
    keyRoute(project.currentKeyRows, project.noToRowMap);

    diag("calc finished");
}

} // namespace tarnel
