// The main view and window: the deferred recalculation and its redraw, typing that survives a
// redraw, the project date pickers, closing or quitting with unsaved changes, structure from the
// keyboard and the tray.
#include "shell/ProjectViewTest.h"

#include "document/file/FileNormalisation.h"
#include "document/file/StorageObject.h"
#include "shell/paper/DiagramExport.h"
#include "shell/window/ProjectView.h"

#include "diagram/DaySettingDialog.h"
#include "diagram/DiagramPane.h"
#include "document/TestSupport.h"
#include "platform/EmptyableDateEdit.h"
#include "shell/settings/ViewSettings.h"
#include "shell/window/MainWindow.h"
#include "shell/window/TrayIcon.h"
#include "table/ResourceChooserDialog.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QHeaderView>
#include <QSplitter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

// Drives a shown main window through its model, cell editors, menu actions and key presses, then
// checks the project rows, the unsaved flag and the title. The fixture supplies the window, its
// view and a clock; a test fills the project with addTasks, key presses or a file, acts, and reads
// back the document or the table. Recalculation runs later than its request, so computed dates are
// read after the redraw. Boxes and dialogs block their caller, so their answers are queued
// beforehand.
TEST_F(ProjectViewTest, StartsWithAnUntitledProjectFromToday)
{
    EXPECT_EQ(MainWindow::current(), &window);
    EXPECT_EQ(window.windowTitle(), "Tarnel - 未命名.trl");
    EXPECT_EQ(view.projStartDateEdit().date(), QDate(2024, 3, 4));
    EXPECT_EQ(view.myStartDateEdit().date(), QDate(2024, 3, 4));
    EXPECT_EQ(view.projPlanningEndDateEdit().date(), QDate(2024, 4, 3));
    EXPECT_FALSE(view.document().fileUuid.empty());
}

// The redraw must refresh computed cells without resetting the model, because a reset would drop
// the open editor and its text. Task two follows task one: 3 days from 2024/03/04 fill the 4th,
// 5th and 6th, so two starts on 2024/03/07.
TEST_F(ProjectViewTest, RedrawShowsNewValuesAndKeepsTheTypedText)
{
    addTasks({"one", "two"});
    view.document().project.rows[0]->days = 3;
    view.document().project.rows[1]->prevTasks = "1";
    QSignalSpy resets(&view.model(), &QAbstractItemModel::modelReset);

    TaskTreeView& table = view.taskTree();
    const QModelIndex name = view.model().index(1, columnIndexOf(ColumnCode::Task));
    QLineEdit* editor = openEditor(name);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "typing");

    view.requestRecalculation(std::nullopt, nullptr);
    waitForRedraw();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(table.indexWidget(name), editor);
    EXPECT_EQ(editor->text(), "typing");
    EXPECT_EQ(view.model().index(1, columnIndexOf(ColumnCode::PredictStartDate)).data().toString(), "2024/03/07");

    // A command writes the open editor first.
    view.commitOpenEditor();
    EXPECT_EQ(view.document().project.rows[1]->task, "typing");
    EXPECT_TRUE(view.document().unsavedChanges);
    EXPECT_EQ(window.windowTitle(), "Tarnel - 未命名.trl（未保存）");
}

// An editor whose text was not changed must not write it back. EXPECT_EQ compares the doubles
// exactly, so 2.555 rewritten from a rounded text would fail.
TEST_F(ProjectViewTest, ClosingAnEditorUnchangedWritesNothing)
{
    addTasks({"one"});
    view.document().project.rows[0]->days = 2.555;
    ASSERT_NE(openEditor(view.model().index(0, columnIndexOf(ColumnCode::Days))), nullptr);
    view.taskTree().setCurrentIndex(view.model().index(0, 0));   // leaves the cell
    EXPECT_EQ(view.document().project.rows[0]->days, 2.555);
    EXPECT_FALSE(view.document().unsavedChanges);
}

// Emitting dateChanged by hand stands in for the user's choice. The first date is the one a new
// project already has; an emptied picker stores no date at all, which counts as a change.
TEST_F(ProjectViewTest, AProjectDateThatChangesMarksTheDocument)
{
    EmptyableDateEdit& end = view.projPlanningEndDateEdit();
    end.setDate(QDate(2024, 4, 3));
    emit end.dateChanged();   // the same day: nothing to save
    EXPECT_FALSE(view.document().unsavedChanges);

    end.setDate(std::nullopt);
    emit end.dateChanged();
    EXPECT_FALSE(view.document().project.projPlanningEndDate);
    EXPECT_TRUE(view.document().unsavedChanges);
    EXPECT_EQ(window.windowTitle(), "Tarnel - 未命名.trl（未保存）");
}

