// Undo and redo of one user action through the document's steps.
#include "shell/plan/ChangeCommand.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <utility>

namespace tarnel {

// Wraps an action's ChangeStep for the undo stack. undo() and redo() run the step against the
// document and pass the row they get to the show callback.
ChangeCommand::ChangeCommand(ProjectDocument& document, DocumentObserver& observer, ChangeStep step,
                             std::function<void(Row*)> show, Kind kind)
    : QUndoCommand(QString::fromStdString(step.text))
    , m_document(document)
    , m_observer(observer)
    , m_step(std::make_unique<ChangeStep>(std::move(step)))
    , m_show(std::move(show))
    , m_kind(kind)
{
}

void ChangeCommand::undo()
{
    m_done = false;
    m_show(undoStep(m_document, m_observer, *m_step));
}

void ChangeCommand::redo()
{
    // The push calls redo() with m_done still true, so nothing runs twice; after an undo it is
    // false and the step is redone.
    if (std::exchange(m_done, true))
        return;
    m_show(redoStep(m_document, m_observer, *m_step));
}

int ChangeCommand::id() const
{
    return int(UndoId::Change);
}

bool ChangeCommand::mergeWith(const QUndoCommand* other)
{
    const auto* written = dynamic_cast<const ChangeCommand*>(other);
    // Every ChangeCommand has the same id, so the kind alone keeps two user actions apart.
    if (!written || written->m_kind != Kind::RecalculationWrites)
        return false;
    std::ranges::move(written->m_step->edits, std::back_inserter(m_step->edits));
    return true;
}

} // namespace tarnel
