// A plan typed from the keyboard alone, as a new user types it: names, days, resources,
// predecessors and dates, row after row, and a wrong date taken back with Escape.
#include "shell/MainWindowTest.h"
#include "shell/paper/PaperDialog.h"

#include "shell/window/ShortcutListDialog.h"
#include "table/ResourceChooserDialog.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace tarnel {
namespace {

class KeyboardEntryTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Keys go where the keyboard is, one at a time, as the user types them; a Chinese character
    // arrives as an input method hands it over, as text without a key code of its own.
    static void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // The table closes an editor a moment after Return.
        QCoreApplication::processEvents();
    }

    static bool waitForFocus(QWidget* widget)
    {
        for (int tries = 0; tries < 500 && QApplication::focusWidget() != widget; ++tries)
            QTest::qWait(10);
        return QApplication::focusWidget() == widget;
    }

    const Row& task(std::size_t index) const { return *view.document().project.rows[index]; }
    ColumnCode currentColumn() const { return columnCodeAt(view.taskTree().currentIndex().column()); }
};

TEST_F(KeyboardEntryTest, ATwentyTaskPlanIsTypedWithoutTheMouse)
{
    ASSERT_EQ(QApplication::focusWidget(), &view.taskTree());
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        press(Qt::Key_Insert);
        // The new task's name is open for typing.
        ASSERT_EQ(currentColumn(), ColumnCode::Task);
        type(QStringLiteral("任务%1").arg(i));
        press(Qt::Key_Tab);
        ASSERT_EQ(currentColumn(), ColumnCode::Days);
        type(QString::number(1 + i % 3));
        press(Qt::Key_Tab);
        ASSERT_EQ(currentColumn(), ColumnCode::Resource);
        if (i % 5 == 0) {
            // Space opens the chooser; Return enters a name, Ctrl+Return confirms.
            QTimer::singleShot(0, [] {
                auto* chooser = qobject_cast<ResourceChooserDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(chooser, nullptr);
                // The keyboard arrives once the window system has made the chooser active.
                if (!waitForFocus(&chooser->inputNewResourceEdit())) {
                    ADD_FAILURE() << "the chooser's input does not have the keyboard";
                    return chooser->reject();
                }
                type(QStringLiteral("张三"));
                press(Qt::Key_Return);
                press(Qt::Key_Return, Qt::ControlModifier);
            });
            press(Qt::Key_Space);
            // As the window manager does when a dialog closes.
            window.activateWindow();
            ASSERT_TRUE(waitForFocus(&view.taskTree()));
        }
        press(Qt::Key_Tab);
        ASSERT_EQ(currentColumn(), ColumnCode::PrevTasks);
        if (i > 1)
            type(QString::number(i - 1));
        press(Qt::Key_Tab);
        ASSERT_EQ(currentColumn(), ColumnCode::PlanningStartDate);
        if (i == 1)
            type(QStringLiteral("2027/01/04"));
        press(Qt::Key_Return);
    }

    ASSERT_EQ(view.document().project.rows.size(), 20u);
    for (std::size_t k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const int i = int(k) + 1;
        EXPECT_EQ(task(k).task, QStringLiteral("任务%1").arg(i).toStdString());
        EXPECT_EQ(task(k).days, 1 + i % 3);
        EXPECT_EQ(task(k).prevTasks, i > 1 ? std::to_string(i - 1) : "");
        EXPECT_EQ(task(k).resource, i % 5 == 0 ? "张三" : "");
    }
    EXPECT_EQ(task(0).planningStartDate, "2027/01/04");

    // A wrong actual start taken back with Escape, then the right one.
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    while (currentColumn() != ColumnCode::ActualStartDate)
        press(Qt::Key_Right);
    type(QStringLiteral("2027/05/05"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(task(2).actualStartDate);
    type(QStringLiteral("+2"));
    press(Qt::Key_Return);
    EXPECT_EQ(task(2).actualStartDate, "2024/03/06");   // two days after today
}

// Return after a typed date moves one row down, as after any cell; Insert on the last row, a
// subtask, adds the next subtask beside it.
TEST_F(KeyboardEntryTest, ReturnMovesOneRowAndInsertAddsBesideTheLastSubtask)
{
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Insert);
    press(Qt::Key_Escape);
    press(Qt::Key_Home);
    while (currentColumn() != ColumnCode::PlanningStartDate)
        press(Qt::Key_Right);
    type(QStringLiteral("2024/03/06"));
    press(Qt::Key_Return);
    EXPECT_EQ(task(0).planningStartDate, "2024/03/06");
    EXPECT_EQ(view.taskTree().currentIndex().row(), 1);

    press(Qt::Key_End);
    view.taskCommands().addSubTask();
    type(QStringLiteral("子任务"));
    press(Qt::Key_Return);
    const Row& parent = *view.document().project.rows[3];
    ASSERT_EQ(parent.children.size(), 1u);
    while (currentColumn() != ColumnCode::ActualStartDate)
        press(Qt::Key_Right);
    type(QStringLiteral("2024/03/07"));
    press(Qt::Key_Return);
    EXPECT_EQ(parent.children[0]->actualStartDate, "2024/03/07");
    press(Qt::Key_Insert);
    EXPECT_EQ(parent.children.size(), 2u);
    EXPECT_EQ(view.document().project.rows.size(), 4u);
}

