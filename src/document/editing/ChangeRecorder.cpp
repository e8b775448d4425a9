// What one user action changed, recorded while it runs.
#include "document/editing/ChangeRecorder.h"

#include "document/DocumentObserver.h"
#include "document/ProjectDocument.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace tarnel {

// Gathers what an action changes into one ChangeStep that undo and redo can swap with the project.
// Changes of shape are appended as they happen, while values are copied beforehand and compared in
// finish(), which also adds the replaced lists. The lock is checked before the observer is told,
// because settling the previous step may take it.
ChangeRecorder::ChangeRecorder(ProjectDocument& document, DocumentObserver& observer)
{
    document.lock.expectFree("a change was begun while the project was locked");
    observer.changeWillBegin();
}

void ChangeRecorder::watchValues(Row& task)
{
    m_values.emplace_back(&task, valuesOf(task));
}

void ChangeRecorder::watchValues(Project& project)
{
    m_values.reserve(m_values.size() + project.noToRowMap.size());
    forEachDepthFirst(project.rows, [this](Row& task) { watchValues(task); });
}

void ChangeRecorder::entered(Row& task)
{
    // Called once the task is in place, as parent and position are read from it. The null row
    // marks it as being in the tree, and undo fills the empty MarkedRows, so that must exist.
    m_edits.emplace_back(PresenceEdit{&task, task.parent, task.position, nullptr, std::make_unique<MarkedRows>()});
}

void ChangeRecorder::left(Row& task, Row* parent, std::size_t position, std::unique_ptr<Row> held,
                          MarkedRows markedRows)
{
    // Owning the removed row keeps its address valid for the other edits that point to it.
    m_edits.emplace_back(PresenceEdit{&task, parent, position, std::move(held),
                                      std::make_unique<MarkedRows>(std::move(markedRows))});
}

void ChangeRecorder::moved(Row& task, Row* parent, std::size_t position)
{
    m_edits.emplace_back(MoveEdit{&task, parent, position});
}

void ChangeRecorder::recalculated(Row& task, const RecalculatedValues& before)
{
    m_edits.emplace_back(RecalculatedEdit{&task, std::make_unique<RecalculatedValues>(before)});
}

void ChangeRecorder::add(Edit edit)
{
    m_edits.push_back(std::move(edit));
}

ChangeStep ChangeRecorder::finish(std::string text, Row* task)
{
    // Values and lists trade places on their own tasks, wherever those are: their edits may come
    // after the changes of shape in either direction. A list replaced twice is put back in order.
    m_edits.reserve(m_edits.size() + m_lists.size());
    // The loop's `task` hides the parameter, which the return uses. With a list going A, B, C the
    // edits hold A then B; undo runs backwards and puts back B, then A.
    for (auto& [task, prevTasks, prevLinks] : m_lists)
        m_edits.emplace_back(ListEdit{task, std::move(prevTasks), std::move(prevLinks)});
    for (auto& [watched, before] : m_values) {
        // A value changed and then changed back leaves no edit.
        if (valueFields(std::as_const(*watched)) != valueFields(std::as_const(before)))
            m_edits.emplace_back(ValuesEdit{watched, std::make_unique<TaskValues>(std::move(before))});
    }
    m_values.clear();
    m_lists.clear();
    return {std::move(text), std::exchange(m_edits, {}), task};
}

void recordChange(DocumentObserver& observer, ChangeStep step, const Row* focusTask)
{
    // Recalculation is requested even for an empty step; only the history is spared it.
    if (!step.edits.empty())
        observer.changeDone(std::move(step));
    observer.requestRecalculation(std::nullopt, focusTask);
}

ChangeStep recordedRecalculation(ProjectDocument& document)
{
    std::lock_guard guard(document.lock);
    Project& project = document.project;
    std::vector<std::pair<Row*, RecalculatedValues>> before;
    before.reserve(project.noToRowMap.size());
    forEachDepthFirst(project.rows, [&before](Row& task) {
        before.emplace_back(&task, RecalculatedValues{task.days, task.planningStartTime, task.actualStartTime});
    });
    // The default constructor is needed here: the other one stops the program while the lock is
    // held.
    ChangeRecorder recorder;
    // Replaced lists go straight into the recorder; the three values copied above are compared
    // afterwards.
    recalculate(project, recorder.lists());
    for (const auto& [task, values] : before) {
        if (recalculatedFields(std::as_const(*task)) != recalculatedFields(values))
            recorder.recalculated(*task, values);
    }
    return recorder.finish({}, nullptr);
}

} // namespace tarnel
