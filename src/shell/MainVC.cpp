// The main view: pickers, table and diagram around the one open project.
#include "shell/MainVC.h"

#include "document/ChangeRecorder.h"
#include "document/ExportCommand.h"
#include "document/Merge.h"
#include "diagram/DayOnOffSettingVC.h"
#include "diagram/DiagramPane.h"
#include "document/Uuid.h"
#include "engine/Diagnostics.h"
#include "platform/EmptyableDateEdit.h"
#include "platform/FlowLayout.h"
#include "platform/QtDay.h"
#include "shell/ChangeCommand.h"
#include "shell/RecoveryKeeper.h"
#include "shell/ResourceNameStore.h"
#include "table/FindBar.h"
#include "table/ResourceChooseVC.h"
#include "table/NSOutlineViewDraggable.h"
#include "table/TaskTableModel.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <mutex>
#include <utility>

namespace tarnel {

namespace {

MainVC* currentMainVC = nullptr;

// Recalculations wait this long for the next change, so a burst of changes costs one.
constexpr int recalculationDelayMs = 231;
// Another program writing the open file: the changes of one write come within this time.
constexpr int fileChangedDelayMs = 300;

// The picker's date of a project date that may be absent.
std::optional<QDate> pickerDate(const std::optional<Day>& day)
{
    return day ? std::optional(qDateOf(*day)) : std::nullopt;
}

} // namespace

MainVC* MainVC::current()
{
    return currentMainVC;
}

MainVC::MainVC(const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_ui(this)
    , m_commands(m_document, m_ui, clock)
    , m_changes(m_document, m_ui)
    , m_structure(m_document, m_ui)
    , m_model(new TaskTableModel(m_document, m_changes, clock, this))
    , m_tasksOutline(new NSOutlineViewDraggable)
    , m_dpProjStartDate(new EmptyableDateEdit)
    , m_dpMyStartDate(new EmptyableDateEdit)
    , m_dpProjPlanningEndDate(new EmptyableDateEdit)
    , m_history(new QUndoStack(this))
    , m_recovery(new RecoveryKeeper(
          m_document,
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery"),
          this))
    , m_splitter(new QSplitter(Qt::Horizontal))
    , m_toolBar(new QToolBar)
    , m_fileWatcher(new QFileSystemWatcher(this))
{
    const Day today = clock.now().day;
    m_document.project.projStartDate = today;
    m_document.project.myStartDate = today;
    m_document.project.projPlanningEndDate = today + std::chrono::days{30};
    m_document.fileUuid = generateUuid();

    m_ui.onTasksWillBeReplaced = [this] {
        forgetTasks();
        m_model->beginReplacingTasks();
    };
    m_ui.onReloadTable = [this] { m_model->reload(m_tasksOutline->childrenShown()); };
    m_ui.onTaskWillBeInserted = [this](const Row* parent, std::size_t position) {
        m_model->taskWillBeInserted(parent, position);
    };
    m_ui.onTaskInserted = [this] { m_model->taskInserted(); };
    m_ui.onTaskWillBeRemoved = [this](const Row& task) {
        forgetTasks();
        m_model->taskWillBeRemoved(task);
    };
    m_ui.onTaskRemoved = [this] { m_model->taskRemoved(); };
    m_ui.onTaskWillMove = [this](const Row& task, const Row* parent, std::size_t position) {
        m_model->taskWillMove(task, parent, position);
    };
    m_ui.onTaskMoved = [this] { m_model->taskMoved(); };
    m_ui.onRequestRecalculation = [this](std::optional<double> scroll, const Row* focus) {
        requestRecalculation(scroll, focus);
    };
    m_ui.onChangeDone = [this](ChangeStep step) {
        m_history->push(new ChangeCommand(m_document, m_ui, std::move(step),
                                          [this](Row* task) { showResult({task, nullptr}); }));
        m_recovery->changed();
    };
    connect(m_history, &QUndoStack::indexChanged, m_recovery, &RecoveryKeeper::changed);
    // A plan replaced, or saved: its recovery copy, which its changes no longer need, goes.
    m_ui.onHistoryStarted = [this] {
        m_history->clear();
        m_recovery->discard();
        m_planReplaced = true;
    };
    m_ui.onStateSaved = [this] {
        m_history->setClean();
        m_recovery->discard();
    };
    m_ui.onSavedFileChanged = [this] {
        watchSavedFile();
        // A plan just opened may have a copy a stopped session left: offered once it shows.
        if (std::exchange(m_planReplaced, false) && m_document.savedFileUrl)
            QMetaObject::invokeMethod(this, [this] {
                if (auto copy = m_recovery->copies().unclaimedFor(m_document.savedFileUrl, m_document.fileUuid))
                    offerCopy(*copy);
            }, Qt::QueuedConnection);
    };
    m_fileChangedTimer.setSingleShot(true);
    m_fileChangedTimer.setInterval(fileChangedDelayMs);
    connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, &m_fileChangedTimer,
            qOverload<>(&QTimer::start));
    connect(&m_fileChangedTimer, &QTimer::timeout, this, [this] {
        watchSavedFile();
        commitOpenEditor();
        m_commands.fileChangedOnDisk();
    });
    // Undoing or redoing back to the state last saved leaves nothing to save; away from it, the
    // project has changes to save again.
    connect(m_history, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clean)
            markSaved(m_document, m_ui);
        else
            markUnsaved(m_document, m_ui);
    });

    m_tasksOutline->setTaskModel(m_model);
    m_diagram = new DiagramPane(m_document, *m_tasksOutline,
                                [](const QModelIndex& index) { return TaskTableModel::rowOf(index); });
    m_findBar = new FindBar(m_document.project.rows, *m_model, *m_tasksOutline);
    // A match in a subtree just opened is drawn by the next redraw, which then shows its bar.
    connect(m_findBar, &FindBar::matchShown, this, [this](Row* task, bool opened) {
        if (opened)
            requestRecalculation(std::nullopt, task);
    });
    buildToolBar();
    auto* tablePane = new QWidget;
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    tableLayout->addWidget(m_toolBar);
    tableLayout->addWidget(m_findBar);
    tableLayout->addWidget(m_tasksOutline, 1);
    m_splitter->addWidget(tablePane);
    m_splitter->addWidget(m_diagram);
    m_splitter->setChildrenCollapsible(false);
    // Wide enough to find with the mouse.
    m_splitter->setHandleWidth(7);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({700, 500});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildPickers());
    layout->addWidget(m_splitter, 1);

    m_redrawMainDiagramTimer.setSingleShot(true);
    m_redrawMainDiagramTimer.setInterval(recalculationDelayMs);
    connect(&m_redrawMainDiagramTimer, &QTimer::timeout, this, &MainVC::recalculateAndRedraw);
    connect(m_diagram, &DiagramPane::recalculationRequested, this,
            [this](std::optional<double> scroll) { requestRecalculation(scroll, nullptr); });
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this] { requestRecalculation(std::nullopt, nullptr); });
    connect(m_tasksOutline, &NSOutlineViewDraggable::resourceClicked, this,
            &MainVC::cellResourceButtonClicked);
    connect(m_diagram, &DiagramPane::dayClicked, this, &MainVC::showDayOnOffSetting);
    connect(m_tasksOutline, &NSOutlineViewDraggable::taskDropped, this,
            [this](const QModelIndex& dragged, const QModelIndex& parent, int row) {
                if (Row* task = TaskTableModel::rowOf(dragged))
                    m_structure.drop(*task, TaskTableModel::rowOf(parent), std::size_t(row));
            });
    connect(m_tasksOutline, &QTreeView::expanded, this,
            [this] { requestRecalculation(std::nullopt, nullptr); });
    connect(m_tasksOutline, &QTreeView::collapsed, this,
            [this] { requestRecalculation(std::nullopt, nullptr); });

    currentMainVC = this;
    showProjectDates();
    requestRecalculation(projectStartScrollPosition, nullptr);
}