// Ctrl+Q and closing the window must both ask, and 取消 must leave the window open. Each answer is
// queued first because the call does not return while the box is up; the zero timer fires inside
// the box's own event loop.
TEST_F(ProjectViewTest, ClosingOrQuittingWithUnsavedChangesAsksFirst)
{
    addTasks({"one"});
    // The edit goes through the model, which marks the document; rows added by addTasks alone
    // leave it unmarked.
    view.model().setData(view.model().index(0, columnIndexOf(ColumnCode::Task)), QStringLiteral("edited"));
    QAction* quit = nullptr;
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q))
                quit = action;
    ASSERT_NE(quit, nullptr);

    answerNextMessageBox("取消");
    quit->trigger();
    EXPECT_TRUE(window.isVisible());
    answerNextMessageBox("取消");
    EXPECT_FALSE(window.close());

    answerNextMessageBox("确定");
    EXPECT_TRUE(window.close());
}

// No answer is queued here, so a question would leave close() waiting in its box.
TEST_F(ProjectViewTest, ClosingWithoutChangesAsksNothing)
{
    EXPECT_TRUE(window.close());
}

// While a file is read or written with its progress shown, the command holds the project: the
// window stays, without asking anything.
TEST_F(ProjectViewTest, TheWindowStaysWhileAFileIsReadOrWritten)
{
    // Set by hand in place of a running file command. Once cleared, the same close succeeds, since
    // nothing in the project has changed.
    view.document().workingOnFile = true;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    view.document().workingOnFile = false;
    EXPECT_TRUE(window.close());
}

} // namespace
} // namespace tarnel

namespace tarnel {
namespace {

// The tree as lines "number name", indented two spaces a level.
std::vector<std::string> outline(const RowList& rows)
{
    std::vector<std::string> lines;
    forEachDepthFirst(rows, [&](const Row& row) {
        // Depth is counted from the parent pointers, not from the walk, so a row moved without
        // updating its parent link shows the wrong indent. Two ancestors give four spaces.
        int depth = 0;
        for (const Row* up = row.parent; up; up = up->parent)
            ++depth;
        lines.push_back(std::string(std::size_t(depth) * 2, ' ') + std::to_string(row.no) + " " + row.task.str());
    });
    return lines;
}

class StructureInWindowTest : public ProjectViewTest {
protected:
    TaskTreeView& table = view.taskTree();

    // Sends the keys to whichever widget has focus, as real typing would. The window must be
    // active and a widget focused, or there is no receiver.
    void press(QKeyCombination keys)
    {
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
    }

    // Relies on each structure command selecting the task it made. A failed ASSERT leaves only
    // this helper, so the test goes on and its outline check shows the missing name.
    void rename(const char* name)
    {
        Row* task = view.taskCommands().selectedTask();
        ASSERT_NE(task, nullptr);
        view.model().setData(view.model().indexOf(*task, columnIndexOf(ColumnCode::Task)), QString::fromUtf8(name));
    }
};

// Insert makes the first task, Ctrl+Shift+Return a child of the selected one, and Ctrl+Return a
// sibling after it. Review therefore starts beside step; Alt+Shift+Left lifts it to package's
// level, and Alt+Shift+Right puts it back under package.
TEST_F(StructureInWindowTest, BuildsAThreeLevelPlanFromTheKeyboard)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table.setFocus();
    press(Qt::Key_Insert);
    rename("phase");
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Return);
    rename("package");
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Return);
    rename("step");
    press(Qt::CTRL | Qt::Key_Return);
    rename("review");
    press(Qt::ALT | Qt::SHIFT | Qt::Key_Left);
    EXPECT_EQ(outline(view.document().project.rows),
              (std::vector<std::string>{"1 phase", "  2 package", "    3 step", "  4 review"}));
    EXPECT_EQ(view.taskCommands().selectedTask()->task, "review");

    press(Qt::ALT | Qt::SHIFT | Qt::Key_Right);
    EXPECT_EQ(outline(view.document().project.rows),
              (std::vector<std::string>{"1 phase", "  2 package", "    3 step", "    4 review"}));
    EXPECT_TRUE(table.isExpanded(view.model().indexOf(*view.document().project.rows[0]->children[0])));

    // Saved and read back, the plan has the same tree, numbers and lists.
    view.document().project.rows[0]->children[0]->children[1]->prevTasks = "3";
    // Goes through the file's text, so whatever the writer or reader drops shows as a difference.
    // The list "3" on review names step by its number, so the numbers must survive too.
    const auto text = writeStorageObject(view.document().project, view.document().fileUuid);
    ASSERT_TRUE(text);
    auto read = readStorageObject(*text);
    ASSERT_TRUE(read);
    const Project reopened = std::move(adoptStorageObject(std::move(*read), clock).project);
    EXPECT_EQ(outline(reopened.rows), outline(view.document().project.rows));
    EXPECT_EQ(reopened.rows[0]->children[0]->children[1]->prevTasks, "3");

    // Delete removes the selected task; the row after it is selected in its place.
    table.selectionModel()->setCurrentIndex(view.model().indexOf(*view.document().project.rows[0]->children[0]),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table.setFocus();
    // Package goes together with its two children, leaving phase alone. No row follows it, so
    // nothing is selected afterwards.
    press(Qt::Key_Delete);
    EXPECT_EQ(outline(view.document().project.rows), (std::vector<std::string>{"1 phase"}));
    EXPECT_FALSE(view.taskCommands().selectedTask());
    EXPECT_TRUE(view.document().unsavedChanges);
}

