// Recovery copies in the window: written after edits, offered after a crash and brought back
// byte for byte, gone after a save or a refusal, set aside when unreadable.
#include "shell/MainWindowTest.h"

#include "document/file/StorageObject.h"
#include "shell/plan/RecoveryKeeper.h"
#include "table/TaskTableModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace tarnel {
namespace {

// Answers the message boxes that show while it lives: the first button (确定) or the last (取消);
// or, given texts, the first button of each box with one of them, Escape for "Escape".
class Answers {
public:
    explicit Answers(bool yes)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, yes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told.append(box->text());
                (yes ? box->buttons().constFirst() : box->buttons().constLast())->click();
            }
        });
        m_timer.start(10);
    }
    explicit Answers(QStringList buttons)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, buttons] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            told.append(box->text());
            for (const QString& text : buttons) {
                if (text == QStringLiteral("Escape"))
                    return QTest::keyClick(box, Qt::Key_Escape);
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == text)
                        return button->click();
            }
        });
        m_timer.start(10);
    }
    QStringList told;

private:
    QTimer m_timer;
};

class RecoveryTest : public MainWindowTest {
protected:
    test::TempFolder folder;

    std::string openPlan()
    {
        const std::string path = test::writeFile(
            folder, "plan.trl", test::projectJson(test::taskJson("A", 1, "one") + "," + test::taskJson("B", 2, "two")));
        const Answers ok(true);
        view.commands().openHandedOverFiles({path});
        return path;
    }

    void edit(const char* name)
    {
        TaskTableModel& model = view.model();
        model.setData(model.indexOf(*view.document().project.rows[1], columnIndexOf(ColumnCode::Task)),
                      QString::fromUtf8(name));
    }

    void writeCopy()
    {
        // The news of a copy written earlier (before a save, say) is not this one's.
        view.recovery().waitForDisk();
        QCoreApplication::processEvents();
        QSignalSpy written(&view.recovery(), &RecoveryKeeper::copyWritten);
        view.recovery().writeNow();
        ASSERT_TRUE(written.wait(5000));
    }

    // As a process killed in the middle leaves its copy: locked by a process that runs no more.
    void leaveAsAfterACrash(const std::string& key)
    {
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        ::waitpid(ended, nullptr, 0);
        const std::string lock = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()
                                 + "/recovery/" + key + ".lock";
        test::writeText(lock, std::to_string(ended));
    }

    // Chooses `path` in the next file dialog, as the user does.
    static void chooseInNextFileDialog(const std::string& path)
    {
        QTimer::singleShot(0, [path = QString::fromStdString(path)] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept");
        });
    }

    std::string keyOfOpenPlan() const
    {
        return RecoveryCopies::keyOf(view.document().savedFilePath, view.document().fileUuid);
    }
};

TEST_F(RecoveryTest, EditsComeBackAfterACrashByteForByte)
{
    const std::string path = openPlan();
    edit("edited, not saved");
    writeCopy();
    const std::string expected = *writeStorageObject(view.document().project, view.document().fileUuid);
    leaveAsAfterACrash(keyOfOpenPlan());

    // The next start: a new window, an empty plan, and the copy offered.
    MainWindow next{clock};
    ProjectView& nextView = next.projectView();
    Answers recover(true);
    nextView.offerRecovery();
    ASSERT_FALSE(recover.told.isEmpty());
    EXPECT_TRUE(recover.told.front().startsWith(QStringLiteral("恢复未保存的修改？\nplan.trl（")));
    ASSERT_EQ(nextView.document().project.rows.size(), 2u);
    EXPECT_EQ(nextView.document().project.rows[1]->task, "edited, not saved");
    EXPECT_TRUE(nextView.document().unsavedChanges);
    EXPECT_EQ(next.windowTitle(), "Tarnel - plan.trl（未保存）");
    EXPECT_FALSE(nextView.history().canUndo());

    // Saved, it goes to the file it belongs to, as the crashed window would have written it.
    nextView.commands().save();
    EXPECT_EQ(test::readText(path), expected);
    nextView.recovery().waitForDisk();
    EXPECT_TRUE(nextView.recovery().copies().unclaimed().empty());
    EXPECT_FALSE(nextView.recovery().copies().unclaimedFor(std::string(path), ""));
}

