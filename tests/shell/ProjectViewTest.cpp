// The main view and window: the deferred recalculation and its redraw, typing that survives a
// redraw, the project date pickers, and closing or quitting with unsaved changes.
#include "document/FileNormalisation.h"
#include "document/StorageObject.h"
#include "shell/DiagramExport.h"
#include "shell/ProjectView.h"
#include "shell/MainWindowTest.h"

#include "document/TestSupport.h"
#include "platform/EmptyableDateEdit.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "diagram/DaySettingDialog.h"
#include "diagram/DiagramPane.h"
#include "table/ResourceChooserDialog.h"
#include "table/TaskTreeView.h"
#include "table/TaskTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnel {
namespace {


// Answers the next modal message box with the button whose text is `answer`.
void answerNextMessageBox(const QString& answer)
{
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                return button->click();
        FAIL() << "no button " << answer.toStdString();
    });
}

// Answers message boxes as they come, with their first button (确定), keeping their texts.
struct MessageBoxesAnswered {
    QStringList told;
    QTimer answering;

    MessageBoxesAnswered()
    {
        QObject::connect(&answering, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told.append(box->text());
                box->buttons().constFirst()->click();
            }
        });
        answering.start(20);
    }
};

class ProjectViewTest : public MainWindowTest {
protected:
    // An editor opened on the cell, as a double click opens it.
    QLineEdit* openEditor(const QModelIndex& cell)
    {
        view.taskTree().setCurrentIndex(cell);
        view.taskTree().edit(cell);
        return qobject_cast<QLineEdit*>(view.taskTree().indexWidget(cell));
    }

    // Top-level tasks named as given, shown in the table.
    void addTasks(std::initializer_list<const char*> names)
    {
        view.model().beginReplacingTasks();
        for (const char* name : names)
            view.document().project.rows.push_back(test::task(0, name));
        std::int64_t counter = 1;
        renumber(view.document().project.rows, counter);
        linkParents(view.document().project.rows, nullptr);
        view.model().reload();
    }
};

TEST_F(ProjectViewTest, StartsWithAnUntitledProjectFromToday)
{
    EXPECT_EQ(MainWindow::current(), &window);
    EXPECT_EQ(window.windowTitle(), "Tarnel - 未命名.trl");
    EXPECT_EQ(view.projStartDateEdit().date(), QDate(2024, 3, 4));
    EXPECT_EQ(view.myStartDateEdit().date(), QDate(2024, 3, 4));
    EXPECT_EQ(view.projPlanningEndDateEdit().date(), QDate(2024, 4, 3));
    EXPECT_FALSE(view.document().fileUuid.empty());
}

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

TEST_F(ProjectViewTest, ClosingAnEditorUnchangedWritesNothing)
{
    addTasks({"one"});
    view.document().project.rows[0]->days = 2.555;
    ASSERT_NE(openEditor(view.model().index(0, columnIndexOf(ColumnCode::Days))), nullptr);
    view.taskTree().setCurrentIndex(view.model().index(0, 0));   // leaves the cell
    EXPECT_EQ(view.document().project.rows[0]->days, 2.555);
    EXPECT_FALSE(view.document().unsavedChanges);
}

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

TEST_F(ProjectViewTest, ClosingOrQuittingWithUnsavedChangesAsksFirst)
{
    addTasks({"one"});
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

TEST_F(ProjectViewTest, ClosingWithoutChangesAsksNothing)
{
    EXPECT_TRUE(window.close());
}

// While a file is read or written with its progress shown, the command holds the project: the
// window stays, without asking anything.
TEST_F(ProjectViewTest, TheWindowStaysWhileAFileIsReadOrWritten)
{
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
        int depth = 0;
        for (const Row* up = row.parent; up; up = up->parent)
            ++depth;
        lines.push_back(std::string(std::size_t(depth) * 2, ' ') + std::to_string(row.no) + " " + row.task);
    });
    return lines;
}

class StructureInWindowTest : public ProjectViewTest {
protected:
    TaskTreeView& table = view.taskTree();

    void press(QKeyCombination keys)
    {
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
    }

    void rename(const char* name)
    {
        Row* task = view.taskCommands().selectedTask();
        ASSERT_NE(task, nullptr);
        view.model().setData(view.model().indexOf(*task, columnIndexOf(ColumnCode::Task)), QString::fromUtf8(name));
    }
};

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
    press(Qt::Key_Delete);
    EXPECT_EQ(outline(view.document().project.rows), (std::vector<std::string>{"1 phase"}));
    EXPECT_FALSE(view.taskCommands().selectedTask());
    EXPECT_TRUE(view.document().unsavedChanges);
}