// Answers whatever modal prompt comes up without the mouse: a file dialog has its path put
// into its name field, a message box and the page layout take Return, which presses their default
// button.
class KeyboardAnswers {
public:
    QString filePath;
    QStringList seen;

    KeyboardAnswers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(30);
    }

private:
    QTimer m_timer;
    // Typing into a file dialog runs events: the next answer waits until this one is given.
    bool m_answering = false;

    void answer()
    {
        if (std::exchange(m_answering, true))
            return;
        answerPrompt();
        m_answering = false;
    }

    void answerPrompt()
    {
        QWidget* prompt = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(prompt)) {
            seen << dialog->windowTitle();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return dialog->reject();
            // The path as a paste puts it, since each typed letter makes the dialog look through
            // the folder; Return from the keyboard.
            name->setFocus();
            name->setText(filePath);
            QTest::keyClick(name, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(prompt)) {
            seen << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        } else if (auto* layout = qobject_cast<PaperDialog*>(prompt)) {
            seen << layout->windowTitle();
            // Return takes the layout as it stands.
            QTest::keyClick(layout->focusWidget() ? layout->focusWidget() : layout, Qt::Key_Return);
        }
    }
};

// Every menu opens with its Alt key and with F10; a typed plan is exported to PDF and another
// plan merged in through the menus' keys, without a mouse event.
TEST_F(KeyboardEntryTest, MenusExportAndMergeFromTheKeyboard)
{
    QMenuBar& menus = *window.menuBar();
    press(Qt::Key_F10);
    EXPECT_EQ(menus.activeAction(), menus.actions().front());
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    for (QAction* menu : menus.actions()) {
        SCOPED_TRACE(menu->text().toStdString());
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        ASSERT_FALSE(key.isEmpty());
        QTest::keyClick(&window, key[0].key(), Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), menu->menu());
        if (QWidget* open = QApplication::activePopupWidget())
            open->close();
        // Every command of the menu has its own key in it.
        QSet<int> keys;
        qsizetype count = 0;
        for (QAction* action : menu->menu()->actions()) {
            if (!action->isSeparator()) {
                EXPECT_TRUE(keys.insert(QKeySequence::mnemonic(action->text())[0].toCombined()) != keys.end()
                            && keys.size() == ++count)
                    << action->text().toStdString();
            }
        }
    }

    for (int i = 1; i <= 20; ++i) {
        press(Qt::Key_Insert);
        type(QStringLiteral("任务%1").arg(i));
        press(Qt::Key_Tab);
        type(QString::number(1 + i % 3));
        press(Qt::Key_Return);
    }
    test::TempFolder folder;
    KeyboardAnswers answers;
    answers.filePath = QString::fromStdString((folder / "plan.pdf").string());
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D);
    EXPECT_TRUE(std::filesystem::exists(folder / "plan.pdf"));

    answers.filePath = QString::fromStdString(test::writeFile(
        folder, "other.trl",
        test::projectJson(test::taskJson("A", 1, "a") + "," + test::taskJson("B", 2, "b") + ","
                          + test::taskJson("C", 3, "c") + "," + test::taskJson("D", 4, "d"))));
    // As the window manager does when a dialog closes.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M);
    EXPECT_EQ(view.document().project.rows.size(), 20u + 4u);
}

