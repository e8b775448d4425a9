// The open plan with its history, recovery copy, file watch and deferred recalculation.
#include "shell/plan/OpenProject.h"

#include "document/Clock.h"
#include "document/DocumentObserver.h"
#include "document/file/Uuid.h"
#include "shell/plan/ChangeCommand.h"
#include "shell/plan/WorkingMemory.h"

#include <chrono>
#include <utility>

namespace tarnel {

OpenProject::OpenProject(const Clock& clock, const QString& recoveryFolder, DocumentUi& ui,
                         DocumentObserver& observer, DeferredRecalculation::Redraw redraw)
    : m_ui(ui)
    , m_observer(observer)
    , m_recovery(m_document, recoveryFolder)
    , m_recalculation(m_document, [this](ChangeStep written) { keepWritten(std::move(written)); },
                      std::move(redraw))
{
    const Day today = clock.now().day;
    m_document.project.projStartDate = today;
    m_document.project.myStartDate = today;
    m_document.project.projPlanningEndDate = today + std::chrono::days{30};
    m_document.fileUuid = generateUuid();
    // Qt tells of a step before it tells of the clean state changing: both are taken up alike.
    connect(&m_history, &QUndoStack::indexChanged, this, &OpenProject::followHistory);
    connect(&m_history, &QUndoStack::cleanChanged, this, &OpenProject::followHistory);
}

OpenProject::~OpenProject()
{
    m_history.disconnect(this);
}

void OpenProject::followHistory()
{
    // Undoing or redoing back to the state last saved leaves nothing to save, and its recovery
    // copy goes; away from it, the project has changes to save again, and a copy is kept.
    if (m_history.isClean()) {
        markSaved(m_document, m_ui);
        m_recovery.discard();
    } else {
        markUnsaved(m_document, m_ui);
        m_recovery.changed();
    }
}

void OpenProject::keepStep(ChangeStep step, std::function<void(Row*)> show)
{
    // The push leaves the saved state: followHistory marks the plan and keeps its recovery copy.
    m_history.push(new ChangeCommand(m_document, m_observer, std::move(step), std::move(show)));
    m_stepAwaitsRecalculation = true;
}

void OpenProject::settleLastStep()
{
    if (m_stepAwaitsRecalculation)
        m_recalculation.recalculateEarly();
}

void OpenProject::keepWritten(ChangeStep written)
{
    m_stepAwaitsRecalculation = false;
    // Only the last step can take them: pushed below steps taken back, they would drop those.
    const int done = m_history.index();
    if (written.edits.empty() || done == 0 || done != m_history.count() || m_history.isClean())
        return;
    m_history.push(new ChangeCommand(m_document, m_observer, std::move(written), [](Row*) {},
                                     ChangeCommand::Kind::RecalculationWrites));
}

void OpenProject::startHistory(ReplacedPlan plan)
{
    m_history.clear();
    // A state never saved is no saved one: undoing back to it leaves changes to save.
    if (plan == ReplacedPlan::WithChangesToSave)
        m_history.resetClean();
    m_stepAwaitsRecalculation = false;
    // The plan replaced and its history are freed by now.
    releaseFreedMemory();
    // The old plan's copy goes with it; a plan with changes to save gets one of its own.
    m_recovery.discard();
    followHistory();
}

void OpenProject::markStateSaved()
{
    m_history.setClean();
    followHistory();
}

void OpenProject::takeRecoveredCopy()
{
    m_recovery.keepOpenPlan();
    m_recovery.changed();
}

} // namespace tarnel
