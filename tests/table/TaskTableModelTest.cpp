// The task table's model: the tree's shape, what each cell shows, merge marks, edits through the
// change road, and refreshes that never reset the views.
#include "table/TaskTableModel.h"

#include "document/FakeDocumentUi.h"
#include "document/TestSupport.h"
#include "platform/ShownText.h"
#include "table/TaskColumns.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnel {
namespace {

using test::addChild;
using test::FakeDocumentUi;
using test::task;

// Gives each test its own empty document with a model on top. The members are declared in order of
// dependence: the changes need the document and the ui, and the model needs the document, the
// changes and the clock, so moving a declaration could hand over an object not yet constructed.
class TaskTableModelTest : public ::testing::Test {
protected:
    ProjectDocument document;
    FakeDocumentUi ui;
    // The fake ui is passed twice because it fills two separate parameters of the change road.
    ProjectChanges changes{document, ui, ui};
    // A fixed day keeps results from depending on when the tests run.
    test::FixedClock clock{test::day("2024/03/04")};
    TaskTableModel model{document, changes, clock};

    TaskTableModelTest() { ui.document = &document; }

    // 1 parent (2 a, 3 b), 4 alone.
    void buildTree()
    {
        // The rows go straight into the document without a word to the model. Tests therefore
        // build the tree before they attach a model tester or a spy, which would otherwise see the
        // shape change unannounced.
        auto& rows = document.project.rows;
        rows.push_back(task(1, "parent"));
        addChild(*rows[0], task(2, "a"));
        addChild(*rows[0], task(3, "b"));
        rows.push_back(task(4, "alone"));
        linkParents(rows, nullptr);
    }

    // Shows the cell in the column for the given code, on the same row and under the same parent
    // as the index passed in, whatever column that index has.
    QString text(const QModelIndex& row, ColumnCode code)
    {
        return model.index(row.row(), columnIndexOf(code), row.parent()).data().toString();
    }
};

TEST_F(TaskTableModelTest, FollowsTheTreeAndPassesTheModelTester)
{
    buildTree();
    // From here on the tester checks the model's rules by itself, and in fatal mode a broken rule
    // ends the run at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex parent = model.index(0, 0);
    ASSERT_EQ(model.rowCount(parent), 2);
    const QModelIndex b = model.index(1, 0, parent);
    EXPECT_EQ(text(b, ColumnCode::Task), "b");
    // The parent of an index is expected in column 0, which is how the index it is compared with
    // was made.
    EXPECT_EQ(model.parent(b), parent);
    // rowOf leads from an index to the document's own Row object, and indexOf leads back.
    EXPECT_EQ(TaskTableModel::rowOf(b), document.project.rows[0]->children[1].get());
    EXPECT_EQ(model.indexOf(*document.project.rows[1]), model.index(1, 0));
    EXPECT_EQ(model.columnCount(), 18);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "序号");
    // Each column stands where its code says.
    for (int column = 0; column < columnCount; ++column)
        EXPECT_EQ(columnIndexOf(taskColumnAt(column)->code), column);
}

TEST_F(TaskTableModelTest, EditableTextCellsCarryTheirTag)
{
    // Five rows, so that the row asked for below, 4 counted from zero, is task number 5.
    for (int no = 1; no <= 5; ++no)
        document.project.rows.push_back(task(no, "t"));
    linkParents(document.project.rows, nullptr);
    const auto tag = [&](ColumnCode code) { return model.index(4, columnIndexOf(code)).data(TaskTableModel::TagRole); };
    EXPECT_EQ(tag(ColumnCode::Task).toLongLong(), 5002);
    EXPECT_EQ(tag(ColumnCode::PredictDays).toLongLong(), 5017);
    // Cells that are not edited as text, such as the number and a date, give an invalid value
    // instead of a tag.
    EXPECT_FALSE(tag(ColumnCode::No).isValid());
    EXPECT_FALSE(tag(ColumnCode::PlanningStartDate).isValid());
}