// The window of a real process that is killed after its edits, before any save. The test runs
// itself as that process, with the folder of the plan in this variable.
constexpr char killedWindowFolder[] = "TARNEL_KILLED_WINDOW_FOLDER";
constexpr char killedWindowReady[] = "edits kept, waiting to be killed";

TEST_F(RecoveryTest, EditsComeBackAfterTheProcessIsKilled)
{
    if (qEnvironmentVariableIsSet(killedWindowFolder)) {
        // The process to be killed: opens the plan, edits it, waits for its own copy (no push from
        // the test), keeps what a save would have written, and waits.
        const std::string planFolder = qEnvironmentVariable(killedWindowFolder).toStdString();
        const Answers ok(true);
        view.commands().openHandedOverFiles({planFolder + "/plan.trl"});
        QSignalSpy written(&view.recovery(), &RecoveryKeeper::copyWritten);
        edit("typed, then killed");
        view.model().setData(view.model().indexOf(*view.document().project.rows[0], columnIndexOf(ColumnCode::Days)),
                           QStringLiteral("7"));
        ASSERT_TRUE(written.wait(10000));
        std::ofstream(planFolder + "/expected.trl", std::ios::binary)
            << *writeStorageObject(view.document().project, view.document().fileUuid);
        std::printf("%s\n", killedWindowReady);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }

    const std::string path = test::writeFile(
        folder, "plan.trl", test::projectJson(test::taskJson("A", 1, "one") + "," + test::taskJson("B", 2, "two")));
    const std::string original = test::readText(path);
    QProcess killed;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(killedWindowFolder), QString::fromStdString(folder.path().string()));
    killed.setProcessEnvironment(environment);
    killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    killed.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=RecoveryTest.EditsComeBackAfterTheProcessIsKilled")});
    QByteArray said;
    while (!said.contains(killedWindowReady) && killed.waitForReadyRead(30000))
        said += killed.readAllStandardOutput();
    ASSERT_TRUE(said.contains(killedWindowReady)) << said.toStdString();
    ::kill(pid_t(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(10000));
    EXPECT_EQ(test::readText(path), original);

    // The next start offers the edits; saved, they are what the killed window would have saved.
    MainWindow next{clock};
    ProjectView& nextView = next.projectView();
    const Answers recover(true);
    nextView.offerRecovery();
    ASSERT_EQ(recover.told.size(), 1);
    EXPECT_TRUE(nextView.document().unsavedChanges);
    nextView.commands().save();
    EXPECT_EQ(test::readText(path), test::readText(folder.path() / "expected.trl"));
    EXPECT_EQ(nextView.document().project.rows[1]->task, "typed, then killed");
}

TEST_F(RecoveryTest, ACopyGoesWhenSavedOrRefusedAndIsSetAsideWhenUnreadable)
{
    openPlan();
    edit("saved");
    writeCopy();
    const RecoveryCopies& copies = view.recovery().copies();
    ASSERT_TRUE(copies.read(keyOfOpenPlan()));
    view.commands().save();
    view.recovery().waitForDisk();
    EXPECT_FALSE(copies.read(keyOfOpenPlan()));

    // Put off in any way but a deliberate delete: kept for the next start.
    edit("refused");
    writeCopy();
    leaveAsAfterACrash(keyOfOpenPlan());
    const QStringList keptBy[] = {{"Escape"}, {"以后再说"}, {"删除副本…", "取消"}};
    for (const QStringList& answers : keptBy) {
        SCOPED_TRACE(answers.join(' ').toStdString());
        Answers putOff(answers);
        view.offerRecovery();
        EXPECT_EQ(putOff.told.size(), answers.size());
        EXPECT_TRUE(copies.read(keyOfOpenPlan()));
        EXPECT_EQ(view.document().project.rows[1]->task, "refused");
    }
    {
        Answers refuse(QStringList{"删除副本…", "确定"});
        view.offerRecovery();
        ASSERT_EQ(refuse.told.size(), 2);
        EXPECT_EQ(refuse.told[1], QStringLiteral("确定删除这份恢复副本吗？其中未保存的修改将无法找回。"));
    }
    EXPECT_FALSE(copies.read(keyOfOpenPlan()));

    // Unreadable: set aside with a message, and the plan open stays as it is.
    const std::string key = RecoveryCopies::keyOf(std::nullopt, "BROKEN");
    ASSERT_TRUE(copies.write(key, "{\"fileUuid\":\"BROKEN\",\"rows\":[", std::nullopt));
    Answers recover(true);
    view.offerRecovery();
    ASSERT_EQ(recover.told.size(), 2);
    EXPECT_TRUE(recover.told[1].startsWith(QStringLiteral("这份恢复副本无法读取，已移到：")));
    EXPECT_EQ(view.document().project.rows[1]->task, "refused");
    EXPECT_TRUE(copies.unclaimed().empty());
}