TEST_F(StructureInWindowTest, DeleteInACellBeingEditedDeletesText)
{
    addTasks({"one", "two"});
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* editor = openEditor(view.model().index(0, columnIndexOf(ColumnCode::Task)));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), "ne");
    EXPECT_EQ(view.document().project.rows.size(), 2u);
}

TEST_F(StructureInWindowTest, DropsMoveTasksAndForeignDragsAreRefused)
{
    addTasks({"A", "B", "C"});
    const QModelIndex a = view.model().index(0, 0);
    emit table.taskDropped(a, QModelIndex(), 2);
    EXPECT_EQ(outline(view.document().project.rows), (std::vector<std::string>{"1 B", "2 A", "3 C"}));

    // Another application's drag, even one that carries the table's own type, never drops here.
    QMimeData data;
    data.setData(TaskTableModel::taskRowMimeType, {});
    data.setText("draggingRow");
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
} // namespace tarnel

namespace tarnel {
namespace {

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

namespace tarnel {
namespace {

// Runs `step` on the next modal dialog of type Dialog once it shows.
template <typename Dialog, typename Step>
void onNextDialog(Step step)
{
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
    });
}

TEST_F(ProjectViewTest, TheResourceCellOpensTheChooserAndItsChoiceIsSaved)
{
    addTasks({"one"});
    onNextDialog<ResourceChooserDialog>([](ResourceChooserDialog& chooser) {
        chooser.inputNewResourceEdit().setText(QStringLiteral("王芳"));
        QTest::keyClick(&chooser.inputNewResourceEdit(), Qt::Key_Return);
        chooser.accept();
    });
    view.cellResourceButtonClicked(view.model().index(0, columnIndexOf(ColumnCode::Resource)));
    EXPECT_EQ(view.document().project.rows[0]->resource, "王芳");
    EXPECT_TRUE(view.document().unsavedChanges);

    // The name entered is offered the next time, in this run or the next.
    QStringList offered;
    onNextDialog<ResourceChooserDialog>([&offered](ResourceChooserDialog& chooser) {
        offered = chooser.shownCandidates();
        chooser.reject();
    });
    view.cellResourceButtonClicked(view.model().index(0, columnIndexOf(ColumnCode::Resource)));
    EXPECT_TRUE(offered.contains(QStringLiteral("王芳")));
}

TEST_F(ProjectViewTest, ADayOfTheHeaderOpensTheDayDialog)
{
    onNextDialog<DaySettingDialog>([](DaySettingDialog& dialog) {
        dialog.onOffTypeBox().setCurrentIndex(0);
        dialog.clickedSetDayOnOff();
    });
    emit view.diagram().dayClicked(test::day("2024/03/09"));
    EXPECT_TRUE(view.document().project.dayOnMap.contains("2024/03/09"));
    EXPECT_TRUE(view.document().unsavedChanges);
}

TEST_F(ProjectViewTest, AnotherProgramsChangeOfTheOpenFileOffersToReadItAgain)
{
    test::TempFolder folder;
    const std::string path = test::writeFile(
        folder, "plan.trl", test::projectJson(test::taskJson("A", 1, "ours")));
    MessageBoxesAnswered answered;
    QStringList& told = answered.told;
    view.commands().openHandedOverFiles({path});
    ASSERT_EQ(view.document().project.rows.size(), 1u);

    told.clear();
    test::writeText(folder / "plan.trl", test::projectJson(test::taskJson("A", 1, "theirs")));
    QTRY_VERIFY_WITH_TIMEOUT(!view.document().project.rows.empty()
                                 && view.document().project.rows[0]->task == "theirs",
                             5000);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.front(), QStringLiteral("项目文件已被其他程序修改。要重新读入文件吗？"));

    // The watch goes on after the file was replaced, and our own save is no news.
    told.clear();
    view.commands().save();
    QTest::qWait(600);
    EXPECT_TRUE(told.isEmpty());
    test::writeText(folder / "plan.trl", test::projectJson(test::taskJson("A", 1, "theirs again")));
    QTRY_VERIFY_WITH_TIMEOUT(view.document().project.rows[0]->task == "theirs again", 5000);
}

TEST_F(ProjectViewTest, AfterOpeningAFileWithUnusableListsSaysOnceWhatWasRemoved)
{
    test::TempFolder folder;
    // Task 2 names no task; task 3 names itself and task 1.
    const std::string path = test::writeFile(
        folder, "plan.trl",
        test::projectJson(test::taskJson("A", 1, "a") + "," + test::taskJson("B", 2, "b", "9") + ","
                          + test::taskJson("C", 3, "c", "3,1")));
    MessageBoxesAnswered answered;
    QStringList& told = answered.told;
    view.commands().openHandedOverFiles({path});
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 5000);
    EXPECT_EQ(told[0], QStringLiteral("已完成文件读入！"));
    EXPECT_EQ(told[1], QStringLiteral("打开的文件中有无法使用的前置任务序号，已经删除：2 个序号，来自任务 2、3"));
    EXPECT_EQ(view.document().project.rows[2]->prevTasks, "1");