MainVC::~MainVC()
{
    if (currentMainVC == this)
        currentMainVC = nullptr;
    m_redrawMainDiagramTimer.stop();
    // Everything shown points into the project, which the members hold and which would go before
    // the Qt children do: they go first. The diagram reads the table, and the table its model.
    delete m_diagram;
    delete m_splitter;
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete m_model;
    // Emptied, the history must not mark the project or retitle the window.
    m_history->disconnect(this);
    delete m_history;
}

QWidget* MainVC::buildPickers()
{
    // The top bar wraps onto a second line on a narrow screen rather than widen the window.
    auto* pickers = new QWidget;
    auto* layout = new FlowLayout(pickers);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString& caption, EmptyableDateEdit* picker, ProjectDate which) {
        auto* group = new QWidget;
        auto* groupLayout = new QHBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 12, 0);
        auto* label = new QLabel(caption);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(picker);
        picker->setAccessibleName(caption);
        // Room for a date and the field's two buttons.
        picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00"))
                                + 3 * picker->sizeHint().height());
        groupLayout->addWidget(label);
        groupLayout->addWidget(picker);
        layout->addWidget(group);
        bindPicker(picker, which);
    };
    m_dpProjStartDate->setAllowEmpty(false);
    m_dpMyStartDate->setAllowEmpty(false);
    add(tr("项目开始日期"), m_dpProjStartDate, ProjectDate::ProjStart);
    add(tr("我的开始日期"), m_dpMyStartDate, ProjectDate::MyStart);
    add(tr("计划结束日期"), m_dpProjPlanningEndDate, ProjectDate::ProjPlanningEnd);
    layout->addWidget(m_diagram->controls());
    return pickers;
}

