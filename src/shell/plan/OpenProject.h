// The one open plan and what keeps it: the document, its undo history, the recalculation deferred
// after its changes, the recovery copy of its unsaved changes and the watch on its file.
#pragma once

#include "document/DocumentObserver.h"
#include "document/ProjectDocument.h"
#include "document/editing/ChangeStep.h"
#include "shell/plan/DeferredRecalculation.h"
#include "shell/plan/RecoveryKeeper.h"
#include "shell/plan/SavedFileWatch.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

namespace tarnel {

class Clock;
class DocumentUi;

// The history's clean state is the one source of the unsaved mark once a plan is open: the title,
// the close question and the recovery copy follow it together.
class OpenProject : public QObject {
    Q_OBJECT

public:
    // An empty plan that starts today. `ui` shows its title; `observer` hears what undo and redo
    // change; `redraw` shows each recalculation.
    OpenProject(const Clock& clock, const QString& recoveryFolder, DocumentUi& ui, DocumentObserver& observer,
                DeferredRecalculation::Redraw redraw);
    // Emptied as it goes, the history must not mark the plan saved nor delete its recovery copy.
    ~OpenProject() override;

    ProjectDocument& document() { return m_document; }
    // Every user action on the plan since it was opened or made, to take back and redo.
    QUndoStack& history() { return m_history; }
    DeferredRecalculation& recalculation() { return m_recalculation; }
    RecoveryKeeper& recovery() { return m_recovery; }
    SavedFileWatch& fileWatch() { return m_fileWatch; }

    // A user action's step, done: `show` is told of the task to select after its undo and redo.
    void keepStep(ChangeStep step, std::function<void(Row*)> show);
    // Before a user action: the step before it takes its recalculation's writes first.
    void settleLastStep();
    // The plan was replaced: a new history, whose first state is saved or has changes to save as
    // `plan` says; only the latter keeps a recovery copy.
    void startHistory(ReplacedPlan plan);
    // The state just written is the one saved.
    void markStateSaved();
    // The plan is a recovered copy: this process keeps its copy from now on.
    void takeRecoveredCopy();

private:
    DocumentUi& m_ui;
    DocumentObserver& m_observer;
    ProjectDocument m_document;
    RecoveryKeeper m_recovery;
    SavedFileWatch m_fileWatch;
    // After the recovery keeper, which its notices reach.
    QUndoStack m_history;
    DeferredRecalculation m_recalculation;
    // A step was kept whose recalculation has not run yet.
    bool m_stepAwaitsRecalculation = false;

    void followHistory();
    // Joins what a recalculation wrote to the step that led to the state it worked on, when that
    // step is the history's last; with none (a plan just opened), the writes stay.
    void keepWritten(ChangeStep written);
};

} // namespace tarnel
