// Undo and redo of one user action through the document's steps.
#include "shell/ChangeCommand.h"

#include <QString>

#include <utility>

namespace tarnel {

// The base class reads step.text before m_step moves the step away; bases are initialised first.
ChangeCommand::ChangeCommand(ProjectDocument& document, DocumentObserver& observer, ChangeStep step,
                             std::function<void(Row*)> show)
    : QUndoCommand(QString::fromStdString(step.text))
    , m_document(document)
    , m_observer(observer)
    , m_step(std::make_unique<ChangeStep>(std::move(step)))
    , m_show(std::move(show))
{
}

void ChangeCommand::undo()
{
    // Lets the next redo through, which otherwise returns without doing anything.
    m_done = false;
    m_show(undoStep(m_document, m_observer, *m_step));
}

void ChangeCommand::redo()
{
    // Marks the step as done and skips the work if it already was.
    if (std::exchange(m_done, true))
        return;
    m_show(redoStep(m_document, m_observer, *m_step));
}

} // namespace tarnel
