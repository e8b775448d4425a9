// The merge. Each added task renumbers the tree and rewrites every predecessor list; a run of
// additions with no update in between is renumbered once at its end, which gives the same lists:
// after the first addition of a run the lists are checked, so the later renumberings only move
// numbers, and each added task (empty list, no children yet) takes over its parent's list.
#include "document/editing/Merge.h"

#include "document/DocumentCommands.h"
#include "document/editing/ChangeRecorder.h"
#include "document/file/FileNormalisation.h"
#include "document/file/FileWork.h"
#include "document/file/StorageObject.h"
#include "document/file/Uuid.h"
#include "document/text/MessageText.h"
#include "engine/Diagnostics.h"
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace tarnel {

namespace {

// A days value that is not a number therefore counts as changed, even when both sides hold one.
bool sameNumber(double a, double b) { return a == b; }   // not a number never equals anything

// Two absent values are the same, and a present 0 differs from an absent one. The values are
// compared only when both are present.
bool sameOptional(OptionalNumber a, OptionalNumber b)
{
    return a.has_value() == b.has_value() && (!a || sameNumber(*a, *b));
}

// `value` is one of a task's optional fields.
template <typename Map, typename Optional>
void recordPresent(Map& map, const std::string& uuid, const Optional& value)
{
    // The maps hold plain values, so an absent field is shown by having no entry. Erasing also
    // drops what an earlier row with the same uuid left there.
    if (value)
        map[uuid] = *value;
    else
        map.erase(uuid);
}

// Carries one merge through its two steps. indexOpenProject must run first, because merge decides
// between update and add by looking up uuidToRowMap. The markers must be empty before that, or
// entries of an earlier merge would match too. The read rows need their parent pointers set.
class MergeRun {
public:
    explicit MergeRun(ProjectDocument& document)
        : m_document(document)
        , m_project(document.project)
        , m_markers(document.markers)
    {
    }

    // Keeps each open task's values as they are before the merge overwrites them in place. If two
    // open tasks share a uuid, the one visited later takes the entry.
    void indexOpenProject()
    {
        forEachDepthFirst(m_project.rows, [this](Row& row) {
            // The uuid is the key of every marker map, so a task without one gets it here, before
            // anything is stored.
            if (!row.uuid || row.uuid->empty())
                row.uuid = generateUuid();
            const std::string uuid(*row.uuid);
            m_markers.uuidToRowMap[uuid] = &row;
            m_markers.uuidToTaskNameMap[uuid] = row.task;
            m_markers.uuidToDaysMap[uuid] = row.days;
            m_markers.uuidToResourceMap[uuid] = row.resource;
            // The list and its links are stored as one cell text, the same form in which update
            // compares them.
            m_markers.uuidToPrevTasksMap[uuid] = predecessorCellText(row.prevTasks, row.prevLinks);
            recordPresent(m_markers.uuidToPlanningStartDateMap, uuid, row.planningStartDate);
            recordPresent(m_markers.uuidToPlanningStartTimeMap, uuid, row.planningStartTime);
            recordPresent(m_markers.uuidToActualStartDateMap, uuid, row.actualStartDate);
            recordPresent(m_markers.uuidToActualStartTimeMap, uuid, row.actualStartTime);
            recordPresent(m_markers.uuidToActualEndDateMap, uuid, row.actualEndDate);
            recordPresent(m_markers.uuidToActualEndTimeMap, uuid, row.actualEndTime);
        });
    }

    // Read tasks are visited parents before children, siblings in order.
    void merge(RowList& readRows)
    {
        // The map also holds tasks added earlier in this merge, so a second read task with the
        // same uuid updates the first one's row instead of adding another.
        forEachDepthFirst(readRows, [&](Row& read) {
            // A fresh uuid is not in the index, so a read task without identity goes in as a new
            // task.
            if (!read.uuid || read.uuid->empty())
                read.uuid = generateUuid();
            const auto matched = m_markers.uuidToRowMap.find(*read.uuid);
            if (matched == m_markers.uuidToRowMap.end()) {
                add(read, read.parent ? read.parent->children : readRows);
            } else {
                // Pending renumbering has to be done before update writes a list. Otherwise
                // additions made earlier would also rewrite that list, which they must not touch.
                finishAdditions();
                update(*matched->second, read);
            }
        });
        // The last run may have no update after it to end it.
        finishAdditions();
    }

private:
    ProjectDocument& m_document;
    Project& m_project;
    MergeMarkers& m_markers;
    // A run of additions waiting for its renumbering: the numbers before the run, and the tasks
    // added since, in the order they were added.
    std::optional<NoToRowMap> m_runStart;
    std::vector<Row*> m_waiting;
    // True from a run's first addition until finishAdditions. m_runStart cannot tell this by
    // itself, as it is empty between the first and second addition.
    bool m_inRun = false;

    // Copies the read task's own values into a new row and puts it in the tree. Children are not
    // copied: they are visited later and find this row as their parent through uuidToRowMap.
    void add(const Row& read, const RowList& readSiblings)
    {
        auto added = std::make_unique<Row>();
        Row* task = added.get();
        task->uuid = read.uuid;
        task->task = read.task;
        task->days = read.days;
        task->resource = read.resource;
        task->planningStartDate = read.planningStartDate;
        task->planningStartTime = read.planningStartTime;
        task->actualStartDate = read.actualStartDate;
        task->actualStartTime = read.actualStartTime;
        task->actualEndDate = read.actualEndDate;
        task->actualEndTime = read.actualEndTime;
        task->milestone = read.milestone;
        task->percentComplete = read.percentComplete;
        // The read list is in the other file's numbers, which mean other tasks here.
        m_markers.uuidToNewRowMap[std::string(*read.uuid)] = task;

        // The place is the index of the first read sibling with the same number. The third of its
        // siblings gets position 2; if the parent here has only one child, it goes in at 1, the
        // end.
        const auto sameNo = std::find_if(readSiblings.begin(), readSiblings.end(),
                                         [&](const auto& sibling) { return sibling->no == read.no; });
        const auto position = std::size_t(sameNo - readSiblings.begin());

        std::lock_guard guard(m_document.lock);
        const bool firstOfRun = !m_inRun;
        // The numbers must be taken before the row goes in. With A, B and C added in one run, they
        // are taken for A, taken again for B after A's renumbering, and kept for C.
        if (firstOfRun || !m_runStart)
            m_runStart = numberMapOf(m_project.rows);
        Row* parent = nullptr;
        // Parents are visited first, so a read parent is already in the map, whether matched or
        // added. Without one the task goes to the top level.
        if (read.parent && read.parent->uuid) {
            const auto found = m_markers.uuidToRowMap.find(*read.parent->uuid);
            if (found != m_markers.uuidToRowMap.end())
                parent = found->second;
        }
        // A place beyond the end of the siblings here means at their end.
        const std::size_t siblings = childrenOf(m_project.rows, parent).size();
        insertRow(m_project.rows, parent, std::min(position, siblings), std::move(added));
        // Lets the children of this task, visited next, find it as their parent.
        m_markers.uuidToRowMap[std::string(*read.uuid)] = task;

        // The first addition is renumbered at once, and its number map dropped because the numbers
        // have changed since. Later ones only wait.
        if (firstOfRun) {
            renumberingPass(m_project, *m_runStart);
            m_runStart.reset();
            m_inRun = true;
        } else {
            m_waiting.push_back(task);
        }
    }

    // Ends the run, if there is one. With a single addition nothing waits and only the state is
    // reset. When tasks do wait, m_runStart is set, since the addition that began the waiting
    // filled it.
    void finishAdditions()
    {
        if (m_inRun && !m_waiting.empty()) {
            std::lock_guard guard(m_document.lock);
            // The lists must be rewritten to the new numbers before the loop below copies them
            // from the parents.
            renumberAndRewrite(m_project, *m_runStart);
            // In order of addition a parent comes before its child. If P has the list 3, C added
            // under P takes 3, and D added under C then takes 3 from C. A top-level task gets an
            // empty list.
            for (Row* task : m_waiting) {
                task->prevTasks = task->parent ? task->parent->prevTasks : CompactText();
                task->prevLinks = task->parent ? task->parent->prevLinks : CompactText();
            }
        }
        m_waiting.clear();
        m_runStart.reset();
        m_inRun = false;
    }

    // Marks what differs, then overwrites the open task. The comparisons must stay ahead of the
    // assignments, which would make both sides equal.
    void update(Row& existing, const Row& read)
    {
        const std::string uuid(*read.uuid);
        if (read.task != existing.task)
            m_markers.uuidToNewTaskNameMap[uuid] = read.task;
        if (!sameNumber(read.days, existing.days))
            m_markers.uuidToNewDaysMap[uuid] = read.days;
        if (read.resource != existing.resource)
            m_markers.uuidToNewResourceMap[uuid] = read.resource;
        // Comparing the cell texts catches a change in the links even when the predecessor numbers
        // are the same.
        const std::string readLinks = predecessorCellText(read.prevTasks, read.prevLinks);
        if (readLinks != predecessorCellText(existing.prevTasks, existing.prevLinks))
            m_markers.uuidToNewPrevTasksMap[uuid] = readLinks;
        if (read.planningStartDate != existing.planningStartDate)
            recordPresent(m_markers.uuidToNewPlanningStartDateMap, uuid, read.planningStartDate);
        if (!sameOptional(read.planningStartTime, existing.planningStartTime))
            recordPresent(m_markers.uuidToNewPlanningStartTimeMap, uuid, read.planningStartTime);
        if (read.actualStartDate != existing.actualStartDate)
            recordPresent(m_markers.uuidToNewActualStartDateMap, uuid, read.actualStartDate);
        if (!sameOptional(read.actualStartTime, existing.actualStartTime))
            recordPresent(m_markers.uuidToNewActualStartTimeMap, uuid, read.actualStartTime);
        if (read.actualEndDate != existing.actualEndDate)
            recordPresent(m_markers.uuidToNewActualEndDateMap, uuid, read.actualEndDate);
        if (!sameOptional(read.actualEndTime, existing.actualEndTime))
            recordPresent(m_markers.uuidToNewActualEndTimeMap, uuid, read.actualEndTime);

        // Position, number, children and parent stay; the list is taken in the other file's numbers.
        existing.task = read.task;
        existing.days = read.days;
        existing.resource = read.resource;
        existing.prevTasks = read.prevTasks;
        existing.prevLinks = read.prevLinks;
        // The milestone flag and % complete are taken over as well, but have no marker maps, so a
        // difference in them leaves no marker.
        existing.milestone = read.milestone;
        existing.percentComplete = read.percentComplete;
        existing.planningStartDate = read.planningStartDate;
        existing.planningStartTime = read.planningStartTime;
        existing.actualStartDate = read.actualStartDate;
        existing.actualStartTime = read.actualStartTime;
        existing.actualEndDate = read.actualEndDate;
        existing.actualEndTime = read.actualEndTime;
    }
};

// Each added task whose parent was there before, parents before children and siblings in order:
// entering the tree in this order, each one's place is already right when it enters.
void recordAdditions(ProjectDocument& document, ChangeRecorder& recorder)
{
    // Only added tasks can lie below an added task, since open tasks keep their parent. Recording
    // the topmost added ones therefore covers the rest, as each is held with its subtree.
    std::unordered_set<const Row*> added;
    for (const auto& [uuid, task] : document.markers.uuidToNewRowMap)
        added.insert(task);
    forEachDepthFirst(document.project.rows, [&](Row& task) {
        if (added.contains(&task) && !added.contains(task.parent))
            recorder.entered(task);
    });
}

} // namespace

// Sets the old state aside, runs the merge, then records the additions and hands the whole over as
// one step.
void mergeRows(ProjectDocument& document, DocumentObserver& observer, RowList& readRows)
{
    ChangeRecorder recorder(document, observer);
    {
        std::lock_guard guard(document.lock);
        observer.tasksWillBeReplaced();
        // Moves the old markers into the step and leaves empty ones for the run, so undoing the
        // merge can bring the old ones back.
        recorder.add(MarkersEdit{std::make_unique<MergeMarkers>(std::exchange(document.markers, {})),
                                 document.markerClearings});
        // Must come before the run, which overwrites task values in place.
        recorder.watchValues(document.project);
    }
    MergeRun run(document);
    run.indexOpenProject();
    // Done before merging, so that update compares dates after normalisation.
    normaliseTaskDates(readRows);
    // merge and add follow these parent pointers to find a read task's siblings and its place.
    linkParents(readRows, nullptr);
    run.merge(readRows);
    {
        std::lock_guard guard(document.lock);
        // Waits until the run is over, when the added tasks have their final places.
        recordAdditions(document, recorder);
        observer.reloadTable();
    }
    recordChange(observer, recorder.finish(translated("合入项目文件"), nullptr));
}

// Each question can end the command before the file is read, and a failed read ends it before the
// project is touched.
void mergeOtherTrl(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer)
{
    diag("Merge other .trl clicked");
    if (document.unsavedChanges
        && !ui.confirm(prompt("您当前的项目计划已经修改，您确定放弃在合入前进行保存吗？")))
        return;
    const FileChoice chosen = ui.chooseFileToOpen(prompt("合入项目文件"), "trl");
    if (!chosen.accepted || !chosen.path)
        return;
    if (!ui.confirm(prompt("注意：您正在合入“{0}”。合入.trl过程，只会合入新增行，以及任务名称、实际开始、实际结束的修改！"),
                    fileNameOf(*chosen.path)))
        return;
    auto storage = readShowingProgress(document, ui, *chosen.path);
    // The user cancelled the reading, so no error is shown.
    if (!storage && storage.error().code == Error::Code::Cancelled)
        return;
    if (!storage) {
        ui.alert(prompt("打开文件失败："), storage.error().message);
        return;
    }
    diag("StorageObject " + storage->fileTypeVersion + " " + storage->fileUuid.value_or(""));
    // Added tasks are new rows with copied values, so the tree does not depend on the read rows
    // after this call.
    mergeRows(document, observer, storage->rows);
}

} // namespace tarnel
