// Adding, removing, raising, lowering and dragging tasks.
#include "document/editing/StructureCommands.h"

#include "document/editing/ChangeRecorder.h"
#include "document/file/StorageObject.h"
#include "document/file/Uuid.h"
#include "document/text/MessageText.h"
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"

#include <algorithm>
#include <mutex>
#include <string_view>

namespace tarnel {

namespace {

// Changes the shape of the task tree, one user action at a time. A command first checks whether it
// must refuse, then takes the document's lock, changes the tree through insertTask, moveTask or
// removeRow, and brings numbers and predecessor lists in line. One ChangeRecorder per action
// collects what entered, left or moved and which lists changed. Its finished step goes to
// recordChange once the lock is released. Where existing numbers can shift, the old number map
// must be taken before the tree changes.
constexpr PromptText noSelection = prompt("请先选中任务行！");
constexpr PromptText alreadyTopLevel = prompt("已经是顶级任务，不能再提高层级！");
constexpr PromptText firstAmongSiblings = prompt("该任务为第一行，无法移入到上一兄弟任务之下！");
// A project file nested deeper could not be opened again.
constexpr PromptText tooDeepToMove = prompt("任务的嵌套不能超过 1000 层，无法移动。");
constexpr PromptText tooDeepToAdd = prompt("任务的嵌套不能超过 1000 层，无法添加子任务。");
static_assert(maxTaskLevels == 1000, "the nesting alerts name the limit");

// Builds a task that is not in the tree yet. `parent` only supplies the predecessors here;
// insertTask does the placing.
std::unique_ptr<Row> newTask(const Row* parent)
{
    auto task = std::make_unique<Row>();
    task->uuid = generateUuid();
    // The real number comes from the numbering pass the callers run after the insertion.
    task->no = -1;
    task->task = "（新的任务）";
    task->days = 1;
    // A subtask starts out waiting for what its parent waits for. The list and its typed links are
    // copied together, as the links describe numbers in the list.
    if (parent) {
        task->prevTasks = parent->prevTasks;
        task->prevLinks = parent->prevLinks;
    }
    return task;
}

// The level a task placed under `parent` has: 0 at the top level.
std::size_t levelUnder(const Row* parent)
{
    std::size_t level = 0;
    // Counts the ancestors from `parent` upwards: a top-level parent gives 1, its child gives 2.
    for (const Row* at = parent; at; at = at->parent)
        ++level;
    return level;
}

// Whether `task` with its subtree, placed under `parent`, nests no deeper than a file may.
bool fitsUnder(const Row& task, const Row* parent)
{
    std::size_t height = 0;
    forEachDepthFirst(task.children, [&](Row& below) {
        // Only tasks without subtasks are measured, because the deepest row of a subtree is always
        // one of them. A task without subtasks leaves the height at 0.
        if (!below.children.empty())
            return;
        std::size_t levels = 0;
        for (const Row* at = &below; at != &task; at = at->parent)
            ++levels;
        height = std::max(height, levels);
    });
    // Levels count from 0, so the deepest one allowed is maxTaskLevels - 1. A task with one layer
    // of subtasks fits at level 998 (998 + 1 = 999) but not at level 999.
    return levelUnder(parent) + height < maxTaskLevels;
}

} // namespace

StructureCommands::StructureCommands(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer)
    : m_document(document)
    , m_ui(ui)
    , m_observer(observer)
{
}

StructureResult StructureCommands::addTask(Row* selected)
{
    Project& project = m_document.project;
    ChangeRecorder recorder(m_document, m_observer);
    Row* added = nullptr;
    {
        std::lock_guard guard(m_document.lock);
        if (selected) {
            const NoToRowMap oldMap = numberMapOf(project.rows);
            // Subtasks hang below `selected` and not beside it, so the next position among its
            // siblings already lies behind its whole subtree.
            added = &insertTask(recorder, selected->parent, selected->position + 1,
                                newTask(selected->parent));
            renumber(recorder, oldMap, nullptr);
        } else {
            added = &insertTask(recorder, nullptr, project.rows.size(), newTask(nullptr));
            // Appending at the end changes no existing number.
            shortRenumberingPass(project);
            m_observer.reloadTable();
        }
    }
    recordChange(m_observer, recorder.finish(translated("添加任务"), added),
                 added);
    return {added, nullptr};
}

StructureResult StructureCommands::addSubTask(Row* selected)
{
    if (!selected)
        return addTask(nullptr);
    // The same bound as in fitsUnder, for a new task of height 0. It is checked before the lock is
    // taken, so the alert never waits with the document locked.
    if (levelUnder(selected) >= maxTaskLevels) {
        m_ui.alert(tooDeepToAdd);
        return {};
    }
    ChangeRecorder recorder(m_document, m_observer);
    Row* added = nullptr;
    {
        std::lock_guard guard(m_document.lock);
        const NoToRowMap oldMap = numberMapOf(m_document.project.rows);
        added = &insertTask(recorder, selected, selected->children.size(), newTask(selected));
        renumber(recorder, oldMap, nullptr);
    }
    recordChange(m_observer, recorder.finish(translated("添加子任务"), added),
                 added);
    return {added, selected};
}

void StructureCommands::removeTask(Row* selected)
{
    if (!selected) {
        m_ui.alert(noSelection);
        return;
    }
    // The place is read before the removal, because the history needs it to put the subtree back.
    Row* const parent = selected->parent;
    const std::size_t position = selected->position;
    ChangeRecorder recorder(m_document, m_observer);
    {
        std::lock_guard guard(m_document.lock);
        const NoToRowMap oldMap = numberMapOf(m_document.project.rows);
        m_observer.taskWillBeRemoved(*selected);
        // The history keeps the subtree, which keeps it alive while the lists still name it.
        std::unique_ptr<Row> removed = removeRow(m_document.project.rows, *selected);
        m_observer.taskRemoved();
        // Takes the removed tasks out of what still refers to them. This needs the subtree alive,
        // so it comes before the ownership passes to the recorder.
        MarkedRows marked = forgetTasks(m_document, *removed);
        // From here the recorder owns the subtree. `selected` still points into it, which is why
        // finish can be given it below.
        recorder.left(*selected, parent, position, std::move(removed), std::move(marked));
        renumber(recorder, oldMap, nullptr);
    }
    recordChange(m_observer, recorder.finish(translated("删除任务"), selected),
                 parent);
}

StructureResult StructureCommands::upLevel(Row* selected)
{
    if (!selected) {
        m_ui.alert(noSelection);
        return {};
    }
    if (!selected->parent) {
        m_ui.alert(alreadyTopLevel);
        return {};
    }
    Row& parent = *selected->parent;
    ChangeRecorder recorder(m_document, m_observer);
    {
        std::lock_guard guard(m_document.lock);
        const NoToRowMap oldMap = numberMapOf(m_document.project.rows);
        // The siblings after it stay with the parent; its own subtasks go with it.
        moveTask(recorder, *selected, parent.parent, parent.position + 1);
        renumber(recorder, oldMap, selected);
    }
    recordChange(m_observer, recorder.finish(translated("提高层级"), selected));
    return {selected, nullptr};
}

StructureResult StructureCommands::downLevel(Row* selected)
{
    if (!selected) {
        m_ui.alert(noSelection);
        return {};
    }
    if (selected->position == 0) {
        m_ui.alert(firstAmongSiblings);
        return {};
    }
    // Position 0 was refused above, so the index before it exists.
    Row& previous = *childrenOf(m_document.project.rows, selected->parent)[selected->position - 1];
    if (!fitsUnder(*selected, &previous)) {
        m_ui.alert(tooDeepToMove);
        return {};
    }
    ChangeRecorder recorder(m_document, m_observer);
    {
        std::lock_guard guard(m_document.lock);
        const NoToRowMap oldMap = numberMapOf(m_document.project.rows);
        moveTask(recorder, *selected, &previous, previous.children.size());
        // Joined as text even when a part is empty: reading skips the empty items. Of two links to
        // one task the task's own stands, as the later one.
        std::string joined = selected->prevTasks.str() + ',' + previous.prevTasks.str();
        const std::string links = previous.prevLinks.str() + ',' + selected->prevLinks.str();
        // Both lists still carry the numbers from before the move, so they are joined before
        // renumber translates them with oldMap. A task with "3" under a sibling with "2" gets
        // "3,2".
        replacePredecessors(*selected, joined, linksWithin(links, joined), recorder.lists());
        renumber(recorder, oldMap, selected);
    }
    recordChange(m_observer, recorder.finish(translated("降低层级"), selected));
    return {selected, &previous};
}

bool StructureCommands::drop(Row& draggingRow, Row* target, std::size_t childIndex)
{
    // A task placed inside its own subtree would become its own ancestor and cut that branch off
    // from the tree.
    if (target && isInSubtree(*target, draggingRow))
        return false;
    // An index equal to the size is valid: it is the place after the last child.
    if (childIndex > childrenOf(m_document.project.rows, target).size())
        return false;
    // The child index counts the dragged task where it still is.
    const bool sameList = draggingRow.parent == target;
    // Taking the task out shifts its later siblings down by one. A task at position 1 dropped at
    // index 3 ends at position 2; dropped at index 1 or 2 it stays at 1.
    const std::size_t position =
        sameList && draggingRow.position < childIndex ? childIndex - 1 : childIndex;
    // Put back where it was: nothing to undo, save or recalculate.
    if (sameList && draggingRow.position == position)
        return true;
    if (!fitsUnder(draggingRow, target)) {
        m_ui.alert(tooDeepToMove);
        return false;
    }
    ChangeRecorder recorder(m_document, m_observer);
    {
        std::lock_guard guard(m_document.lock);
        const NoToRowMap oldMap = numberMapOf(m_document.project.rows);
        moveTask(recorder, draggingRow, target, position);
        renumber(recorder, oldMap, &draggingRow);
    }
    recordChange(m_observer, recorder.finish(translated("移动任务"), &draggingRow));
    return true;
}

Row& StructureCommands::insertTask(ChangeRecorder& recorder, Row* parent, std::size_t position,
                                   std::unique_ptr<Row> task)
{
    // The table is told before and after the insertion, with nothing in between but the change
    // itself. The recorder comes last, as it needs the row in its final place.
    m_observer.taskWillBeInserted(parent, position);
    Row& inserted = insertRow(m_document.project.rows, parent, position, std::move(task));
    m_observer.taskInserted();
    recorder.entered(inserted);
    return inserted;
}

void StructureCommands::moveTask(ChangeRecorder& recorder, Row& task, Row* newParent,
                                 std::size_t position)
{
    // Parent and position are read first, since moveRow overwrites them and undo needs the old
    // ones.
    Row* const oldParent = task.parent;
    const std::size_t oldPosition = task.position;
    m_observer.taskWillMove(task, newParent, position);
    moveRow(m_document.project.rows, task, newParent, position);
    m_observer.taskMoved();
    recorder.moved(task, oldParent, oldPosition);
}

void StructureCommands::renumber(ChangeRecorder& recorder, const NoToRowMap& oldMap, Row* inheriting)
{
    // Numbers come first, so that the predecessors passed on to the subtasks already use the new
    // numbering. The table reloads last and shows both.
    renumberingPass(m_document.project, oldMap, recorder.lists());
    if (inheriting)
        inheritPrevTasks(*inheriting, recorder.lists());
    m_observer.reloadTable();
}


} // namespace tarnel