TEST_F(TaskTableModelTest, ShowsEachFieldThroughItsColumnsFormatter)
{
    buildTree();
    Row& row = *document.project.rows[1];
    const QModelIndex index = model.indexOf(row);
    // All cases change the same row and their changes add up, so each checks just the column it
    // concerns. Display differs from the held value in places: 0 days show as 0.01, and an end
    // time of 0.0 shows as 1.00, while an absent start time shows as 0.00.
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(Row&);
        ColumnCode code;
        QString shown;
    } cases[] = {
        {"no duration", [](Row& r) { r.days = 0; }, ColumnCode::Days, "0.01"},
        {"duration", [](Row& r) { r.days = 2.5; }, ColumnCode::Days, "2.50"},
        {"end of day", [](Row& r) { r.actualEndTime = 0.0; }, ColumnCode::ActualEndTime, "1.00"},
        {"half day", [](Row& r) { r.actualEndTime = 0.5; }, ColumnCode::ActualEndTime, "0.50"},
        {"absent start time", [](Row& r) { r.planningStartTime.reset(); }, ColumnCode::PlanningStartTime,
         "0.00"},
        {"number", [](Row&) {}, ColumnCode::No, "4"},
        {"markup stays text", [](Row& r) { r.task = "<b>R&D</b>"; }, ColumnCode::Task, "<b>R&D</b>"},
        {"date", [](Row& r) { r.planningStartDate = "2024/3/5"; }, ColumnCode::PlanningStartDate,
         "2024/03/05"},
        {"date that does not read", [](Row& r) { r.planningStartDate = "soon"; },
         ColumnCode::PlanningStartDate, ""},
        {"forecast end absent", [](Row& r) { r.predictEndDate.reset(); }, ColumnCode::PredictEndDate, ""},
        {"forecast end", [](Row& r) { r.predictEndDate = test::day("2024/03/08"); },
         ColumnCode::PredictEndDate, "2024/03/08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(row);
        EXPECT_EQ(text(index, c.code), c.shown);
    }
    row.planningStartDate = "2024/03/05";
    // DateRole gives a real date where the display role gives text; without a date it gives an
    // invalid variant, not an empty QDate.
    EXPECT_EQ(model.index(1, columnIndexOf(ColumnCode::PlanningStartDate)).data(TaskTableModel::DateRole).toDate(),
              QDate(2024, 3, 5));
    row.planningStartDate.reset();
    EXPECT_FALSE(model.index(1, columnIndexOf(ColumnCode::PlanningStartDate)).data(TaskTableModel::DateRole).isValid());
}

TEST_F(TaskTableModelTest, MarksWhatAMergeAddedOrChanged)
{
    buildTree();
    Row& added = *document.project.rows[1];
    Row& renamed = *document.project.rows[0];
    added.uuid = "NEW";
    renamed.uuid = "OLD";
    // The markers find rows by uuid, so the uuids are set on the rows first. This map also holds a
    // plain pointer to the row, which has to stay alive as long as the entry is used.
    document.markers.uuidToNewRowMap["NEW"] = &added;
    document.markers.uuidToNewTaskNameMap["OLD"] = "parent";
    // The old value comes from this map: the tooltip says "A" although the row is called "parent"
    // now.
    document.markers.uuidToTaskNameMap["OLD"] = "A";
    document.markers.uuidToNewDaysMap["OLD"] = 1;
    document.markers.uuidToDaysMap["OLD"] = 3;

    // Walks the columns by index, so it relies on the columns between these two standing together.
    // A merged-in row is marked across all of them, while the forecast column checked after the
    // loop carries no mark.
    for (int c = columnIndexOf(ColumnCode::No); c <= columnIndexOf(ColumnCode::ActualEndTime); ++c) {
        SCOPED_TRACE(c);
        const QModelIndex index = model.index(1, c);
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), "New Row Merged in");
        EXPECT_EQ(index.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    }
    EXPECT_FALSE(model.index(1, columnIndexOf(ColumnCode::PredictDays)).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.index(0, columnIndexOf(ColumnCode::Task)).data(Qt::ToolTipRole).toString(), "Old Value: A");
    // The old value passes through the column's formatter too, so 3 becomes "3.00".
    EXPECT_EQ(model.index(0, columnIndexOf(ColumnCode::Days)).data(Qt::ToolTipRole).toString(), "Old Value: 3.00");
    // On a changed row just the changed cells are marked; its other cells keep their normal look.
    EXPECT_FALSE(model.index(0, columnIndexOf(ColumnCode::Resource)).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.index(0, columnIndexOf(ColumnCode::No)).data(Qt::ForegroundRole).isValid());
}

TEST_F(TaskTableModelTest, SaysInTheTooltipWhenTheDaysShownAreNotTheDaysHeld)
{
    buildTree();
    Row& row = *document.project.rows[0];
    const QModelIndex days = model.index(0, columnIndexOf(ColumnCode::Days));
    // Both values are too small for two decimals and are shown as 0.01, so the tooltip has to
    // speak up. With exactly 0.01 held, shown and held agree and there is no tooltip.
    for (const double held : {0.0, 0.004}) {
        row.days = held;
        EXPECT_EQ(days.data().toString(), "0.01");
        EXPECT_TRUE(days.data(Qt::ToolTipRole).toString().contains("0.01")) << held;
        // This hint is not a merge mark, so the text keeps its normal colour.
        EXPECT_FALSE(days.data(Qt::ForegroundRole).isValid());
    }
    row.days = 0.01;
    EXPECT_FALSE(days.data(Qt::ToolTipRole).isValid());
}

