// Builds the step of one user action while the action runs, and records what a recalculation
// wrote over the values the user enters.
#pragma once

#include "document/ChangeStep.h"
#include "engine/PredecessorLists.h"
#include "engine/Project.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnel {

// Records the changes of shape and the replaced lists as they happen, and finds the changed values
// at the end by comparing them with what it was told to watch before the action: a step keeps
// only what the action changed, however large the project.
class ChangeRecorder {
public:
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

struct ProjectDocument;

// Recalculates the project, with it locked, as the window does after every change. What the
// recalculation writes over values the user enters (parents' days stretched over their children,
// start times filled in, checked lists) joins `step`, the step that led to the state it worked on,
// so that taking the step back takes them back too; with no step (a project just opened, or every
// step taken back) they stay. Returns whether it wrote over any entered value: lists it corrects
// take effect in the next recalculation. The lists it corrects, each with the text it had first,
// are copied into `corrected` when it is given.
bool recalculateIntoStep(ProjectDocument& document, ChangeStep* step, ReplacedLists* corrected = nullptr);

} // namespace tarnel