void MainVC::bindPicker(EmptyableDateEdit* picker, ProjectDate which)
{
    connect(picker, &EmptyableDateEdit::dateChanged, this,
            [this, picker, which] {
                m_changes.setProjectDate(which, dayOf(picker->date().value_or(QDate())));
            });
}

void MainVC::buildToolBar()
{
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setAccessibleName(tr("任务命令"));
    const auto add = [this](const char* icon, const QString& text, const QString& tip,
                            QList<QKeySequence> keys, void (MainVC::*command)()) {
        QAction* action = m_toolBar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), text);
        action->setToolTip(tip);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, command] {
            commitOpenEditor();
            (this->*command)();
        });
        return action;
    };
    add("list-add", tr("添加任务"), tr("在选中的任务之后添加同级任务"),
        {Qt::Key_Insert, Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}, &MainVC::addTask);
    add("go-down", tr("添加子任务"), tr("在选中的任务之下添加子任务"),
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Return, Qt::CTRL | Qt::SHIFT | Qt::Key_Enter},
        &MainVC::addSubTask);
    QAction* remove = add("list-remove", tr("删除任务"), tr("删除选中的任务及其所有子任务"),
                          {Qt::Key_Delete}, &MainVC::removeTask);
    // Delete belongs to the table: elsewhere, and in a cell being edited, it deletes text.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_tasksOutline->addAction(remove);
    add("format-indent-less", tr("提高层级"), tr("把选中的任务移到上一层级"),
        {Qt::ALT | Qt::SHIFT | Qt::Key_Left}, &MainVC::upLevel);
    add("format-indent-more", tr("降低层级"), tr("把选中的任务移入上一个同级任务之下"),
        {Qt::ALT | Qt::SHIFT | Qt::Key_Right}, &MainVC::downLevel);
}

QList<QAction*> MainVC::structureActions() const
{
    return m_toolBar->actions();
}

Row* MainVC::selectedTask() const
{
    const QItemSelectionModel* selection = m_tasksOutline->selectionModel();
    const QModelIndex current = m_tasksOutline->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return TaskTableModel::rowOf(current);
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? nullptr : TaskTableModel::rowOf(rows.front());
}