TEST_F(TaskTableModelTest, ShowsOnlyTheStartOfAVeryLongNameAndEditsItWhole)
{
    buildTree();
    Row& row = *document.project.rows[0];
    // 1 << 20 is 1,048,576 letters of one byte each, so bytes and characters can be compared
    // directly below.
    row.task = std::string(1 << 20, 'n');
    const QModelIndex name = model.index(0, columnIndexOf(ColumnCode::Task));
    EXPECT_LE(name.data(Qt::DisplayRole).toString().size(), qsizetype(shownTextBytes + 1));
    EXPECT_LE(name.data(Qt::AccessibleTextRole).toString().size(), qsizetype(shownTextBytes + 1));
    // The editor must get the full name; with the shortened one, committing an edit would cut the
    // task's name in the document.
    EXPECT_EQ(name.data(Qt::EditRole).toString().size(), 1 << 20);
}

TEST_F(TaskTableModelTest, EditsTakeTheChangeRoad)
{
    buildTree();
    // One setData call should write the document, mark it unsaved, ask the ui for one
    // recalculation and announce one change to the views.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex name = model.index(1, columnIndexOf(ColumnCode::Task));
    ASSERT_TRUE(model.flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, columnIndexOf(ColumnCode::No))) & Qt::ItemIsEditable);
    // The resource cell takes no typed text although it shows some.
    EXPECT_FALSE(model.flags(model.index(1, columnIndexOf(ColumnCode::Resource))) & Qt::ItemIsEditable);

    EXPECT_TRUE(model.setData(name, QStringLiteral("renamed")));
    EXPECT_EQ(document.project.rows[1]->task, "renamed");
    EXPECT_TRUE(document.unsavedChanges);
    EXPECT_EQ(ui.recalculationRequests.size(), 1u);
    EXPECT_EQ(changed.count(), 1);

    // The typed text reaches the commit as its formatter shows it: 0.001 days become 0.01.
    const QModelIndex days = model.index(1, columnIndexOf(ColumnCode::Days));
    model.setData(days, QStringLiteral("0.001"));
    EXPECT_DOUBLE_EQ(document.project.rows[1]->days, 0.01);
    // But 0 days make a task without subtasks a milestone, shown as one; other days undo that.
    model.setData(days, QStringLiteral("0"));
    EXPECT_EQ(document.project.rows[1]->days, 0.0);
    EXPECT_TRUE(document.project.rows[1]->milestone);
    EXPECT_EQ(days.data().toString(), "里程碑");
    // Typing other days clears the milestone flag as well as setting the number, so the cell shows
    // a number again.
    model.setData(days, QStringLiteral("2"));
    EXPECT_FALSE(document.project.rows[1]->milestone);
    EXPECT_EQ(days.data().toString(), "2.00");
    // A summary task is no milestone: its 0 days are shown as any small number.
    const QModelIndex summaryDays = model.index(0, columnIndexOf(ColumnCode::Days));
    model.setData(summaryDays, QStringLiteral("0"));
    EXPECT_FALSE(document.project.rows[0]->milestone);

    // % complete: typed on a task, shown from its subtasks on a summary, which takes none.
    const QModelIndex percent = model.index(1, columnIndexOf(ColumnCode::PercentComplete));
    ASSERT_TRUE(model.flags(percent) & Qt::ItemIsEditable);
    model.setData(percent, QStringLiteral("40"));
    EXPECT_EQ(document.project.rows[1]->percentComplete, 40);
    EXPECT_EQ(percent.data().toString(), "40");
    // Empty text does not mean 0 percent: it puts back the value for "none given".
    model.setData(percent, QString());
    EXPECT_EQ(document.project.rows[1]->percentComplete, noPercentComplete);
    // Row 0 has children, so the same column that is editable on row 1 is closed here.
    EXPECT_FALSE(model.flags(model.index(0, columnIndexOf(ColumnCode::PercentComplete))) & Qt::ItemIsEditable);

    // Links show in the predecessor cell as they were typed, in canonical form.
    const QModelIndex links = model.index(1, columnIndexOf(ColumnCode::PrevTasks));
    // The 2 is the number of task "a". The link type is put in capitals and the day unit is
    // dropped, so "2ss+1d" reads back as "2SS+1".
    model.setData(links, QStringLiteral("2ss+1d"));
    EXPECT_EQ(links.data().toString(), "2SS+1");

    // Date cells take a QDate and the document stores it as zero-padded text.
    model.setData(model.index(1, columnIndexOf(ColumnCode::ActualEndDate)), QDate(2024, 3, 5));
    EXPECT_EQ(document.project.rows[1]->actualEndDate, "2024/03/05");
    // An invalid QDate clears the date, leaving the optional empty instead of holding an empty
    // string.
    model.setData(model.index(1, columnIndexOf(ColumnCode::ActualEndDate)), QDate());
    EXPECT_FALSE(document.project.rows[1]->actualEndDate);
}

