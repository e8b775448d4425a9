// One step of the window's undo history.
#pragma once

#include "document/editing/ChangeStep.h"

#include <QUndoCommand>

#include <functional>
#include <memory>

namespace tarnel {

struct ProjectDocument;
class DocumentObserver;

// The ids the history's commands merge by (QUndoCommand::id): one per class that merges, so that
// the stack offers a command only to one of its own class.
enum class UndoId { Change = 1 };

// A user action, already done when it is pushed, that the undo stack takes back and does again.
// Owns what the action took out of the tree, and what taking it back took out. What a
// recalculation wrote in the state an action led to is pushed as a command of its own, which
// merges into the action's, so that taking the action back takes those writes back too.
class ChangeCommand final : public QUndoCommand {
public:
    enum class Kind { UserAction, RecalculationWrites };

    // `show` is told of the task to select after each undo and redo.
    ChangeCommand(ProjectDocument& document, DocumentObserver& observer, ChangeStep step,
                  std::function<void(Row*)> show, Kind kind = Kind::UserAction);

    void undo() override;
    void redo() override;
    int id() const override;
    // Takes in a recalculation's writes; another action stays a step of its own.
    bool mergeWith(const QUndoCommand* other) override;

private:
    ProjectDocument& m_document;
    DocumentObserver& m_observer;
    std::unique_ptr<ChangeStep> m_step;
    std::function<void(Row*)> m_show;
    Kind m_kind;
    // The stack's first redo comes with the push, after the action has done its changes itself.
    bool m_done = true;
};

} // namespace tarnel
