// The main view under its dialogs: the resource chooser, the day dialog, another program's change
// of the open file, and plans replaced while a message is up.
#include "shell/ProjectViewTest.h"

#include "document/file/FileNormalisation.h"
#include "document/file/StorageObject.h"
#include "shell/paper/DiagramExport.h"
#include "shell/paper/PaperDialog.h"
#include "shell/window/ProjectView.h"

#include "diagram/DaySettingDialog.h"
#include "diagram/DiagramPane.h"
#include "document/TestSupport.h"
#include "platform/EmptyableDateEdit.h"
#include "shell/window/MainWindow.h"
#include "shell/window/TrayIcon.h"
#include "table/ResourceChooserDialog.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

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

// Runs `step` on the next modal dialog of type Dialog once it shows.
template <typename Dialog, typename Step>
void onNextDialog(Step step)
{
    // The zero timer fires once an event loop runs, in these tests the one of the dialog that the
    // next call opens, so this must be called before that call. `step` is copied because this
    // function has returned by then. Another type of dialog on top fails the test and `step` is
    // not run.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The step has to close the dialog itself, by accept, reject or a button; otherwise the
        // call that opened it does not return.
        step(*dialog);
    });
}

TEST_F(ProjectViewTest, TheResourceCellOpensTheChooserAndItsChoiceIsSaved)
{
    addTasks({"one"});
    onNextDialog<ResourceChooserDialog>([](ResourceChooserDialog& chooser) {
        chooser.inputNewResourceEdit().setText(QStringLiteral("王芳"));
        // Return enters the typed name in the chooser and leaves it open; accept() then confirms
        // the choice.
        QTest::keyClick(&chooser.inputNewResourceEdit(), Qt::Key_Return);
        chooser.accept();
    });
    // The whole dialog runs inside this call, so the row can be checked on the next line without
    // waiting.
    view.cellResourceButtonClicked(view.model().index(0, columnIndexOf(ColumnCode::Resource)));
    EXPECT_EQ(view.document().project.rows[0]->resource, "王芳");
    EXPECT_TRUE(view.document().unsavedChanges);

    // The name entered is offered the next time, in this run or the next.
    QStringList offered;
    // Capturing `offered` by reference is sound because the step runs within the cell's click
    // below, while the list still exists.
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
        dialog.setDayClicked();
    });
    // The signal is emitted by hand in place of a mouse click on the header. The dialog opens and
    // closes within the emit, so the day is already in the map afterwards.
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

    // Drops the messages of the first opening, so that the front entry below is the question about
    // the changed file.
    told.clear();
    test::writeText(folder / "plan.trl", test::projectJson(test::taskJson("A", 1, "theirs")));
    // Polls with events running, since the change is noticed some time after the write. The check
    // for rows comes first because rows[0] must not be read from an empty plan.
    QTRY_VERIFY_WITH_TIMEOUT(!view.document().project.rows.empty()
                                 && view.document().project.rows[0]->task == "theirs",
                             5000);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.front(), QStringLiteral("项目文件已被其他程序修改。要重新读入文件吗？"));

    // The watch goes on after the file was replaced, and our own save is no news.
    told.clear();
    view.commands().save();
    // An absence can't be polled for: the wait gives a mistaken notice of our own save time to
    // appear before the list is checked.
    QTest::qWait(600);
    EXPECT_TRUE(told.isEmpty());
    // The name differs from "theirs", so the poll below can't be met by the plan already held.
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
    // Opening gives the first message and the removal a second one later, hence the wait for two.
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 5000);
    EXPECT_EQ(told[0], QStringLiteral("已完成文件读入！"));
    // The two numbers are 9 in task 2, as there are three tasks, and 3 in task 3, which is the
    // task itself. The 1 in task 3 is usable and stays, so its list "3,1" becomes "1".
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
    // Two tasks here and one in the changed file: the row count alone tells later whether the file
    // was read again.
    const std::string path = test::writeFile(
        folder, "plan.trl", test::projectJson(test::taskJson("A", 1, "ours") + "," + test::taskJson("B", 2, "two")));
    MessageBoxesAnswered answered;
    view.commands().openHandedOverFiles({path});
    ASSERT_EQ(view.document().project.rows.size(), 2u);
    const Row* shown = view.document().project.rows[0].get();

    // Proves that the steps under the preview ran to their end. A failed check in a timer's lambda
    // leaves just the lambda, and print() could return without any preview.
    bool previewed = false;
    const auto underPreview = [&] {
        QTRY_VERIFY(qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()));
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        test::writeText(folder / "plan.trl", test::projectJson(test::taskJson("A", 1, "theirs")));
        // Events run during this wait, so a reading that was not held back would replace the rows
        // here.
        QTest::qWait(800);
        // The pages still show tasks the window holds: nothing was read again under them.
        EXPECT_EQ(view.document().project.rows[0].get(), shown);
        // Turning the pages makes the preview paint them again, now that the file has changed,
        // from the tasks the window still holds.
        preview->findChild<QPrintPreviewWidget*>()->setPortraitOrientation();
        previewed = true;
        preview->reject();
    };
    // The page layout first, as it stands; then the preview, once the layout's loop has ended.
    QTimer::singleShot(0, [&] {
        auto* layout = qobject_cast<PaperDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(layout);
        layout->accept();
        QTimer::singleShot(0, underPreview);
    });
    // Both dialogs run inside this call, one after the other, which also keeps the locals captured
    // by reference alive for the timers.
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
    // With the answering stopped, the message stays up through the write and the wait, so the
    // notice of a.trl has time to arrive in the middle of opening b.trl. Starting the answering
    // again lets the opening finish.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        test::writeText(folder / "a.trl", test::projectJson(test::taskJson("A", 1, "a changed")));
        QTest::qWait(800);
        answered.answering.start(20);
    });
    view.commands().openHandedOverFiles({second});
    // A notice of the first file that comes late would show up here, after the second plan is in
    // place.
    QTest::qWait(800);
    EXPECT_EQ(view.document().savedFilePath, second);
    ASSERT_EQ(view.document().project.rows.size(), 2u);
    EXPECT_EQ(view.document().project.rows[0]->task, "b");
    EXPECT_FALSE(answered.told.contains(QStringLiteral("项目文件已被其他程序修改。要重新读入文件吗？")));
}