TEST_F(RecoveryTest, TheCopyFollowsUndoAndRedoAcrossASave)
{
    openPlan();
    const RecoveryCopies& copies = view.recovery().copies();
    edit("saved name");
    view.commands().save();
    view.recovery().waitForDisk();

    // Undone past the save: changes to save again, and so a copy.
    view.history().undo();
    EXPECT_TRUE(view.document().unsavedChanges);
    EXPECT_EQ(window.windowTitle(), "Tarnel - plan.trl（未保存）");
    writeCopy();
    EXPECT_TRUE(copies.read(keyOfOpenPlan()));

    // Redone back to the saved state: nothing to save, and the copy goes.
    view.history().redo();
    EXPECT_FALSE(view.document().unsavedChanges);
    EXPECT_EQ(window.windowTitle(), "Tarnel - plan.trl");
    view.recovery().waitForDisk();
    EXPECT_FALSE(copies.read(keyOfOpenPlan()));
}

// An imported plan was never saved anywhere: taking back an edit leaves it with changes to save and
// its recovery copy, and closing asks first.
TEST_F(RecoveryTest, AnImportedPlanKeepsItsChangesAndItsCopyThroughAnEditAndItsUndo)
{
    const std::string xml = test::writeFile(
        folder, "plan.xml",
        R"(<Project xmlns="http://schemas.microsoft.com/project"><Tasks>)"
        R"(<Task><UID>1</UID><Name>first</Name><OutlineLevel>1</OutlineLevel><Duration>PT8H0M0S</Duration></Task>)"
        R"(<Task><UID>2</UID><Name>second</Name><OutlineLevel>1</OutlineLevel><Duration>PT16H0M0S</Duration></Task>)"
        R"(</Tasks></Project>)");
    chooseInNextFileDialog(xml);
    {
        const Answers ok(true);
        view.commands().importMspdi();
    }
    ASSERT_EQ(view.document().project.rows.size(), 2u);
    EXPECT_TRUE(view.document().unsavedChanges);
    EXPECT_EQ(window.windowTitle(), "Tarnel - 未命名.trl（未保存）");

    edit("renamed");
    view.history().undo();
    EXPECT_EQ(view.document().project.rows[1]->task, "second");
    EXPECT_TRUE(view.document().unsavedChanges);
    EXPECT_EQ(window.windowTitle(), "Tarnel - 未命名.trl（未保存）");
    writeCopy();
    EXPECT_TRUE(view.recovery().copies().read(keyOfOpenPlan()));

    const Answers no(false);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(no.told, QStringList{QStringLiteral("您当前的项目计划已经修改，您确定放弃保存吗？")});
}

// An edit typed just before a save is in the recovery copy before the file is written: a save
// stopped part way, or failing, loses nothing.
TEST_F(RecoveryTest, AnEditIsInTheCopyBeforeASaveBegins)
{
    const std::string path = openPlan();
    edit("typed just before saving");
    // The plan's file has become a folder: the save fails, and the edit is only in the copy.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    {
        const Answers ok(true);
        view.commands().save();
    }
    EXPECT_TRUE(view.document().unsavedChanges);
    EXPECT_EQ(window.windowTitle(), "Tarnel - plan.trl（未保存）");
    const auto copy = view.recovery().copies().read(keyOfOpenPlan());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->find("typed just before saving"), std::string::npos);
}

} // namespace
} // namespace tarnel