// On the 任务 column Right and Left open and close subtasks and Left goes up to the parent; *
// opens everything; Tab goes round the table and Ctrl+Tab leaves it.
TEST_F(KeyboardEntryTest, TheTableKeysOpenCloseAndGoRound)
{
    press(Qt::Key_Insert);
    view.taskCommands().addSubTask();
    view.taskCommands().addSubTask();
    press(Qt::Key_Escape);
    TaskTreeView& table = view.taskTree();
    const QModelIndex parent = view.model().index(0, 0);
    const QModelIndex child = view.model().index(0, 0, parent);
    ASSERT_TRUE(table.isExpanded(child));
    table.setCurrentIndex(child.siblingAtColumn(columnIndexOf(ColumnCode::Task)));
    press(Qt::Key_Left);
    EXPECT_FALSE(table.isExpanded(child));
    press(Qt::Key_Left);   // nothing shown below: up to the parent
    EXPECT_EQ(table.currentIndex().siblingAtColumn(0), parent);
    EXPECT_EQ(currentColumn(), ColumnCode::Task);
    press(Qt::Key_Left);
    EXPECT_FALSE(table.isExpanded(parent));
    press(Qt::Key_Right);
    EXPECT_TRUE(table.isExpanded(parent));
    EXPECT_FALSE(table.isExpanded(child));
    press(Qt::Key_Asterisk);
    EXPECT_TRUE(table.isExpanded(child));
    // On another column Right moves to the next cell.
    press(Qt::Key_Right);
    EXPECT_EQ(currentColumn(), ColumnCode::Days);

    // Shift+Tab before the first cell goes to the last row, Tab after it back to the first.
    table.setCurrentIndex(parent.siblingAtColumn(columnIndexOf(ColumnCode::Task)));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &table);
    EXPECT_EQ(table.currentIndex().parent().siblingAtColumn(0), child);
    press(Qt::Key_Tab);
    EXPECT_EQ(table.currentIndex().siblingAtColumn(0), parent);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), &table);

    // The shortcut list reads the menus' own keys.
    const auto lines = ShortcutListDialog::lines(*window.menuBar());
    const auto save = std::find_if(lines.begin(), lines.end(),
                                   [](const auto& line) { return line.command == "文件 › 保存"; });
    ASSERT_NE(save, lines.end());
    EXPECT_EQ(save->keys, QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
    EXPECT_EQ(save->menuKeys, "Alt+F, S");
}

// A user who types a moment later, after the redraw the new task asked for, still types over its
// name, and what is typed before a redraw stays.
TEST_F(KeyboardEntryTest, TheRedrawKeepsANewNameReadyToTypeOverAndKeepsTyping)
{
    press(Qt::Key_Insert);
    waitForRedraw();
    type(QStringLiteral("写"));
    view.requestRecalculation(std::nullopt, nullptr);
    waitForRedraw();
    type(QStringLiteral("代码"));
    press(Qt::Key_Return);
    EXPECT_EQ(task(0).task, "写代码");
}

} // namespace
} // namespace tarnel
