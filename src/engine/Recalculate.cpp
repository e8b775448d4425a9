// The recalculation pipeline.
#include "engine/Recalculate.h"

#include "engine/Diagnostics.h"
#include "engine/Forecast.h"
#include "engine/KeyRoute.h"
#include "engine/PlannedSchedule.h"
#include "engine/PredecessorLists.h"

namespace tarnel {

void recalculate(Project& project)
{
    // Every step relies on the numbers running 1, 2, 3, ... in table order, as they do after any
    // renumbering; only a file written elsewhere can hold other numbers.
    if (!hasDepthFirstNumbers(project.rows))
        renumberingPass(project, numberMapOf(project.rows));

    project.projEndDate.reset();
    project.projPredictEndDate.reset();
    project.projPredictEndTime = 0;
    project.currentKeyRows.clear();
    clearComputedFields(project.rows);

    plannedSchedule(project);
    forecast(project);

    // The lists are normalised and checked after the schedules have used them: the corrected
    // lists take effect in the next recalculation.
    // Rewriting through this pass's task-number map would give every task its own number again.
    // The shape has not changed since the forecast rebuilt noToRowMap: this pass's map is a copy.
    const NoToRowMap numberMap = project.noToRowMap;
    project.tracedRowNoToPrevMap.clear();
    normalisePrevTasks(project.rows, numberMap);
    checkPrevTasks(project);

    // Follows the corrected lists and the forecast ends.
    keyRoute(project.currentKeyRows, numberMap);

    diag("calc finished");
}

} // namespace tarnel