// Delete also removes tasks in the table, so while a cell is edited the key must reach the editor
// and leave both rows in place.
TEST_F(StructureInWindowTest, DeleteInACellBeingEditedDeletesText)
{
    addTasks({"one", "two"});
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* editor = openEditor(view.model().index(0, columnIndexOf(ColumnCode::Task)));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // This also clears any selection; with "one" wholly selected, Delete would empty the cell
    // instead of leaving "ne".
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), "ne");
    EXPECT_EQ(view.document().project.rows.size(), 2u);
}

TEST_F(StructureInWindowTest, DropsMoveTasksAndForeignDragsAreRefused)
{
    addTasks({"A", "B", "C"});
    const QModelIndex a = view.model().index(0, 0);
    // The invalid parent means the top level, and the position counts rows as they stand before
    // the move: 2 is the gap between B and C, so A lands second. Counted after A's removal, 2
    // would put it last.
    emit table.taskDropped(a, QModelIndex(), 2);
    EXPECT_EQ(outline(view.document().project.rows), (std::vector<std::string>{"1 B", "2 A", "3 C"}));

    // Another application's drag, even one that carries the table's own type, never drops here.
    QMimeData data;
    data.setData(TaskTableModel::taskRowMimeType, {});
    data.setText("draggingRow");
    // The event is sent directly, with no drag of the table under way, so it has no source widget,
    // just like a drag from outside the program.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
} // namespace tarnel

namespace tarnel {
namespace {

// What the window remembers between runs, in settings of this test's own home: its size, the
// splitter, the columns, the zoom, the recent plans and each plan's expanded rows.
TEST_F(ProjectViewTest, RestartingKeepsTheWindowAsItWas)
{
    // Two parents with a child each let the test expand one and leave the other closed, so a
    // restart that opened every row or none would fail.
    test::TempFolder folder;
    const std::string path = test::writeFile(
        folder, "plan.trl",
        test::projectJson(test::taskJson("A", 1, "parent", "", test::taskJson("B", 2, "child"))
                          + "," + test::taskJson("C", 3, "other", "", test::taskJson("D", 4, "its child"))));
    MessageBoxesAnswered answered;
    view.commands().openHandedOverFiles({path});
    const QModelIndex parent = view.model().index(0, 0);
    view.taskTree().expand(parent);
    window.resize(900, 640);
    view.findChild<QSplitter*>()->setSizes({300, 600});
    view.taskTree().header()->resizeSection(columnIndexOf(ColumnCode::Resource), 177);
    view.diagram().setZoomLevel(ZoomLevel::Month);
    // Read back instead of assuming 300 and 600, because the splitter fits the sizes to the room
    // it has, less its handle.
    const QList<int> splitter = view.findChild<QSplitter*>()->sizes();
    ASSERT_TRUE(window.close());

    MainWindow again(clock);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    ProjectView& restarted = again.projectView();
    EXPECT_EQ(again.size(), QSize(900, 640));
    EXPECT_EQ(restarted.findChild<QSplitter*>()->sizes(), splitter);
    EXPECT_EQ(restarted.taskTree().header()->sectionSize(columnIndexOf(ColumnCode::Resource)), 177);
    EXPECT_EQ(restarted.diagram().zoomLevel(), ZoomLevel::Month);
    EXPECT_EQ(ViewSettings().recentFiles(), QStringList{QString::fromStdString(path)});
    // The file dialog starts in the plan's folder and offers it in its history.
    const QString planFolder = QFileInfo(QString::fromStdString(path)).absolutePath();
    // Shows that the callback reached its checks, since a failed ASSERT returns from the lambda
    // only. The timer is set before chooseFileToOpen because that call blocks until the dialog is
    // rejected.
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->directory().absolutePath(), planFolder);
        EXPECT_EQ(dialog->history(), QStringList{planFolder});
        asked = true;
        dialog->reject();
    });
    restarted.ui().chooseFileToOpen(prompt("打开"), "trl");
    EXPECT_TRUE(asked);
    restarted.commands().openHandedOverFiles({path});
    EXPECT_TRUE(restarted.taskTree().isExpanded(restarted.model().index(0, 0)));
    EXPECT_FALSE(restarted.taskTree().isExpanded(restarted.model().index(1, 0)));
}

// A single click arrives as Trigger and must leave the window minimised; DoubleClick brings it
// back.
TEST_F(ProjectViewTest, ATrayDoubleClickShowsTheMainWindow)
{
    TrayIcon tray;
    window.showMinimized();
    tray.activate(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isMinimized());
    tray.activate(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace tarnel
