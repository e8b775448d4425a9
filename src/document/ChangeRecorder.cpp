// What one user action changed, recorded while it runs.
#include "document/ChangeRecorder.h"

#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <utility>

namespace tarnel {

// Copies the task's values beside a pointer to it. finish() reads the task through that pointer,
// so it must stay alive and at the same address until then.
void ChangeRecorder::watchValues(Row& task)
{
    m_values.emplace_back(&task, valuesOf(task));
}

void ChangeRecorder::watchValues(RowList& rows)
{
    forEachDepthFirst(rows, [this](Row& task) { watchValues(task); });
}

// The walk covers only what lies below the task, so its own list is stored first.
void ChangeRecorder::watchLists(Row& task)
{
    m_lists.emplace_back(&task, task.prevTasks);
    forEachDepthFirst(task.children, [this](Row& below) { m_lists.emplace_back(&below, below.prevTasks); });
}

void ChangeRecorder::watchLists(RowList& rows)
{
    forEachDepthFirst(rows, [this](Row& task) { m_lists.emplace_back(&task, task.prevTasks); });
}

// Call once the task is in place: its parent and position are read from it here. Nothing is held,
// since the edit does not own the task.
void ChangeRecorder::entered(Row& task)
{
    m_edits.emplace_back(PresenceEdit{&task, task.parent, task.position, nullptr, {}});
}

// The place comes from the caller, and the edit takes over ownership of `held`.
void ChangeRecorder::left(Row& task, Row* parent, std::size_t position, std::unique_ptr<Row> held,
                          MarkedRows markedRows)
{
    m_edits.emplace_back(PresenceEdit{&task, parent, position, std::move(held), std::move(markedRows)});
}

void ChangeRecorder::moved(Row& task, Row* parent, std::size_t position)
{
    m_edits.emplace_back(MoveEdit{&task, parent, position});
}

void ChangeRecorder::add(Edit edit)
{
    m_edits.push_back(std::move(edit));
}

// Edits of shape keep the order they were recorded in; value edits follow, then list edits.
ChangeStep ChangeRecorder::finish(std::string text, Row* task)
{
    // Values and lists trade places on their own tasks, wherever those are: their edits may come
    // after the changes of shape in either direction.
    for (auto& [watched, before] : m_values) {
        if (valueFields(std::as_const(*watched)) != valueFields(std::as_const(before)))
            m_edits.emplace_back(ValuesEdit{watched, std::move(before)});
    }
    for (auto& [watched, before] : m_lists) {
        // A list back at its old text adds nothing. A task recorded twice, with A then B, and now
        // holding C gets two edits, A before B.
        if (watched->prevTasks != before)
            m_edits.emplace_back(ListEdit{watched, std::move(before)});
    }
    m_values.clear();
    m_lists.clear();
    return {std::move(text), std::exchange(m_edits, {}), task};
}

// Only values are watched, so the result holds nothing but ValuesEdits, and is empty when the
// recalculation changed none.
std::vector<Edit> recordedRecalculation(Project& project)
{
    ChangeRecorder recorder;
    recorder.watchValues(project.rows);
    recalculate(project);
    return recorder.finish({}, nullptr).edits;
}

} // namespace tarnel