TEST_F(TaskTableModelTest, RefreshesValuesWithoutAReset)
{
    buildTree();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Without beginReplacingTasks before it, reload announces changed values and keeps the views'
    // indexes.
    model.reload();
    EXPECT_EQ(resets.count(), 0);
    // Runs of rows in the order a view shows them: the parent, its children, the task after it.
    const QModelIndex parent = model.index(0, 0);
    // Both corners of a dataChanged range must share a parent, so the tree is split wherever the
    // level changes: the parent alone, its two children, then the last task. Column 17 is the last
    // of the 18.
    const std::vector<std::pair<QModelIndex, QModelIndex>> runs = {
        {parent, model.index(0, 17)},
        {model.index(0, 0, parent), model.index(1, 17, parent)},
        {model.index(1, 0), model.index(1, 17)},
    };
    // Checked strictly because the loop below uses the signal count to index the expected runs.
    ASSERT_EQ(changed.count(), int(runs.size()));
    for (int i = 0; i < changed.count(); ++i) {
        EXPECT_EQ(changed[i][0].value<QModelIndex>(), runs[std::size_t(i)].first);
        EXPECT_EQ(changed[i][1].value<QModelIndex>(), runs[std::size_t(i)].second);
    }

    // Children no view shows are not announced.
    changed.clear();
    // The predicate tells the model whether a row's children are on view. With none shown, nothing
    // separates the two top rows any more, so they join into one run that ends at row 1.
    model.refreshValues([](const QModelIndex&) { return false; });
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(1, 17));
}

TEST_F(TaskTableModelTest, ReplacingTheTreeResetsTheViews)
{
    buildTree();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Opens the reset that reload closes. In between the old rows are destroyed, so indexes
    // pointing to them must not be used.
    model.beginReplacingTasks();
    model.beginReplacingTasks();   // a second notice while replacing changes nothing
    document.project.rows.clear();
    document.project.rows.push_back(task(1, "only"));
    linkParents(document.project.rows, nullptr);
    model.reload();
    // Two opening notices and one reload still make one reset.
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 1).data().toString(), "only");
}

TEST_F(TaskTableModelTest, ChangesOfShapeMoveRowsInsteadOfResetting)
{
    buildTree();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    RowList& rows = document.project.rows;
    // The list holds pointers, so this reference stays valid while other rows are inserted, moved
    // and erased around it.
    Row& parent = *rows[0];
    // Persistent indexes follow their rows only if the model announces each change correctly,
    // which makes them the proof in the steps below.
    const QPersistentModelIndex alone = model.indexOf(*rows[1]);
    const QPersistentModelIndex b = model.indexOf(*parent.children[1]);

    // A new first child of the parent.
    model.taskWillBeInserted(&parent, 0);
    parent.children.insert(parent.children.begin(), task(0, "new"));
    linkChildren(parent.children, &parent);
    model.taskInserted();
    EXPECT_EQ(b.row(), 2);

    // "alone" moves under the parent, between "new" and "a".
    model.taskWillMove(*rows[1], &parent, 1);
    // The row is taken out before its slot is erased; otherwise erasing would destroy the task
    // that is being moved.
    auto moved = std::move(rows[1]);
    rows.erase(rows.begin() + 1);
    parent.children.insert(parent.children.begin() + 1, std::move(moved));
    linkChildren(parent.children, &parent);
    model.taskMoved();
    EXPECT_EQ(alone.parent(), model.index(0, 0));
    EXPECT_EQ(alone.row(), 1);

    // "new" moves down its own list, to the end.
    model.taskWillMove(*parent.children[0], &parent, 3);
    std::rotate(parent.children.begin(), parent.children.begin() + 1, parent.children.end());
    linkChildren(parent.children, &parent);
    model.taskMoved();
    EXPECT_EQ(model.index(3, 1, model.index(0, 0)).data().toString(), "new");

    // "b" leaves with its place.
    model.taskWillBeRemoved(*parent.children[2]);
    parent.children.erase(parent.children.begin() + 2);
    linkChildren(parent.children, &parent);
    model.taskRemoved();
    // A persistent index turns invalid when its row is removed, instead of sliding on to the next
    // one.
    EXPECT_FALSE(b.isValid());
    EXPECT_EQ(resets.count(), 0);
    // "alone", "a" and "new" are left.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 3);
}

} // namespace
} // namespace tarnel
