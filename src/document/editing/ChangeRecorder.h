// Builds the step of one user action while the action runs, and records what a recalculation
// wrote over the values the user enters.
#pragma once

#include "document/editing/ChangeStep.h"
#include "engine/PredecessorLists.h"
#include "engine/Project.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnel {

struct ProjectDocument;
class DocumentObserver;

// Records the changes of shape and the replaced lists as they happen, and finds the changed values
// at the end by comparing them with what it was told to watch before the action: a step keeps
// only what the action changed, however large the project.
class ChangeRecorder {
public:
    // A user action's recorder, made before the action changes anything: the step before it is
    // made whole first (`observer.changeWillBegin()`), so that each step leads to a settled plan.
    // That may recalculate, which takes the document's lock: made while the lock is held, it stops
    // the program in every build.
    ChangeRecorder(ProjectDocument& document, DocumentObserver& observer);
    // What a recalculation writes, under the lock.
    ChangeRecorder() = default;

    // Before the action: the values of a task, or of every task of the project.
    void watchValues(Row& task);
    void watchValues(Project& project);

    // While the action runs, right after each change.
    void entered(Row& task);
    void left(Row& task, Row* parent, std::size_t position, std::unique_ptr<Row> held,
              MarkedRows markedRows);
    void moved(Row& task, Row* parent, std::size_t position);   // the place it left
    // Where the action's passes record the lists they replace.
    ReplacedLists* lists() { return &m_lists; }
    void recalculated(Row& task, const RecalculatedValues& before);
    void add(Edit edit);

    // After the action: its step, with the values and lists that changed. A step without edits
    // changed nothing.
    ChangeStep finish(std::string text, Row* task);

private:
    std::vector<Edit> m_edits;
    std::vector<std::pair<Row*, TaskValues>> m_values;
    ReplacedLists m_lists;
};

// How every user action ends: the history takes the action's step when it changed anything, which
// marks the project as having changes to save, and the recalculation is requested, placed at
// `focusTask`.
void recordChange(DocumentObserver& observer, ChangeStep step, const Row* focusTask = nullptr);

// Recalculates the project, with it locked, as the window does after every change. Returns what
// the recalculation wrote over values the user enters (parents' days stretched over their
// children, start times filled in, checked lists) as a step of its own, without edits when it
// wrote nothing: joined to the step that led to the state it worked on, taking that step back
// takes them back too.
ChangeStep recordedRecalculation(ProjectDocument& document);

} // namespace tarnel
