// The main window, its menus, closing and quitting.
#include "shell/window/MainWindow.h"

#include "diagram/DiagramLegendDialog.h"
#include "diagram/DiagramPane.h"
#include "shell/paper/DiagramExport.h"
#include "shell/settings/ViewSettings.h"
#include "shell/window/AboutDialog.h"
#include "shell/window/ProjectView.h"
#include "shell/window/ShortcutListDialog.h"
#include "shell/window/SponsorDialog.h"
#include "shell/window/TaskToolBar.h"
#include "table/FindBar.h"
#include "table/TaskTreeView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QUndoStack>

#include <array>
#include <utility>
#include <vector>

namespace tarnel {

namespace {

MainWindow* currentMainWindow = nullptr;

const std::array<std::pair<ZoomLevel, const char*>, 4> zoomLevelNames{
    {{ZoomLevel::Day, "day"}, {ZoomLevel::Week, "week"}, {ZoomLevel::Month, "month"},
     {ZoomLevel::Quarter, "quarter"}}};

QString zoomLevelName(ZoomLevel level)
{
    for (const auto& [known, name] : zoomLevelNames)
        if (known == level)
            return QString::fromLatin1(name);
    return {};
}

// The day level for a name that is none of them.
ZoomLevel zoomLevelOf(const QString& name)
{
    for (const auto& [level, known] : zoomLevelNames)
        if (name == QLatin1String(known))
            return level;
    return ZoomLevel::Day;
}

constexpr PromptText discardQuestion = prompt("您当前的项目计划已经修改，您确定放弃保存吗？");

// The menus' commands: text with mnemonic, keys, what it does. Made when the menus are built, since
// a standard key is looked up in the running desktop's bindings.
using Command = MainWindow::MenuCommand;
const Command separator{};

ProjectView& viewOf(MainWindow& window)
{
    return window.projectView();
}

std::vector<Command> openCommands()
{
    return {
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "新建(&N)"), {QKeySequence::New},
         [](MainWindow& w) { viewOf(w).commands().newProject(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "打开(&O)…"), {QKeySequence::Open},
         [](MainWindow& w) { viewOf(w).commands().open(); }},
    };
}

std::vector<Command> fileCommands()
{
    return {
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "导入 Microsoft Project XML(&J)…"), {},
         [](MainWindow& w) { viewOf(w).commands().importMspdi(); }},
        separator,
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "保存(&S)"), {QKeySequence::Save},
         [](MainWindow& w) { viewOf(w).commands().save(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "另存为(&A)…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         [](MainWindow& w) { viewOf(w).commands().saveAs(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "另存为新项目(&W)…"), {},
         [](MainWindow& w) { viewOf(w).commands().saveAsNew(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "还原(&R)"), {}, [](MainWindow& w) { viewOf(w).commands().revert(); }},
        separator,
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "导出 xls(&X)…"), {}, [](MainWindow& w) { viewOf(w).exportXls(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "导出图片(&I)…"), {},
         [](MainWindow& w) { viewOf(w).diagramExport().exportImage(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "导出 PDF(&D)…"), {},
         [](MainWindow& w) { viewOf(w).diagramExport().exportPdf(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "导出 Microsoft Project XML(&L)…"), {},
         [](MainWindow& w) { viewOf(w).exportMspdi(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "打印(&P)…"), {QKeySequence::Print},
         [](MainWindow& w) { viewOf(w).diagramExport().print(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "合并其他 .trl(&M)…"), {}, [](MainWindow& w) { viewOf(w).mergeOtherTrl(); }},
        separator,
        // Quitting is closing the main window: the same question, and the last window ends the app.
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "退出(&Q)"), {QKeySequence(Qt::CTRL | Qt::Key_Q)},
         [](MainWindow& w) { w.close(); }},
    };
}

std::vector<Command> editCommands()
{
    return {
        separator,
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "查找(&F)…"), {QKeySequence::Find},
         [](MainWindow& w) { viewOf(w).findBar().open(); }},
    };
}

std::vector<Command> viewCommands()
{
    return {
        // Ctrl and = or + both zoom in: one key with Shift or without.
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "放大(&I)"), {Qt::CTRL | Qt::Key_Equal, Qt::CTRL | Qt::Key_Plus},
         [](MainWindow& w) { viewOf(w).diagram().zoomIn(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "缩小(&O)"), {Qt::CTRL | Qt::Key_Minus},
         [](MainWindow& w) { viewOf(w).diagram().zoomOut(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "适合窗口(&W)"), {Qt::CTRL | Qt::Key_0},
         [](MainWindow& w) { viewOf(w).diagram().fitToWindow(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "转到今天(&T)"), {Qt::CTRL | Qt::Key_T},
         [](MainWindow& w) { viewOf(w).diagram().goToToday(); }},
        separator,
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "图例(&L)…"), {}, [](MainWindow& w) { DiagramLegendDialog(&w).exec(); }},
    };
}

std::vector<Command> helpCommands()
{
    return {
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "键盘快捷键(&K)…"), {},
         [](MainWindow& w) { ShortcutListDialog(*w.menuBar(), &w).exec(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "支持 Tarnel(&S)…"), {}, [](MainWindow& w) { SponsorDialog(&w).exec(); }},
        {QT_TRANSLATE_NOOP("tarnel::MainWindow", "关于 Tarnel(&A)…"), {}, [](MainWindow& w) { AboutDialog(&w).exec(); }},
    };
}

} // namespace

MainWindow* MainWindow::current()
{
    return currentMainWindow;
}