void MainVC::showResult(const StructureResult& result)
{
    // The keyboard goes on in the table, whatever had it before the command.
    m_tasksOutline->setFocus();
    if (result.expanded)
        m_tasksOutline->expand(m_model->indexOf(*result.expanded));
    if (!result.selected)
        return;
    // The cell of the same column in the task's row stays current.
    const int column = std::max(0, m_tasksOutline->currentIndex().column());
    const QModelIndex index = m_model->indexOf(*result.selected, column);
    m_tasksOutline->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tasksOutline->scrollTo(index);
}

void MainVC::addTask()
{
    editNewTask(m_structure.addTask(selectedTask()));
}

void MainVC::addSubTask()
{
    editNewTask(m_structure.addSubTask(selectedTask()));
}

void MainVC::editNewTask(const StructureResult& added)
{
    showResult(added);
    if (added.selected)
        m_tasksOutline->editCell(m_model->indexOf(*added.selected, int(ColumnCode::Task) - 1));
}

void MainVC::removeTask()
{
    Row* selected = selectedTask();
    // The row that moves into the removed one's place: the next one after its subtree.
    Row* next = nullptr;
    for (Row* task = selected; task && !next; task = task->parent) {
        const RowList& siblings = childrenOf(m_document.project.rows, task->parent);
        if (task->position + 1 < siblings.size())
            next = siblings[task->position + 1].get();
    }
    m_structure.removeTask(selected);
    if (selected)
        showResult({next, nullptr});
}

void MainVC::upLevel()
{
    showResult(m_structure.upLevel(selectedTask()));
}

void MainVC::downLevel()
{
    showResult(m_structure.downLevel(selectedTask()));
}

void MainVC::showProjectDates()
{
    const Project& project = m_document.project;
    const QDate today = qDateOf(m_clock.now().day);
    for (auto [picker, date] : {std::pair{m_dpProjStartDate, project.projStartDate},
                                {m_dpMyStartDate, project.myStartDate},
                                {m_dpProjPlanningEndDate, project.projPlanningEndDate}}) {
        // What the user is typing stays until it is confirmed or taken back.
        if (!picker->isModified())
            picker->setDate(pickerDate(date));
        picker->setEmptyStart(pickerDate(project.projStartDate).value_or(today), today);
    }
}

void MainVC::commitOpenEditor()
{
    m_tasksOutline->commitOpenEditor();
}

void MainVC::exportXls()
{
    commitOpenEditor();
    tarnel::exportXls(m_document, m_ui);
}

void MainVC::exportImage()
{
    exportDiagram(prompt("导出图片"), "png", &writeDiagramPng);
}

void MainVC::exportPdf()
{
    exportDiagram(prompt("导出 PDF"), "pdf", &writeDiagramPdf);
}

void MainVC::exportDiagram(PromptText title, std::string_view extension, DiagramWriter write)
{
    commitOpenEditor();
    const PanelResult chosen = m_ui.savePanel(title,
                                              suggestedExportName(m_document.fileName, extension),
                                              extension);
    if (!chosen.accepted || !chosen.path)
        return;
    flushRecalculation();
    const auto written = write(QString::fromStdString(*chosen.path),
                               m_diagram->paperLists(m_clock.now().day), font());
    if (written)
        m_ui.alert(prompt("导出成功！"), {});
    else
        m_ui.alert(prompt(""), written.error().toStdString());
}

void MainVC::print()
{
    commitOpenEditor();
    flushRecalculation();
    const DiagramLists lists = m_diagram->paperLists(m_clock.now().day);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* target) { paintDiagramPages(*target, lists, font()); });
    preview.exec();
}

void MainVC::mergeOtherTrl()
{
    commitOpenEditor();
    tarnel::mergeOtherTrl(m_document, m_ui);
}

void MainVC::requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask)
{
    if (scrollPosition)
        m_pendingScrollPosition = scrollPosition;
    if (focusTask)
        m_pendingFocusTask = focusTask;
    m_redrawMainDiagramTimer.start();
}

void MainVC::flushRecalculation()
{
    if (!m_redrawMainDiagramTimer.isActive())
        return;
    m_redrawMainDiagramTimer.stop();
    recalculateIntoStep(m_document, stepOfState());
    redrawStep();
}