TEST_F(ProjectViewTest, NoRecalculationRunsWhileAFileIsReadOrWritten)
{
    QSignalSpy redrawn(&view, &ProjectView::redrawn);
    // Set by hand to hold the state of a file being read for as long as the test needs.
    view.document().workingOnFile = true;
    view.requestRecalculation(std::nullopt, nullptr);
    QTest::qWait(600);
    EXPECT_EQ(redrawn.count(), 0);
    view.document().workingOnFile = false;
    // The held request is kept, not dropped: the redraw comes after the flag is cleared, without a
    // second request.
    EXPECT_TRUE(redrawn.wait(2000));
}

TEST_F(ProjectViewTest, APlanReplacedUnderARefusedCommitsMessageLeavesTheCommitSound)
{
    test::TempFolder folder;
    const std::string path = test::writeFile(
        folder, "plan.trl", test::projectJson(test::taskJson("A", 1, "one") + "," + test::taskJson("B", 2, "two")));
    {
        // The block ends the automatic answering before the refusal comes up, so that its message
        // stays open for the timer below to work under it.
        MessageBoxesAnswered answered;
        view.commands().openHandedOverFiles({path});
    }
    // Under the refusal's message the file changes and is read again, as a change told in the
    // last moment of the message's event loop is.
    QStringList told;
    QTimer::singleShot(0, [&] {
        told.append(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text());
        test::writeText(folder / "plan.trl", test::projectJson(test::taskJson("C", 1, "theirs")));
        // Answers the boxes of the second reading, which come up over the refusal. Once they are
        // closed the refusal is the active modal widget again, and its first button ends it.
        MessageBoxesAnswered rereading;
        view.commands().fileChangedOnDisk();
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->buttons().constFirst()->click();
    });
    // This reference is good until setData: the reading under the message replaces the rows, so
    // `second` must not be used after that call.
    Row& second = *view.document().project.rows[1];
    // The plan has two tasks, so 20 names none and the commit is refused. setData still returns
    // true, after the plan it was called for has been replaced.
    EXPECT_TRUE(view.model().setData(view.model().indexOf(second, columnIndexOf(ColumnCode::PrevTasks)),
                                   QStringLiteral("20SS")));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("前置任务没有修改：")));
    ASSERT_EQ(view.document().project.rows.size(), 1u);
    EXPECT_EQ(view.document().project.rows[0]->task, "theirs");
}

} // namespace
} // namespace tarnel
