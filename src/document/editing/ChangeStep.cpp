// Taking a step back and doing it again: every edit trades places with the project.
#include "document/editing/ChangeStep.h"

#include "document/DocumentObserver.h"
#include "document/ProjectDocument.h"
#include "engine/PredecessorLists.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <mutex>
#include <ranges>
#include <utility>

namespace tarnel {

namespace {

// The day's memo in the map, taken out; none when the map has no entry for the day.
std::optional<std::string> takeMemo(DayMap& map, const std::string& day)
{
    auto entry = map.extract(day);
    return entry ? std::optional(std::move(entry.mapped())) : std::nullopt;
}

void putMemo(DayMap& map, const std::string& day, std::optional<std::string> memo)
{
    if (memo)
        map.emplace(day, std::move(*memo));
}

bool changesShape(const Edit& edit)
{
    return std::holds_alternative<PresenceEdit>(edit) || std::holds_alternative<MoveEdit>(edit);
}

// Applies one edit at a time. The table hears of each task that enters, leaves or moves, unless
// the step changes the shape so often that it is told to show the tree anew instead.
class EditApplier {
public:
    EditApplier(ProjectDocument& document, DocumentObserver& observer, bool rowByRow)
        : m_document(document)
        , m_project(document.project)
        , m_observer(observer)
        , m_rowByRow(rowByRow)
    {
    }

    void operator()(ValuesEdit& edit)
    {
        auto inTask = valueFields(*edit.task);
        auto kept = valueFields(*edit.values);
        inTask.swap(kept);
    }

    void operator()(RecalculatedEdit& edit)
    {
        auto inTask = recalculatedFields(*edit.task);
        auto kept = recalculatedFields(*edit.values);
        inTask.swap(kept);
    }

    void operator()(ListEdit& edit)
    {
        std::swap(edit.task->prevTasks, edit.prevTasks);
        std::swap(edit.task->prevLinks, edit.prevLinks);
    }

    void operator()(PresenceEdit& edit)
    {
        if (edit.held) {
            if (m_rowByRow)
                m_observer.taskWillBeInserted(edit.parent, edit.position);
            insertRow(m_project.rows, edit.parent, edit.position, std::move(edit.held));
            if (m_rowByRow)
                m_observer.taskInserted();
            // A save since they were taken cleared them.
            if (edit.markedRows->clearings == m_document.markerClearings)
                m_document.markers.restore(std::move(*edit.markedRows));
            *edit.markedRows = {};
            return;
        }
        edit.parent = edit.task->parent;
        edit.position = edit.task->position;
        if (m_rowByRow)
            m_observer.taskWillBeRemoved(*edit.task);
        edit.held = removeRow(m_project.rows, *edit.task);
        if (m_rowByRow)
            m_observer.taskRemoved();
        *edit.markedRows = forgetTasks(m_document, *edit.held);
    }

    void operator()(MoveEdit& edit)
    {
        Row* const parent = edit.task->parent;
        const std::size_t position = edit.task->position;
        if (m_rowByRow)
            m_observer.taskWillMove(*edit.task, edit.parent, edit.position);
        moveRow(m_project.rows, *edit.task, edit.parent, edit.position);
        if (m_rowByRow)
            m_observer.taskMoved();
        edit.parent = parent;
        edit.position = position;
    }

    void operator()(ProjectDateEdit& edit) { std::swap(projectDate(m_project, edit.which), edit.day); }

    void operator()(DayEdit& edit)
    {
        DayMemos& memos = *edit.memos;
        auto holiday = takeMemo(m_project.holidayMap, memos.day);
        auto dayOn = takeMemo(m_project.dayOnMap, memos.day);
        putMemo(m_project.holidayMap, memos.day, std::exchange(memos.holiday, std::move(holiday)));
        putMemo(m_project.dayOnMap, memos.day, std::exchange(memos.dayOn, std::move(dayOn)));
    }

    void operator()(MarkersEdit& edit)
    {
        if (edit.clearings != m_document.markerClearings)
            edit.markers->clear();
        std::swap(m_document.markers, *edit.markers);
        edit.clearings = m_document.markerClearings;
    }

private:
    ProjectDocument& m_document;
    Project& m_project;
    DocumentObserver& m_observer;
    bool m_rowByRow;
};

// Whether the tree holds the task once the step has been applied: no edit holds it.
bool isInTree(const Row& task, const ChangeStep& step)
{
    return std::ranges::none_of(step.edits, [&task](const Edit& edit) {
        const auto* presence = std::get_if<PresenceEdit>(&edit);
        return presence && presence->held && isInSubtree(task, *presence->held);
    });
}

Row* applyStep(ProjectDocument& document, DocumentObserver& observer, ChangeStep& step, bool forward)
{
    const auto shapeChanges = std::ranges::count_if(step.edits, changesShape);
    {
        std::lock_guard guard(document.lock);
        if (shapeChanges > 1)
            observer.tasksWillBeReplaced();
        EditApplier apply(document, observer, shapeChanges <= 1);
        if (forward) {
            for (Edit& edit : step.edits)
                std::visit(apply, edit);
        } else {
            for (Edit& edit : std::views::reverse(step.edits))
                std::visit(apply, edit);
        }
        // Numbers follow the shape, so the lists, as they were then, name the right tasks.
        if (shapeChanges > 0)
            shortRenumberingPass(document.project);
        observer.reloadTable();
    }
    Row* const shown = step.task && isInTree(*step.task, step) ? step.task : nullptr;
    observer.requestRecalculation(std::nullopt, shown);
    return shown;
}

} // namespace

Row* undoStep(ProjectDocument& document, DocumentObserver& observer, ChangeStep& step)
{
    return applyStep(document, observer, step, false);
}

Row* redoStep(ProjectDocument& document, DocumentObserver& observer, ChangeStep& step)
{
    return applyStep(document, observer, step, true);
}

} // namespace tarnel