    // Said once: later recalculations have nothing more to remove, and say nothing.
    view.requestRecalculation(std::nullopt, nullptr);
    QTest::qWait(600);
    EXPECT_EQ(told.size(), 2);
}

TEST_F(ProjectViewTest, AChangeOfTheFileOnDiskUnderAPrintPreviewWaitsUntilItCloses)
{
    test::TempFolder folder;
    const std::string path = test::writeFile(
        folder, "plan.trl", test::projectJson(test::taskJson("A", 1, "ours") + "," + test::taskJson("B", 2, "two")));
    MessageBoxesAnswered answered;
    view.commands().openHandedOverFiles({path});
    ASSERT_EQ(view.document().project.rows.size(), 2u);
    const Row* shown = view.document().project.rows[0].get();

    bool previewed = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()));
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        test::writeText(folder / "plan.trl", test::projectJson(test::taskJson("A", 1, "theirs")));
        QTest::qWait(800);
        // The pages still show tasks the window holds: nothing was read again under them.
        EXPECT_EQ(view.document().project.rows[0].get(), shown);
        preview->findChild<QPrintPreviewWidget*>()->setPortraitOrientation();
        previewed = true;
        preview->reject();
    });
    view.diagramExport().print();
    EXPECT_TRUE(previewed);
    // Asked once the preview is gone.
    QTRY_VERIFY_WITH_TIMEOUT(view.document().project.rows.size() == 1u, 5000);
    EXPECT_EQ(answered.told.back(), QStringLiteral("已完成文件读入！"));
}

TEST_F(ProjectViewTest, AChangeOfTheOldFileWhileAnotherOpensLeavesTheNewPlanItsOwn)
{
    test::TempFolder folder;
    const std::string first = test::writeFile(folder, "a.trl", test::projectJson(test::taskJson("A", 1, "a")));
    const std::string second = test::writeFile(
        folder, "b.trl", test::projectJson(test::taskJson("B", 1, "b") + "," + test::taskJson("C", 2, "c")));
    MessageBoxesAnswered answered;
    view.commands().openHandedOverFiles({first});
    ASSERT_EQ(view.document().project.rows[0]->task, "a");

    // While the second file's "read" message is up, the first file changes on disk.
    answered.answering.stop();
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        test::writeText(folder / "a.trl", test::projectJson(test::taskJson("A", 1, "a changed")));
        QTest::qWait(800);
        answered.answering.start(20);
    });
    view.commands().openHandedOverFiles({second});
    QTest::qWait(800);
    EXPECT_EQ(view.document().savedFilePath, second);
    ASSERT_EQ(view.document().project.rows.size(), 2u);
    EXPECT_EQ(view.document().project.rows[0]->task, "b");
    EXPECT_FALSE(answered.told.contains(QStringLiteral("项目文件已被其他程序修改。要重新读入文件吗？")));
}

TEST_F(ProjectViewTest, NoRecalculationRunsWhileAFileIsReadOrWritten)
{
    QSignalSpy redrawn(&view, &ProjectView::redrawn);
    view.document().workingOnFile = true;
    view.requestRecalculation(std::nullopt, nullptr);
    QTest::qWait(600);
    EXPECT_EQ(redrawn.count(), 0);
    view.document().workingOnFile = false;
    EXPECT_TRUE(redrawn.wait(2000));
}

TEST_F(ProjectViewTest, APlanReplacedUnderARefusedCommitsMessageLeavesTheCommitSound)
{
    test::TempFolder folder;
    const std::string path = test::writeFile(
        folder, "plan.trl", test::projectJson(test::taskJson("A", 1, "one") + "," + test::taskJson("B", 2, "two")));
    {
        MessageBoxesAnswered answered;
        view.commands().openHandedOverFiles({path});
    }
    // Under the refusal's message the file changes and is read again, as a change told in the
    // last moment of the message's event loop is.
    QStringList told;
    QTimer::singleShot(0, [&] {
        told.append(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text());
        test::writeText(folder / "plan.trl", test::projectJson(test::taskJson("C", 1, "theirs")));
        MessageBoxesAnswered rereading;
        view.commands().fileChangedOnDisk();
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->buttons().constFirst()->click();
    });
    Row& second = *view.document().project.rows[1];
    EXPECT_TRUE(view.model().setData(view.model().indexOf(second, columnIndexOf(ColumnCode::PrevTasks)),
                                   QStringLiteral("20SS")));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("前置任务没有修改：")));
    ASSERT_EQ(view.document().project.rows.size(), 1u);
    EXPECT_EQ(view.document().project.rows[0]->task, "theirs");
}

} // namespace
} // namespace tarnel
