// Adding, removing, raising, lowering and dragging tasks: the tree afterwards, what the table was
// told, what it selects and expands, the unsaved mark, the recalculation's focus and the alerts.
#include "document/editing/StructureCommands.h"

#include "TestTrees.h"
#include "document/FakeDocumentUi.h"
#include "document/file/StorageObject.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace tarnel {
namespace {

using test::TaskSpec;

// One open, unedited project, its table and the commands on it.
struct Session {
    // The commands are built from references to the two members above them, so those must stay
    // declared first. The one fake fills both interface roles the commands ask for.
    test::FakeDocumentUi ui;
    ProjectDocument document;
    StructureCommands commands{document, ui, ui};

    explicit Session(const std::vector<TaskSpec>& tasks)
    {
        // The tree is put in directly, without any command, so the number map has to be rebuilt
        // after it to describe these rows.
        document.project.rows = test::makeTree(tasks);
        rebuildNoToRowMap(document.project);
        // Cleared last, so that an "unsaved" in marks() can come only from the command under test.
        document.unsavedChanges = false;
        // This points into the session itself, so a copied session would have a fake that still
        // looks at the first one's document.
        ui.document = &document;
    }

    // The task numbered n; none for 0.
    Row* task(std::int64_t n) { return n == 0 ? nullptr : &test::rowNo(document.project, n); }

    // Each task as "number name [list]", indented by its level.
    std::vector<std::string> outline()
    {
        std::vector<std::string> lines;
        // Levels are worked out afresh from the nesting, with 0 for the top, before the indent is
        // taken from them. The text therefore shows where a task really hangs, whatever level a
        // command left in the row.
        assignLevels(document.project.rows, 0);
        for (const Row* row : test::flatten(document.project.rows))
            lines.push_back(std::string(std::size_t(row->level) * 2, ' ') + std::to_string(row->no) + " "
                            + row->task.str() + " [" + row->prevTasks.str() + "]");
        return lines;
    }

    // The unsaved mark and the recalculation request, in one line.
    std::string marks() const
    {
        std::string line = document.unsavedChanges ? "unsaved" : "clean";
        // Each request adds its own piece, so a command that asked twice gives a longer line and
        // fails the comparison. A line of just "clean" also proves that no recalculation was
        // requested.
        for (const auto& request : ui.recalculationRequests)
            line += request.focusTask ? "; focus " + request.focusTask->task.str() : "; no focus";
        return line;
    }