void MainVC::cellResourceButtonClicked(const QModelIndex& index)
{
    const Row* row = TaskTableModel::rowOf(index);
    if (!row)
        return;
    // A store that could not be opened is tried again each time.
    if (!m_resourceNames || !m_resourceNames->isOpen())
        m_resourceNames = std::make_unique<ResourceNameStore>(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The task is found again afterwards: nothing may have removed it meanwhile, but nothing
    // is taken for granted across a dialog.
    const QPersistentModelIndex task(index);
    ResourceChooseVC chooser(row->task, row->resource, m_resourceNames.get(), this);
    const int answer = chooser.exec();
    // The keyboard goes back to the resource cell.
    m_tasksOutline->setFocus();
    if (answer != QDialog::Accepted || !task.isValid())
        return;
    m_changes.commitResources(*TaskTableModel::rowOf(task), chooser.resourceText());
}

void MainVC::showDayOnOffSetting(Day day)
{
    const std::string text = dayString(day);
    diag(text);
    DayOnOffSettingVC(text, m_document.project, m_changes, this).exec();
}

void MainVC::offerRecovery()
{
    for (const RecoveryCopies::Copy& copy : m_recovery->copies().unclaimed())
        if (offerCopy(copy))
            return;
}

bool MainVC::offerCopy(const RecoveryCopies::Copy& copy)
{
    const RecoveryCopies& copies = m_recovery->copies();
    const QString written = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(copy.written.time_since_epoch()).count())
        .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    const std::string name = copy.path ? fileNameOf(*copy.path)
                                       : QtDocumentUi::translated(prompt(untitledFileName)).toStdString();
    if (!m_ui.confirm(prompt("恢复未保存的修改？\n{0}\n选择“取消”会删除这份恢复副本。"),
                      name + "（" + written.toStdString() + "）")) {
        copies.remove(copy.key);
        return false;
    }
    auto text = copies.read(copy.key);
    auto recovered = text ? m_commands.recover(*text, copy.path)
                          : std::expected<void, Error>(std::unexpected(text.error()));
    if (!recovered) {
        const auto aside = copies.setAside(copy.key);
        m_ui.alert(prompt("这份恢复副本无法读取，已移到："), aside.string() + "\n" + recovered.error().message);
        return false;
    }
    // The recovered state is no saved one: undoing back to it leaves changes to save.
    m_history->resetClean();
    m_recovery->keepOpenPlan();
    m_recovery->changed();
    return true;
}

void MainVC::discardRecovery()
{
    m_recovery->discard();
}

void MainVC::watchSavedFile()
{
    if (const QStringList watched = m_fileWatcher->files(); !watched.isEmpty())
        m_fileWatcher->removePaths(watched);
    if (m_document.savedFileUrl && fileStampOf(*m_document.savedFileUrl))
        m_fileWatcher->addPath(QString::fromStdString(*m_document.savedFileUrl));
}

void MainVC::forgetTasks()
{
    m_pendingFocusTask = nullptr;
    m_diagram->forgetRows();
}

ChangeStep* MainVC::stepOfState() const
{
    const int done = m_history->index();
    const auto* command = done > 0 ? dynamic_cast<const ChangeCommand*>(m_history->command(done - 1))
                                   : nullptr;
    return command ? &command->step() : nullptr;
}

void MainVC::recalculateAndRedraw()
{
    recalculateIntoStep(m_document, stepOfState());
    QMetaObject::invokeMethod(this, &MainVC::redrawStep, Qt::QueuedConnection);
}

void MainVC::redrawStep()
{
    {
        std::lock_guard guard(m_document.lock);
        m_model->refreshValues(m_tasksOutline->childrenShown());
    }
    m_diagram->redraw(m_clock.now().day, std::exchange(m_pendingScrollPosition, std::nullopt),
                      std::exchange(m_pendingFocusTask, nullptr));
    showProjectDates();
    emit redrawn();
}

void MainVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a real change of size: the redraw itself lays widgets out again.
    if (event->oldSize().isValid() && event->oldSize() != event->size())
        requestRecalculation(std::nullopt, nullptr);
}

} // namespace tarnel
