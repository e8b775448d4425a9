// What the window must learn of every change of the document: the table's notices of the tree,
// the recalculation request and the undo history's news. Each one matters (a table not told of a
// removal keeps a freed task), so the window answers every one.
#pragma once

#include "document/editing/ChangeStep.h"
#include "engine/Row.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tarnel {

// What a plan put in place is to its file: as saved there (new, opened, reverted), or with changes
// that were never saved there (a recovered copy, an imported file).
enum class ReplacedPlan { AsSaved, WithChangesToSave };

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;

    // The removal notices, tasksWillBeReplaced() and taskWillBeRemoved(), are the last moment the
    // tasks concerned are alive. Anything that holds a Row* (a model, a selection, a focus task, a
    // drawn row, a dialog's task) forgets it there: the tree frees the tasks right after, and a
    // later task may take the same address.
    //
    // Before the tree is replaced or changes shape outside the table's own edits: the table lets go
    // of every task it shows. reloadTable() follows once the tree is whole again.
    virtual void tasksWillBeReplaced() = 0;
    // The table shows the tree anew: its shape after tasksWillBeReplaced(), else its values.
    virtual void reloadTable() = 0;
    // Around each change of shape made by a structure command or a drop, while the document is
    // locked, so the table moves its rows instead of rebuilding them. A task goes in under `parent`
    // (none for the top level) at `position` among its siblings; a task leaves with its subtree;
    // a task moves with its subtree under `newParent` to `newPosition`, its place among the new
    // siblings once it has moved. reloadTable() follows once numbers and lists are up to date.
    virtual void taskWillBeInserted(const Row* parent, std::size_t position) = 0;
    virtual void taskInserted() = 0;
    virtual void taskWillBeRemoved(const Row& task) = 0;
    virtual void taskRemoved() = 0;
    virtual void taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition) = 0;
    virtual void taskMoved() = 0;
    // The file the project is kept in changed: another location, or none, or the version just
    // read or written there. Watchers of the file look again.
    virtual void savedFileChanged() = 0;
    // Deferred: a burst of requests costs one recalculation and one redraw.
    virtual void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask) = 0;
    // A plan just opened, already recalculated, is drawn at the scroll position without another
    // recalculation. `removedPrevNumbers` tells which numbers that recalculation removed from which
    // lists (removedPrevNumbersText), and is empty when it removed none.
    virtual void showSettledPlan(double scrollPosition, std::string removedPrevNumbers) = 0;
    // The plan's file is about to be written. A requested recalculation runs now: the file holds
    // every change's computed values, and nothing recalculates while it is being written. The
    // recovery copy of every change reaches the disk first: a save stopped part way loses nothing.
    virtual void saveWillBegin() = 0;

    // Before a user action changes anything: the step that led to the present state takes what
    // its recalculation writes first, so that undoing the action returns to a settled plan.
    virtual void changeWillBegin() = 0;
    // The undo history, the one writer of the unsaved mark (markUnsaved, markSaved): the mark
    // follows its clean state. Each user action that changed the project hands over its step,
    // done, which leaves the saved state; a plan put in place (new, open, revert, recover, import)
    // starts an empty history, saved or with changes to save as `plan` says; a save makes the state
    // just written the saved one, which undoing or redoing back to clears the unsaved mark.
    virtual void changeDone(ChangeStep step) = 0;
    virtual void historyStarted(ReplacedPlan plan) = 0;
    virtual void stateSaved() = 0;
};

} // namespace tarnel