MainWindow::MainWindow(const Clock& clock, QWidget* parent)
    : QMainWindow(parent)
    , m_projectView(new ProjectView(clock, this))
{
    setCentralWidget(m_projectView);
    setWindowTitle(tr("Tarnel - ") + tr("未命名.trl"));
    buildMenus();
    // Where the user left it; the first time as large as a laptop shows comfortably, and with its
    // frame within the screen.
    ViewSettings settings;
    if (!restoreGeometry(settings.windowGeometry())) {
        const QRect screenArea = screen()->availableGeometry();
        resize(QSize(1280, 800).boundedTo(screenArea.size() * 0.9));
        move(screenArea.center() - rect().center());
    }
    m_projectView->restoreViewState();
    // The zoom of the time axis is the user's, kept between runs and never in a project file.
    m_projectView->diagram().setZoomLevel(zoomLevelOf(settings.zoomLevel()));
    connect(&m_projectView->diagram(), &DiagramPane::zoomChanged, this,
            [](ZoomLevel level) { ViewSettings().setZoomLevel(zoomLevelName(level)); });
    // Typing goes to the table from the start, not to the first date picker.
    m_projectView->taskTree().setFocus();
    currentMainWindow = this;

    // The desktop session is ending: the same question as closing the window, when it may ask.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (manager.allowsInteraction()) {
            const bool mayEnd = mayDiscardProject();
            manager.release();
            if (!mayEnd)
                manager.cancel();
        }
    });
}

MainWindow::~MainWindow()
{
    if (currentMainWindow == this)
        currentMainWindow = nullptr;
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
    // What the user is typing in a cell is written before a file command.
    addCommands(*file, openCommands(), WriteTypedText::First);
    addRecentFilesMenu(*file);
    addCommands(*file, fileCommands(), WriteTypedText::First);

    QMenu* edit = menuBar()->addMenu(tr("编辑(&E)"));
    QUndoStack& history = m_projectView->history();
    QAction* undo = history.createUndoAction(edit, tr("撤销(&U)"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = history.createRedoAction(edit, tr("重做(&R)"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addActions({undo, redo});
    addCommands(*edit, editCommands(), WriteTypedText::No);
    // The cell being edited is written first, so the menu names the step it would take back.
    connect(edit, &QMenu::aboutToShow, m_projectView, &ProjectView::commitOpenEditor);

    QMenu* tasks = menuBar()->addMenu(tr("任务(&T)"));
    tasks->addActions(m_projectView->taskCommands().actions());

    addCommands(*menuBar()->addMenu(tr("视图(&V)")), viewCommands(), WriteTypedText::No);
    addCommands(*menuBar()->addMenu(tr("帮助(&H)")), helpCommands(), WriteTypedText::No);

    // F10 opens the first menu, as in GNOME and KDE applications.
    auto* openMenus = new QAction(this);
    openMenus->setShortcut(Qt::Key_F10);
    addAction(openMenus);
    connect(openMenus, &QAction::triggered, this, [this] {
        const QList<QAction*> menus = menuBar()->actions();
        if (!menus.isEmpty()) {
            menuBar()->setFocus(Qt::MenuBarFocusReason);
            menuBar()->setActiveAction(menus.front());
        }
    });
}

void MainWindow::addCommands(QMenu& menu, const std::vector<MenuCommand>& commands, WriteTypedText typed)
{
    for (const MenuCommand& command : commands) {
        if (!command.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(tr(command.text));
        action->setShortcuts(command.keys);
        connect(action, &QAction::triggered, this, [this, run = command.run, typed] {
            if (typed == WriteTypedText::First)
                m_projectView->commitOpenEditor();
            run(*this);
        });
    }
}

void MainWindow::addRecentFilesMenu(QMenu& file)
{
    QMenu* recent = file.addMenu(tr("最近打开的文件(&E)"));
    recent->setToolTipsVisible(true);
    // Made anew each time, so that a file gone since shows as gone.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] {
        recent->clear();
        ViewSettings settings;
        const QStringList files = settings.recentFiles();
        bool anyGone = false;
        for (const QString& path : files) {
            const QFileInfo file(path);
            QAction* open = recent->addAction(file.fileName());
            open->setToolTip(file.absolutePath());
            open->setEnabled(file.exists());
            anyGone = anyGone || !file.exists();
            connect(open, &QAction::triggered, this, [this, path] {
                m_projectView->commitOpenEditor();
                m_projectView->commands().openHandedOverFiles({path.toStdString()});
            });
        }
        if (files.isEmpty())
            recent->addAction(tr("（无）"))->setEnabled(false);
        recent->addSeparator();
        QAction* removeGone = recent->addAction(tr("移除已不存在的文件(&R)"));
        removeGone->setEnabled(anyGone);
        connect(removeGone, &QAction::triggered, this, [files] {
            ViewSettings settings;
            for (const QString& path : files)
                if (!QFileInfo::exists(path))
                    settings.removeRecentFile(path);
        });
        QAction* clear = recent->addAction(tr("清除列表(&C)"));
        clear->setEnabled(!files.isEmpty());
        connect(clear, &QAction::triggered, this, [] { ViewSettings().clearRecentFiles(); });
    });
}

bool MainWindow::mayDiscardProject()
{
    ProjectView& view = *m_projectView;
    view.commitOpenEditor();
    return !view.document().unsavedChanges || view.ui().confirm(discardQuestion);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A file being written or read has the window's project in hand: the window stays till then.
    if (m_projectView->document().workingOnFile) {
        event->ignore();
        return;
    }
    if (mayDiscardProject()) {
        m_projectView->discardRecovery();
        ViewSettings().setWindowGeometry(saveGeometry());
        m_projectView->saveViewState();
        event->accept();
    }
    else
        event->ignore();
}

} // namespace tarnel
