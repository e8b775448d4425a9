// The recalculation pipeline, run until it settles.
#include "engine/Recalculate.h"

#include "engine/Diagnostics.h"
#include "engine/Forecast.h"
#include "engine/KeyRoute.h"
#include "engine/PlannedSchedule.h"
#include "engine/PredecessorLists.h"
#include "engine/TaskIndex.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnel {

namespace {

// Steps of a pass after which the progress is told.
constexpr int stepsPerPass = 5;

// How far a recalculation has come. The passes a plan needs are not known in advance: each pass
// takes half of what remains, so the figure only grows and the first pass, which does most of
// the work on a plan just read, fills half the bar.
class PassProgress {
public:
    explicit PassProgress(const RecalculationProgress& progress)
        : m_progress(progress)
    {
    }

    // False when told to stop.
    bool stepDone()
    {
        if (!m_progress)
            return true;
        ++m_step;
        return m_progress(m_passStart + m_passShare * m_step / stepsPerPass);
    }
    void nextPass()
    {
        m_passStart += m_passShare;
        m_passShare /= 2;
        m_step = 0;
    }

private:
    const RecalculationProgress& m_progress;
    double m_passStart = 0;
    double m_passShare = 0.5;
    int m_step = 0;
};

enum class Pass { Settled, ChangedWhatTheNextReads, Stopped };

// One pass of the pipeline. Tells whether it corrected a list or changed a parent's days in a way
// the next pass would schedule differently with. A start time it fills in is the 0 it used.
//
// `kept` is the index of the pass before when that pass corrected no list: the tree and its lists
// are then as that pass indexed and checked them, so this pass neither walks the tree again nor
// checks the lists again, which would find them as they are. A pass that follows only stretched
// parents' days costs the two schedules and the key route. `kept` is left empty when this pass
// corrects a list.
Pass recalculateOnce(Project& project, ReplacedLists& replaced, PassProgress& progress,
                     std::optional<TaskIndex>& kept)
{
    const std::size_t replacedBefore = replaced.size();
    project.projEndDate.reset();
    project.projPredictEndDate.reset();
    project.projPredictEndTime = 0;
    project.currentKeyRows.clear();
    const bool listsChecked = kept.has_value();
    if (!listsChecked) {
        // The one walk over the whole tree: every later step reads the tree through the index,
        // and each schedule clears the results of the tasks it does not place. The last
        // recalculation's task count is a good guess of this one's.
        kept.emplace(project.rows, project.noToRowMap.size());
        // Every step relies on the numbers running 1, 2, 3, ... in table order, as they do after
        // any renumbering; only a file written elsewhere can hold other numbers.
        if (!kept->hasDepthFirstNumbers()) {
            renumberingPass(project, numberMapOf(project.rows), &replaced);
            kept.emplace(project.rows);
        }
        project.noToRowMap = kept->numberMap();
    }
    const TaskIndex& index = *kept;
    if (!progress.stepDone())
        return Pass::Stopped;

    const std::vector<Row*> stretched = plannedSchedule(project, index);
    if (!progress.stepDone())
        return Pass::Stopped;
    forecast(project, index);
    if (!progress.stepDone())
        return Pass::Stopped;

    // The lists are checked after the schedules have used them: the corrected lists take effect in
    // the next pass. The check leaves every list in canonical form.
    project.tracedRowNoToPrevMap.clear();
    if (!listsChecked)
        checkPrevTasks(index, &replaced);
    if (!progress.stepDone())
        return Pass::Stopped;

    // Follows the corrected lists and the forecast ends.
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    keyRoute(project.currentKeyRows, project.noToRowMap, StartRules{project, calendar});
    if (!progress.stepDone())
        return Pass::Stopped;
    if (replaced.size() != replacedBefore) {
        kept.reset();
        return Pass::ChangedWhatTheNextReads;
    }
    // Only parents' days changed. Where each stretched parent, placed again with its new days,
    // comes out as it is, so would every task in the next pass: it would confirm this one, and is
    // not run.
    return stretched.empty() || stretchedParentsStand(project, index, stretched)
               ? Pass::Settled
               : Pass::ChangedWhatTheNextReads;
}

} // namespace

int recalculate(Project& project, ReplacedLists* replaced, const RecalculationProgress& progress)
{
    ReplacedLists ownRecord;
    ReplacedLists& record = replaced ? *replaced : ownRecord;
    PassProgress told(progress);
    std::optional<TaskIndex> index;
    // A pass that changed nothing the next one reads leaves it nothing different to do: its
    // results are the settled ones, and no confirming pass is needed.
    int passes = 1;
    for (;; ++passes) {
        const Pass pass = recalculateOnce(project, record, told, index);
        if (pass == Pass::Stopped)
            return 0;
        if (pass == Pass::Settled)
            break;
        if (passes == maxRecalculationPasses) {
            diag("recalculation not settled after " + std::to_string(passes) + " passes");
            break;
        }
        told.nextPass();
        ownRecord.clear();
    }
    diag("calc finished");
    return passes;
}

} // namespace tarnel