    // Fails when a command left the document locked: the next redraw would find it held.
    void expectUnlocked() { ASSERT_FALSE(document.lock.isHeld()); }
};

// The expand part appears only when a task is to be expanded, so an expected text without it
// asserts that nothing is.
std::string shown(const StructureResult& result)
{
    std::string line = "select " + (result.selected ? result.selected->task.str() : std::string("none"));
    if (result.expanded)
        line += ", expand " + result.expanded->task.str();
    return line;
}

// One command on one selection (a task number, 0 for none), with what it returns as text.
std::string run(Session& session, const std::string& command, std::int64_t selected)
{
    // Looked up before the command runs, because the command may renumber the tasks.
    Row* task = session.task(selected);
    if (command == "addTask")
        return shown(session.commands.addTask(task));
    if (command == "addSubTask")
        return shown(session.commands.addSubTask(task));
    if (command == "upLevel")
        return shown(session.commands.upLevel(task));
    if (command == "downLevel")
        return shown(session.commands.downLevel(task));
    // Removal is what remains when no name above matched, so a new command needs its own branch
    // before this line. The text returned for it is fixed and is not read from a result.
    session.commands.removeTask(task);
    return "select none";
}

// One row of a command table. The lists in `tasks` use the numbers before the command and those in
// `outline` the numbers after it, so a list that reads differently may still name the same task.
struct CommandCase {
    const char* name;
    std::vector<TaskSpec> tasks;
    const char* command;
    std::int64_t selected;               // 0 for none
    std::vector<std::string> outline;    // afterwards
    std::vector<std::string> told;       // the table's notices, then any alerts
    const char* outcome;                 // returned; unsaved mark; recalculation
};

// Every case gets a session of its own, so cases can't affect each other and may be reordered.
void check(const CommandCase& c)
{
    SCOPED_TRACE(c.name);
    Session session(c.tasks);
    const std::string returned = run(session, c.command, c.selected);
    EXPECT_EQ(session.outline(), c.outline);
    // Notices and alerts are recorded apart and joined here, notices first. The order within each
    // kind is checked, but not whether an alert came before a notice.
    auto told = session.ui.tableNotices;
    told.insert(told.end(), session.ui.shown.begin(), session.ui.shown.end());
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(returned + "; " + session.marks(), c.outcome);
    session.expectUnlocked();
}

// The expected texts in the tables spell this name out again inside longer strings, so a change
// here has to be made there too.
const char* const newTask = "（新的任务）";

TEST(StructureCommands, AddingPlacesANewTaskAndSelectsIt)
{
    // The index in a notice counts siblings from 0 and is not a task number. Adding after "a" with
    // two subtasks inserts at 1 in the top level, yet the new task is number 4, since the subtree
    // holds 2 and 3. Adding after c under p moves y from 4 to 5, so c's list "1,4" becomes "1,5",
    // while the new task takes p's "1".
    const CommandCase cases[] = {
        {"addTask on an empty project", {}, "addTask", 0, {"1 （新的任务） []"},
         {"insert under top at 0", "inserted", "reload"},
         "select （新的任务）; unsaved; focus （新的任务）"},
        {"addTask without a selection appends at the top level", {{"a", "", {{"b"}}}}, "addTask", 0,
         {"1 a []", "  2 b []", "3 （新的任务） []"}, {"insert under top at 1", "inserted", "reload"},
         "select （新的任务）; unsaved; focus （新的任务）"},
        {"addTask after a child copies the parent's list, not the child's",
         {{"x"}, {"p", "1", {{"c", "1,4"}}}, {"y"}}, "addTask", 3,
         {"1 x []", "2 p [1]", "  3 c [1,5]", "  4 （新的任务） [1]", "5 y []"},
         {"insert under p at 1", "inserted", "reload"}, "select （新的任务）; unsaved; focus （新的任务）"},
        {"addTask after a task with children goes after its subtree",
         {{"a", "", {{"b"}, {"c"}}}, {"d", "3"}}, "addTask", 1,
         {"1 a []", "  2 b []", "  3 c []", "4 （新的任务） []", "5 d [3]"},
         {"insert under top at 1", "inserted", "reload"}, "select （新的任务）; unsaved; focus （新的任务）"},
        {"addSubTask adds a last subtask with the parent's list and expands the parent",
         {{"z"}, {"a", "1", {{"b", "1"}}}, {"c", "2"}}, "addSubTask", 2,
         {"1 z []", "2 a [1]", "  3 b [1]", "  4 （新的任务） [1]", "5 c [2]"},
         {"insert under a at 1", "inserted", "reload"},
         "select （新的任务）, expand a; unsaved; focus （新的任务）"},
        {"addSubTask without a selection appends at the top level", {{"a"}}, "addSubTask", 0,
         {"1 a []", "2 （新的任务） []"}, {"insert under top at 1", "inserted", "reload"},
         "select （新的任务）; unsaved; focus （新的任务）"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(StructureCommands, NewTaskHasItsOwnIdentityAndADayOfWork)
{
    Session session({});
    Row* first = session.commands.addTask(nullptr).selected;
    // `first` is used again after this second insertion, so the test also relies on a row staying
    // at its address when a task is added below it.
    Row* second = session.commands.addSubTask(first).selected;
    for (const Row* row : {first, second}) {
        // Stops the test here, as the lines below dereference the identity.
        ASSERT_TRUE(row->uuid);
        EXPECT_TRUE(std::regex_match(std::string(*row->uuid), std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
        EXPECT_EQ(row->task, newTask);
        EXPECT_EQ(row->days, 1);
        EXPECT_EQ(row->resource, "");
    }
    EXPECT_NE(*first->uuid, *second->uuid);
}

TEST(StructureCommands, RemovingTakesTheSubtreeAndTheListsFollowTheNumbers)
{
    // In the first case b, c, d and e are numbers 2 to 5, so f, g and h go from 6, 7, 8 to 2, 3,
    // 4. f's "1,3" loses the 3, which was c; g's "6" becomes "2"; h's "7,1" becomes "1,3", in
    // ascending order.
    const CommandCase cases[] = {
        {"a task with three descendants lowers later numbers by four",
         {{"a"}, {"b", "", {{"c", "", {{"d"}}}, {"e"}}}, {"f", "1,3"}, {"g", "6"}, {"h", "7,1"}},
         "removeTask", 2, {"1 a []", "2 f [1]", "3 g [2]", "4 h [1,3]"},
         {"remove b", "removed", "reload"}, "select none; unsaved; no focus"},
        {"a subtask: the recalculation brings its parent into view",
         {{"a", "", {{"b"}, {"c", "2"}}}}, "removeTask", 2, {"1 a []", "  2 c []"},
         {"remove b", "removed", "reload"}, "select none; unsaved; focus a"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(StructureCommands, RemovedTasksAreForgottenByTheKeyRouteAndTheMergeMarkers)
{
    Session session({{"a", "", {{"b"}}}, {"c"}});
    Row* b = session.task(2);
    Row* c = session.task(3);
    b->uuid = "B";
    c->uuid = "C";
    // b is put in all three places but is removed only through its parent a. Clearing the entries
    // of the selected task alone would leave pointers to a row that is no longer in the tree.
    session.document.project.currentKeyRows = {b, c};
    session.document.markers.uuidToRowMap = {{"B", b}, {"C", c}};
    session.document.markers.uuidToNewRowMap = {{"B", b}};
    session.commands.removeTask(session.task(1));
    // Compared by address, so c must also remain the same row object, not an equal copy.
    EXPECT_EQ(session.document.project.currentKeyRows, std::vector<Row*>{c});
    EXPECT_EQ(session.document.markers.uuidToRowMap, (ByUuid<Row*>{{"C", c}}));
    EXPECT_TRUE(session.document.markers.uuidToNewRowMap.empty());
}

TEST(StructureCommands, RaisingAndLoweringMoveTheSubtreeAndPassListsOn)
{
    // In the first case b moves from 3 to 4 behind its old parent and c from 5 to 3. c's list "3"
    // meant b and becomes "4"; q's "5" meant c and becomes "3". Lowering s under q gives q's "1"
    // to s and to its subtask s1 as well, while raising s leaves its inherited "1" in place.
    const CommandCase cases[] = {
        {"upLevel of the middle child of three: the last child stays",
         {{"p", "", {{"a"}, {"b", "", {{"b1"}}}, {"c", "3"}}}, {"q", "5"}}, "upLevel", 3,
         {"1 p []", "  2 a []", "  3 c [4]", "4 b []", "  5 b1 []", "6 q [3]"},
         {"move b under top at 1", "moved", "reload"}, "select b; unsaved; no focus"},
        {"upLevel of a grandchild: under the grandparent, after the parent",
         {{"g", "", {{"p", "", {{"s"}}}, {"r"}}}}, "upLevel", 3,
         {"1 g []", "  2 p []", "  3 s []", "  4 r []"}, {"move s under g at 1", "moved", "reload"},
         "select s; unsaved; no focus"},
        {"upLevel keeps what the task inherited", {{"z"}, {"p", "1", {{"s", "1"}}}}, "upLevel", 3,
         {"1 z []", "2 p [1]", "3 s [1]"}, {"move s under top at 2", "moved", "reload"},
         "select s; unsaved; no focus"},
        {"downLevel joins the previous sibling's list and passes it on",
         {{"z"}, {"q", "1"}, {"s", "", {{"s1"}}}}, "downLevel", 3,
         {"1 z []", "2 q [1]", "  3 s [1]", "    4 s1 [1]"}, {"move s under q at 0", "moved", "reload"},
         "select s, expand q; unsaved; no focus"},
        {"downLevel with two empty lists leaves an empty list", {{"q"}, {"s"}}, "downLevel", 2,
         {"1 q []", "  2 s []"}, {"move s under q at 0", "moved", "reload"},
         "select s, expand q; unsaved; no focus"},
        {"downLevel of a child: the last subtask of its previous sibling",
         {{"p", "", {{"a", "", {{"a1"}}}, {"b", "3"}}}}, "downLevel", 4,
         {"1 p []", "  2 a []", "    3 a1 []", "    4 b [3]"}, {"move b under a at 1", "moved", "reload"},
         "select b, expand a; unsaved; no focus"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(StructureCommands, RefusalsShowTheirAlertWithTheLockFreeAndChangeNothing)
{
    const std::vector<TaskSpec> tasks = {{"a", "", {{"b"}, {"c"}}}, {"d"}};
    const std::vector<std::string> unchanged = {"1 a []", "  2 b []", "  3 c []", "4 d []"};
    // An outcome of "clean" with no focus part, and an alert as the only thing told, show that the
    // refusal came before any notice, mark or recalculation.
    const CommandCase cases[] = {
        {"removeTask without a selection", tasks, "removeTask", 0, unchanged,
         {"alert 请先选中任务行！"}, "select none; clean"},
        {"upLevel without a selection", tasks, "upLevel", 0, unchanged, {"alert 请先选中任务行！"},
         "select none; clean"},
        {"downLevel without a selection", tasks, "downLevel", 0, unchanged, {"alert 请先选中任务行！"},
         "select none; clean"},
        {"upLevel of a top-level task", tasks, "upLevel", 4, unchanged,
         {"alert 已经是顶级任务，不能再提高层级！"}, "select none; clean"},
        {"downLevel of the first top-level task", tasks, "downLevel", 1, unchanged,
         {"alert 该任务为第一行，无法移入到上一兄弟任务之下！"}, "select none; clean"},
        {"downLevel of a first child", tasks, "downLevel", 2, unchanged,
         {"alert 该任务为第一行，无法移入到上一兄弟任务之下！"}, "select none; clean"},
    };
    for (const auto& c : cases)
        check(c);

    // The next command after a refusal works.
    Session session(tasks);
    // Both commands run in one session, unlike the table's cases, so anything the refusal left
    // behind would meet the second one.
    EXPECT_EQ(run(session, "upLevel", 1), "select none");
    EXPECT_EQ(run(session, "upLevel", 2), "select b");
}

struct DropCase {
    const char* name;
    std::vector<TaskSpec> tasks;
    std::int64_t dragged;
    std::int64_t target;        // 0 for the top level
    // Counted with the dragged task still in its place, from 0 up to and including the number of
    // children.
    std::size_t childIndex;
    std::vector<std::string> outline;
    std::vector<std::string> told;
    const char* outcome;        // accepted or refused; unsaved mark; recalculation
};

TEST(StructureCommands, DropMovesTheTaskBetweenRows)
{
    const std::vector<TaskSpec> abc = {{"p", "", {{"A"}, {"B"}, {"C", "2"}}}};
    const std::vector<std::string> unchanged = {"1 p []", "  2 A []", "  3 B []", "  4 C [2]"};
    // Dropping A at 2 among A, B, C lands it at 1 once A is taken out, which is the index the
    // notice gives. For A both 0 and 1 mean its present place: the drop is accepted, but nothing
    // is told or marked. With three children 3 is the end, and 4 is refused.
    const DropCase cases[] = {
        {"A between B and C", abc, 2, 1, 2, {"1 p []", "  2 B []", "  3 A []", "  4 C [3]"},
         {"move A under p at 1", "moved", "reload"}, "accepted; unsaved; no focus"},
        {"C before A", abc, 4, 1, 0, {"1 p []", "  2 C [3]", "  3 A []", "  4 B []"},
         {"move C under p at 0", "moved", "reload"}, "accepted; unsaved; no focus"},
        {"A after C", abc, 2, 1, 3, {"1 p []", "  2 B []", "  3 C [4]", "  4 A []"},
         {"move A under p at 2", "moved", "reload"}, "accepted; unsaved; no focus"},
        {"A where it is, before B", abc, 2, 1, 1, unchanged, {}, "accepted; clean"},
        {"A where it is, before itself", abc, 2, 1, 0, unchanged, {}, "accepted; clean"},
        {"C where it is, at the end", abc, 4, 1, 3, unchanged, {}, "accepted; clean"},
        {"a subtask first at the top level: numbers shift and lists follow",
         {{"a", "", {{"b"}, {"c", "2"}}}, {"d", "3"}}, 3, 0, 0,
         {"1 c [3]", "2 a []", "  3 b []", "4 d [1]"}, {"move c under top at 0", "moved", "reload"},
         "accepted; unsaved; no focus"},
        {"under a task with a list: the dropped task inherits it", {{"z"}, {"p", "1", {{"a", "1"}}}, {"d"}},
         4, 2, 1, {"1 z []", "2 p [1]", "  3 a [1]", "  4 d [1]"},
         {"move d under p at 1", "moved", "reload"}, "accepted; unsaved; no focus"},
        {"into its own child list", abc, 1, 1, 0, unchanged, {}, "refused; clean"},
        {"under its own descendant", {{"a", "", {{"b", "", {{"c"}}}}}}, 1, 3, 0,
         {"1 a []", "  2 b []", "    3 c []"}, {}, "refused; clean"},
        {"past the last child", abc, 2, 1, 4, unchanged, {}, "refused; clean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(c.tasks);
        const bool accepted = session.commands.drop(*session.task(c.dragged), session.task(c.target), c.childIndex);
        EXPECT_EQ(session.outline(), c.outline);
        auto told = session.ui.tableNotices;
        told.insert(told.end(), session.ui.shown.begin(), session.ui.shown.end());
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(std::string(accepted ? "accepted" : "refused") + "; " + session.marks(), c.outcome);
        // A step for the history only when a task moved.
        EXPECT_EQ(session.ui.steps.size(), c.told.empty() ? 0u : 1u);
        session.expectUnlocked();
    }
}

// A task with `levels` levels of single subtasks below and including it.
TaskSpec chain(std::size_t levels)
{
    TaskSpec top{"c0"};
    TaskSpec* tip = &top;
    for (std::size_t level = 1; level < levels; ++level) {
        // Each task gets a single child, so no later push_back into the same vector can move the
        // task that `tip` points to. chain(3) gives c0 holding c1 holding c2.
        tip->children.push_back({"c" + std::to_string(level)});
        tip = &tip->children.back();
    }
    return top;
}

TEST(StructureCommands, NoChangeNestsDeeperThanAFileCanHold)
{
    // x, then a chain: lowering the chain or dropping it under x adds a level to all of it; a
    // subtask of its last task is one level below it.
    enum class Change { DownLevel, Drop, AddSubTask };
    struct Case {
        const char* name;
        Change change;
        std::size_t chainLevels;
        const char* alert;   // none when the change is made
    };
    const char* const tooDeepToMove = "alert 任务的嵌套不能超过 1000 层，无法移动。";
    // With the limit of 1000, a chain of 999 levels becomes 1000 deep under x or with one more
    // subtask, and is allowed. A chain of 1000 would become 1001 and is refused.
    const Case cases[] = {
        {"downLevel to the limit", Change::DownLevel, maxTaskLevels - 1, nullptr},
        {"downLevel beyond it", Change::DownLevel, maxTaskLevels, tooDeepToMove},
        {"drop to the limit", Change::Drop, maxTaskLevels - 1, nullptr},
        {"drop beyond it", Change::Drop, maxTaskLevels, tooDeepToMove},
        {"addSubTask to the limit", Change::AddSubTask, maxTaskLevels - 1, nullptr},
        {"addSubTask beyond it", Change::AddSubTask, maxTaskLevels,
         "alert 任务的嵌套不能超过 1000 层，无法添加子任务。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session({{"x"}, chain(c.chainLevels)});
        Row& top = *session.task(2);
        // Counted before the change, so that a refused addSubTask can be shown to have left no
        // extra row.
        const std::size_t before = countRows(session.document.project.rows);
        switch (c.change) {
        case Change::DownLevel:
            session.commands.downLevel(&top);
            break;
        case Change::Drop:
            session.commands.drop(top, session.task(1), 0);
            break;
        case Change::AddSubTask:
            // x is number 1 and the chain starts at 2, so its last task is number chainLevels + 1.
            session.commands.addSubTask(session.task(std::int64_t(c.chainLevels) + 1));
            break;
        }
        session.expectUnlocked();
        // Written in both outcomes: a tree at the limit must still fit in a file, and so must one
        // whose change was refused.
        const auto written = writeStorageObject(session.document.project, "F");
        if (c.alert) {
            EXPECT_EQ(session.ui.shown, std::vector<std::string>{c.alert});
            EXPECT_EQ(countRows(session.document.project.rows), before);
            // No parent means the top level, where the chain started.
            EXPECT_EQ(top.parent, nullptr);
            EXPECT_EQ(session.marks(), "clean");
        } else {
            EXPECT_TRUE(session.ui.shown.empty());
            // The deepest level is returned counting from 0, so 1000 nested levels give 999.
            EXPECT_EQ(assignLevels(session.document.project.rows, 0), int(maxTaskLevels) - 1);
        }
        EXPECT_TRUE(written.has_value());
    }
}

} // namespace
} // namespace tarnel
