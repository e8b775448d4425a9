// One step of the window's undo history.
#pragma once

#include "document/ChangeStep.h"

#include <QUndoCommand>

#include <functional>
#include <memory>

namespace tarnel {

struct ProjectDocument;
class DocumentObserver;

// A user action, already done when it is pushed, that the undo stack takes back and does again.
// Owns what the action took out of the tree, and what taking it back took out.
class ChangeCommand : public QUndoCommand {
public:
    // `show` is told of the task to select after each undo and redo.
    ChangeCommand(ProjectDocument& document, DocumentObserver& observer, ChangeStep step,
                  std::function<void(Row*)> show);

    void undo() override;
    void redo() override;
    // What a recalculation writes in the state this step leads to joins the step, while the stack
    // lends only const views of its commands.
    ChangeStep& step() const { return *m_step; }

private:
    ProjectDocument& m_document;
    DocumentObserver& m_observer;
    std::unique_ptr<ChangeStep> m_step;
    std::function<void(Row*)> m_show;
    // The stack's first redo comes with the push, after the action has done its changes itself.
    bool m_done = true;
};

} // namespace tarnel
