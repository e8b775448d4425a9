// Cell commits and project date changes: the field each writes, the unsaved mark and the request.
#include "document/editing/ProjectChanges.h"

#include "TestTrees.h"
#include "document/FakeDocumentUi.h"
#include "document/TestSupport.h"
#include "engine/PredecessorLinks.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarnel {
namespace {

using test::makeTree;

// One open, untitled, unedited project and the road its changes take.
struct Session {
    // `ui` and `document` stand before `changes` because members are initialised in this order and
    // `changes` is built from both.
    test::FakeDocumentUi ui;
    ProjectDocument document;
    ProjectChanges changes{document, ui, ui};

    explicit Session(const std::vector<test::TaskSpec>& tasks)
    {
        ui.document = &document;
        document.project.rows = makeTree(tasks);
        // The rows are put in directly instead of being opened, so the map from numbers to tasks
        // has to be built here before tasks can be looked up by number.
        rebuildNoToRowMap(document.project);
    }

    Row& task(std::int64_t no) { return test::rowNo(document.project, no); }

    // Whether the change marked the document and asked for one recalculation, in one line.
    std::string outcome() const
    {
        // Tells three results apart: a change, an accepted entry that changed nothing but still
        // asks for a recalculation, and an entry that had no effect at all.
        std::ostringstream line;
        line << (document.unsavedChanges ? "unsaved" : "clean") << ", title \"" << ui.title << "\"";
        // Adds one word group for each request, so a second recalculation makes the line differ
        // instead of going unnoticed.
        for (const auto& request : ui.recalculationRequests)
            line << ", recalculation" << (request.scrollPosition ? " scrolled" : "")
                 << (request.focusTask ? " focused" : "");
        return line.str();
    }
};

// Expects exactly one recalculation, neither scrolled nor focused.
const std::string marked = "unsaved, title \"Tarnel - 未命名.trl（未保存）\", recalculation";
// No recalculation either; an entry that is accepted without changing a value gives a third line,
// written out in the tests that need it.
const std::string untouched = "clean, title \"\"";

// A missing number reads "-", which keeps it apart from a stored 0.
std::string shown(OptionalNumber value)
{
    if (!value)
        return "-";
    std::ostringstream text;
    text << *value;
    return text.str();
}

// Does the same for texts: a missing one reads "-", while an empty one would print nothing.
std::string shown(const OptionalText& text) { return text.value_or("-"); }

// The stored fields the text cells write: name | days | three times.
std::string textFieldsOf(const Row& row)
{
    return row.task.str() + " | " + shown(row.days) + " | " + shown(row.planningStartTime) + " "
           + shown(row.actualStartTime) + " " + shown(row.actualEndTime);
}

// Serves the date fields of a task as well as the project dates, which are turned into text first.
std::string threeDates(const OptionalText& first, const OptionalText& second, const OptionalText& third)
{
    return shown(first) + " " + shown(second) + " " + shown(third);
}

// Commits one text to one column of a prepared task and compares all the text fields, so a write
// to the wrong field shows as well.
TEST(ProjectChanges, TextCommitWritesItsColumnsFieldAndMarksWhatChanged)
{
    // The digit 1 and 400 zeros, far above the largest double of about 1.8e308.
    const std::string huge = "1" + std::string(400, '0');
    struct Case {
        const char* name;
        ColumnCode code;
        std::string text;
        const char* fields;
    };
    // The task starts as: old | 2 | - 0.5 0.75 (no planned start time).
    const std::string unchanged = "old | 2 | - 0.5 0.75";
    // Three rules show in the table. Text that is no number falls back to a value of its column: 1
    // for days, 0 for the start times, 1 for the end time. A number too large for a double leaves
    // the field alone. Columns that are not written through text keep every field as it was.
    const Case cases[] = {
        {"name", ColumnCode::Task, "renamed", "renamed | 2 | - 0.5 0.75"},
        {"empty name", ColumnCode::Task, "", " | 2 | - 0.5 0.75"},
        {"days", ColumnCode::Days, "2.50", "old | 2.5 | - 0.5 0.75"},
        {"days raised by the formatter", ColumnCode::Days, "0.01", "old | 0.01 | - 0.5 0.75"},
        {"days cleared, shown as 0.0", ColumnCode::Days, "0.0", "old | 0 | - 0.5 0.75"},
        {"days that are no number", ColumnCode::Days, "", "old | 1 | - 0.5 0.75"},
        {"days too large for a double", ColumnCode::Days, huge, "old | 2 | - 0.5 0.75"},
        {"planned start time", ColumnCode::PlanningStartTime, "0.25", "old | 2 | 0.25 0.5 0.75"},
        {"planned start time cleared", ColumnCode::PlanningStartTime, "", "old | 2 | 0 0.5 0.75"},
        {"actual start time", ColumnCode::ActualStartTime, "0.5", "old | 2 | - 0.5 0.75"},
        {"actual start time cleared", ColumnCode::ActualStartTime, "", "old | 2 | - 0 0.75"},
        {"actual start time too large", ColumnCode::ActualStartTime, "1e400", "old | 2 | - 0.5 0.75"},
        {"end time 0, shown as 1.00", ColumnCode::ActualEndTime, "1.00", "old | 2 | - 0.5 1"},
        {"end time cleared", ColumnCode::ActualEndTime, "", "old | 2 | - 0.5 1"},
        {"end time", ColumnCode::ActualEndTime, "0.50", "old | 2 | - 0.5 0.5"},
        {"number column", ColumnCode::No, "5", "old | 2 | - 0.5 0.75"},
        {"resource column", ColumnCode::Resource, "5", "old | 2 | - 0.5 0.75"},
        {"date column", ColumnCode::PlanningStartDate, "5", "old | 2 | - 0.5 0.75"},
        {"computed delay", ColumnCode::ActualDelayDays, "5", "old | 2 | - 0.5 0.75"},
        {"computed days", ColumnCode::PredictDays, "5", "old | 2 | - 0.5 0.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session({{"old"}});
        // The values differ from the fallbacks, so a field that falls back can be told from one
        // left alone.
        Row& row = session.task(1);
        row.days = 2;
        // Absent rather than 0, so clearing the cell is a change here: "-" becomes 0 and the
        // document is marked.
        row.planningStartTime.reset();
        row.actualStartTime = 0.5;
        row.actualEndTime = 0.75;
        // These columns give back the typed text as it is, even where the value was not taken.
        EXPECT_EQ(session.changes.commitText(row, c.code, c.text), c.text);
        EXPECT_EQ(textFieldsOf(row), c.fields);
        EXPECT_EQ(row.prevTasks, "");
        // A commit that leaves the task as it was leaves nothing to save.
        EXPECT_EQ(session.outcome(), c.fields == unchanged ? "clean, title \"\", recalculation" : marked);
    }
}

// The typed list is put into one form, stored, and handed down to subtasks. Each case checks the
// text given back and the lists of the whole tree.
TEST(ProjectChanges, PredecessorCommitStoresTheCheckedListAndPassesItOn)
{
    struct Case {
        const char* name;
        std::vector<test::TaskSpec> tasks;
        std::int64_t edited;
        const char* typed;
        const char* shown;
        std::vector<std::string> lists;   // every task's list afterwards, depth-first
    };
    // In "2SS,1FS+0,2fs+1.50" the later link to 2 replaces the earlier one, and 1FS+0 is the plain
    // kind without a lag, leaving "1,2FS+1.5". When task 3 gets "1SS,2SF-1", its child 4 has its
    // own plain link to 2, keeps that and gains only 1SS, while child 5 has no list and takes
    // both.
    const Case cases[] = {
        {"ascending, each once", {{"1"}, {"2"}, {"3"}}, 3, "2,1,2", "1,2", {"", "", "1,2"}},
        {"already in order", {{"1"}, {"2"}, {"3"}}, 3, "1,2", "1,2", {"", "", "1,2"}},
        {"empty items and spaces", {{"1"}, {"2"}, {"3"}}, 3, ", 1,,2 ,", "1,2", {"", "", "1,2"}},
        {"subtasks inherit the new list", {{"1"}, {"2", "", {{"3"}}}}, 2, "1", "1", {"", "1", "1"}},
        {"a subtask keeps its parent's list", {{"1"}, {"2", "1", {{"3", "1"}}}}, 3, "", "", {"", "1", "1"}},
        {"links in canonical form", {{"1"}, {"2"}, {"3"}, {"4"}}, 4, "3ff-1d, 1, 2ss +2", "1,2SS+2,3FF-1",
         {"", "", "", "1,2SS+2,3FF-1"}},
        {"a plain link is a bare number; the later link to a task stands", {{"1"}, {"2"}, {"3"}}, 3,
         "2SS,1FS+0,2fs+1.50", "1,2FS+1.5", {"", "", "1,2FS+1.5"}},
        {"subtasks inherit links, their own link stands",
         {{"1"}, {"2"}, {"3", "", {{"4", "2"}, {"5"}}}}, 3, "1SS,2SF-1", "1SS,2SF-1",
         {"", "", "1SS,2SF-1", "1SS,2", "1SS,2SF-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(c.tasks);
        // The text given back is the checked entry, not always the list that results: clearing
        // task 3 gives "", yet its list is "1" again because its parent has it.
        EXPECT_EQ(session.changes.commitText(session.task(c.edited), ColumnCode::PrevTasks, c.typed), c.shown);
        std::vector<std::string> lists;
        // The task numbers and the links are stored in two fields, and the cell text joins them,
        // so this checks both.
        for (const Row* row : test::flatten(session.document.project.rows))
            lists.push_back(predecessorCellText(row->prevTasks, row->prevLinks));
        EXPECT_EQ(lists, c.lists);
        EXPECT_EQ(session.outcome(), marked);
        EXPECT_TRUE(session.ui.shown.empty());
    }
}

// A list is taken whole or not at all. After a refusal the old list is given back, one message
// names the first reason, and neither a mark nor a recalculation follows.
TEST(ProjectChanges, PredecessorCommitRefusesAListItCannotTakeAndSaysWhy)
{
    // Task 2 has child 3 and the list "1"; task 4 waits for 3.
    const std::vector<test::TaskSpec> tasks = {{"1"}, {"2", "1", {{"3", "1"}}}, {"4", "3"}, {"5"}};
    // Task 4 cannot come before task 2 because it waits for 3, which lies inside 2; another link
    // type, as in "4ff-1d", does not help. In "1,4XY" the unreadable item is reported, although
    // task 4 would also close a loop.
    const struct {
        const char* typed;
        std::int64_t edited;
        const char* reason;
    } cases[] = {
        {"99", 2, "任务 99 不存在。"},
        {"1,0", 2, "任务 0 不存在。"},
        {"20+2", 2, "“20+2”不是前置任务。前置任务是用逗号分隔的任务序号，每个序号后可带连接类型 FS、SS、FF 或 SF 和以工作日计的间隔，如 3,5SS+2,7FF-1,12FS+0.5。"},
        {"1,4XY", 2, "“4XY”不是前置任务。前置任务是用逗号分隔的任务序号，每个序号后可带连接类型 FS、SS、FF 或 SF 和以工作日计的间隔，如 3,5SS+2,7FF-1,12FS+0.5。"},
        {"1SS+", 2, "“1SS+”不是前置任务。前置任务是用逗号分隔的任务序号，每个序号后可带连接类型 FS、SS、FF 或 SF 和以工作日计的间隔，如 3,5SS+2,7FF-1,12FS+0.5。"},
        {"1FF-2w", 2, "“1FF-2w”不是前置任务。前置任务是用逗号分隔的任务序号，每个序号后可带连接类型 FS、SS、FF 或 SF 和以工作日计的间隔，如 3,5SS+2,7FF-1,12FS+0.5。"},
        {"1SS+2000000", 2, "“1SS+2000000”不是前置任务。前置任务是用逗号分隔的任务序号，每个序号后可带连接类型 FS、SS、FF 或 SF 和以工作日计的间隔，如 3,5SS+2,7FF-1,12FS+0.5。"},
        {"1,20SS", 2, "任务 20 不存在。"},
        {"1, 4ff-1d", 2, "任务 4 已经排在这个任务之后，再连接会形成循环。"},
        {"2", 2, "任务 2 就是这个任务，任务不能排在自己之后。"},
        {"2", 3, "任务 2 是这个任务的上级任务，任务不能排在自己的上级任务之后。"},
        {"3", 2, "任务 3 是这个任务的子任务，任务不能排在自己的子任务之后。"},
        {"4", 2, "任务 4 已经排在这个任务之后，再连接会形成循环。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Session session(tasks);
        // Copied as text before the commit, so the comparison does not depend on the field being
        // tested.
        const std::string before = session.task(c.edited).prevTasks.str();
        // Giving back the old list lets the cell return to what is stored. In "1,0" the valid 1 is
        // dropped together with the 0.
        EXPECT_EQ(session.changes.commitText(session.task(c.edited), ColumnCode::PrevTasks, c.typed), before);
        EXPECT_EQ(session.task(c.edited).prevTasks, before);
        EXPECT_EQ(session.ui.shown, std::vector<std::string>{std::string("alert 前置任务没有修改：") + c.reason});
        EXPECT_EQ(session.outcome(), untouched);
    }
}

// A date set or cleared through `which` (a column or a project date), the three dates afterwards
// and what the change told the user.
template <typename Which>
struct DateCase {
    const char* name;
    Which which;
    std::optional<Day> day;
    const char* dates;
    // A reference, bound in the tables to the file-level `marked` or `untouched`, which outlive
    // the cases.
    const std::string& outcome;
};

// Each case writes one of three dates and checks all of them. A column that holds no enterable
// date changes nothing and, unlike a text commit to a foreign column, does not ask for a
// recalculation.
TEST(ProjectChanges, DateCommitWritesTheDayOrMakesTheFieldAbsent)
{
    // Dates: planned start, actual start, actual end.
    const DateCase<ColumnCode> cases[] = {
        {"planned start picked", ColumnCode::PlanningStartDate, test::day("2024/03/05"),
         "2024/03/05 2024/01/02 2024/01/03", marked},
        {"planned start cleared", ColumnCode::PlanningStartDate, std::nullopt,
         "- 2024/01/02 2024/01/03", marked},
        {"actual start picked", ColumnCode::ActualStartDate, test::day("2024/12/31"),
         "2024/01/01 2024/12/31 2024/01/03", marked},
        {"actual start cleared", ColumnCode::ActualStartDate, std::nullopt, "2024/01/01 - 2024/01/03", marked},
        {"actual end picked", ColumnCode::ActualEndDate, test::day("2024/02/29"),
         "2024/01/01 2024/01/02 2024/02/29", marked},
        {"actual end cleared", ColumnCode::ActualEndDate, std::nullopt, "2024/01/01 2024/01/02 -", marked},
        {"a text column", ColumnCode::Task, test::day("2024/03/05"),
         "2024/01/01 2024/01/02 2024/01/03", untouched},
        {"a computed date", ColumnCode::PredictEndDate, std::nullopt,
         "2024/01/01 2024/01/02 2024/01/03", untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session({{"task"}});
        Row& row = session.task(1);
        // Three different days, so that a date written to the wrong field cannot pass.
        row.planningStartDate = "2024/01/01";
        row.actualStartDate = "2024/01/02";
        row.actualEndDate = "2024/01/03";
        session.changes.commitDate(row, c.which, c.day);
        // A cleared date must read "-", meaning the field is absent; an empty text left in it
        // would fail here.
        EXPECT_EQ(threeDates(row.planningStartDate, row.actualStartDate, row.actualEndDate), c.dates);
        EXPECT_EQ(session.outcome(), c.outcome);
    }
}

// Setting a project date to its present value has no effect at all, not even a recalculation, in
// contrast to confirming unchanged resources.
TEST(ProjectChanges, ProjectDateMarksOnlyARealChange)
{
    // Dates: project start, my start, planned end.
    const DateCase<ProjectDate> cases[] = {
        {"project start moved", ProjectDate::ProjStart, test::day("2024/03/05"),
         "2024/03/05 2024/03/02 2024/04/01", marked},
        {"my start moved", ProjectDate::MyStart, test::day("2024/03/05"),
         "2024/03/01 2024/03/05 2024/04/01", marked},
        {"planned end moved", ProjectDate::ProjPlanningEnd, test::day("2024/05/01"),
         "2024/03/01 2024/03/02 2024/05/01", marked},
        {"planned end cleared", ProjectDate::ProjPlanningEnd, std::nullopt, "2024/03/01 2024/03/02 -", marked},
        {"project start set to what it is", ProjectDate::ProjStart, test::day("2024/03/01"),
         "2024/03/01 2024/03/02 2024/04/01", untouched},
        {"planned end set to what it is", ProjectDate::ProjPlanningEnd, test::day("2024/04/01"),
         "2024/03/01 2024/03/02 2024/04/01", untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session({});
        Project& project = session.document.project;
        // The fields are set directly, so nothing is marked before the change under test.
        project.projStartDate = test::day("2024/03/01");
        project.myStartDate = test::day("2024/03/02");
        project.projPlanningEndDate = test::day("2024/04/01");
        session.changes.setProjectDate(c.which, c.day);
        // Project dates are stored as days, not as text, and are converted to share the comparison
        // with the task dates.
        EXPECT_EQ(threeDates(dayString(project.projStartDate), dayString(project.myStartDate),
                             dayString(project.projPlanningEndDate)),
                  c.dates);
        EXPECT_EQ(session.outcome(), c.outcome);
    }

    Session empty({});
    // This project has no planned end, so clearing it changes nothing.
    empty.changes.setProjectDate(ProjectDate::ProjPlanningEnd, std::nullopt);
    EXPECT_EQ(empty.outcome(), untouched);
}

// The stored text decides, not the names in it: "A,,B" confirmed as "A,B" lists the same two names
// and still marks the document.
TEST(ProjectChanges, ResourcesConfirmedMarkOnlyWhenTheTextChanges)
{
    const struct {
        const char* name;
        const char* stored;
        const char* confirmed;
        std::string outcome;
    } cases[] = {
        {"unchanged", "A,B", "A,B", "clean, title \"\", recalculation"},
        {"tidied", "A,,B", "A,B", marked},
        {"emptied", "A", "", marked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session({{"t"}});
        session.task(1).resource = c.stored;
        session.changes.commitResources(session.task(1), c.confirmed);
        EXPECT_EQ(session.task(1).resource, c.confirmed);
        EXPECT_EQ(session.outcome(), c.outcome);
        // The table is reloaded once in every case, also when the text stayed the same.
        EXPECT_EQ(session.ui.tableReloads, 1);
    }
}

// A day is either off or on, so setting it one way must take it out of the other map.
TEST(ProjectChanges, DaySettingsKeepADayInOneMapAndMarkOnlyAChange)
{
    Session session({});
    Project& project = session.document.project;
    // Written directly into the map, so this earlier setting leaves the document unmarked.
    project.holidayMap["2024/03/06"] = "spring";
    // Builds the text anew at each call, days off before days on, so one comparison covers both
    // maps and shows a day that is in both.
    const auto maps = [&] {
        std::string text;
        for (const auto& [day, memo] : project.holidayMap)
            text += "off " + day + " " + memo + "; ";
        for (const auto& [day, memo] : project.dayOnMap)
            text += "on " + day + " " + memo + "; ";
        return text;
    };

    session.changes.setDayOnOff("2024/03/09", true, "make-up day");
    EXPECT_EQ(maps(), "off 2024/03/06 spring; on 2024/03/09 make-up day; ");
    // Checked after the first change only, since each later one adds a recalculation to the line.
    EXPECT_EQ(session.outcome(), marked);

    // The same day moves from on to off and takes the new memo; the old entry under `dayOnMap`
    // must be gone.
    session.changes.setDayOnOff("2024/03/09", false, "after all");
    EXPECT_EQ(maps(), "off 2024/03/06 spring; off 2024/03/09 after all; ");

    session.changes.clearDaySetting("2024/03/06");
    EXPECT_EQ(maps(), "off 2024/03/09 after all; ");

    // Nothing to clear, or the same setting again: nothing to save.
    Session same({});
    same.document.project.holidayMap["2024/03/06"] = "spring";
    same.changes.clearDaySetting("2024/03/07");
    same.changes.setDayOnOff("2024/03/06", false, "spring");
    // Both calls leave the document clean but ask for a recalculation each, hence two in the line.
    EXPECT_EQ(same.outcome(), "clean, title \"\", recalculation, recalculation");
}

} // namespace
} // namespace tarnel
