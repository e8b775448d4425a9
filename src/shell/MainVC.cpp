// The main view: pickers, table and diagram around the one open project.
#include "shell/MainVC.h"

#include "diagram/DayOnOffSettingVC.h"
#include "diagram/DiagramPane.h"
#include "document/ExportCommand.h"
#include "document/Merge.h"
#include "document/Uuid.h"
#include "engine/Diagnostics.h"
#include "platform/EmptyableDateEdit.h"
#include "shell/AfterDialogs.h"
#include "shell/ChangeCommand.h"
#include "shell/DiagramExport.h"
#include "shell/RecoveryKeeper.h"
#include "shell/RedrawSchedule.h"
#include "shell/ResourceNameStore.h"
#include "shell/SavedFileWatch.h"
#include "shell/TaskToolBar.h"
#include "shell/WorkingMemory.h"
#include "table/FindBar.h"
#include "table/NSOutlineViewDraggable.h"
#include "table/ResourceChooseVC.h"
#include "table/TaskTableModel.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QUndoStack>
#include <QVBoxLayout>

#include <mutex>
#include <utility>

namespace tarnel {

MainVC::MainVC(const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_ui(this)
    , m_commands(m_document, m_ui, *this, clock)
    , m_changes(m_document, m_ui, *this)
    , m_structure(m_document, m_ui, *this)
    , m_model(new TaskTableModel(m_document, m_changes, clock, this))
    , m_tasksOutline(new NSOutlineViewDraggable)
    , m_history(new QUndoStack(this))
    , m_schedule(new RedrawSchedule(
          m_document, *m_history,
          [this](std::optional<double> scroll, const Row* focus) { redrawStep(scroll, focus); }, this))
    , m_recovery(new RecoveryKeeper(
          m_document,
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery"),
          this))
    , m_fileWatch(new SavedFileWatch(this))
    , m_splitter(new QSplitter(Qt::Horizontal))
    , m_toolBar(new TaskToolBar(m_document, m_structure, *m_model, *m_tasksOutline))
{
    startEmptyProject();
    keepHistoryAndRecovery();
    buildViews();
    layOut();
    connectViews();
    m_pickers->showProjectDates();
    requestRecalculation(projectStartScrollPosition, nullptr);
}

MainVC::~MainVC()
{
    m_schedule->stop();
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

void MainVC::startEmptyProject()
{
    const Day today = m_clock.now().day;
    m_document.project.projStartDate = today;
    m_document.project.myStartDate = today;
    m_document.project.projPlanningEndDate = today + std::chrono::days{30};
    m_document.fileUuid = generateUuid();
}

void MainVC::keepHistoryAndRecovery()
{
    // Qt tells of a step before it tells of the clean state changing: both are taken up alike.
    connect(m_history, &QUndoStack::indexChanged, this, &MainVC::followHistory);
    connect(m_history, &QUndoStack::cleanChanged, this, &MainVC::followHistory);
    // Not under a dialog: the question and the reload would act on a plan the code below the
    // dialog holds, or about a file the window no longer holds once that code has finished.
    connect(m_fileWatch, &SavedFileWatch::changedElsewhere, this, [this] {
        runWhenNoDialogIsUp(*this, [this] {
            commitOpenEditor();
            m_commands.fileChangedOnDisk();
        });
    });
    connect(m_schedule, &RedrawSchedule::prevNumbersRemoved, this, &MainVC::sayPrevNumbersRemoved);
}

void MainVC::followHistory()
{
    // Undoing or redoing back to the state last saved leaves nothing to save, and its recovery
    // copy goes; away from it, the project has changes to save again, and a copy is kept.
    if (m_history->isClean()) {
        markSaved(m_document, m_ui);
        m_recovery->discard();
    } else {
        markUnsaved(m_document, m_ui);
        m_recovery->changed();
    }
}

void MainVC::sayPrevNumbersRemoved(const QString& detail)
{
    // After the message that the file is read, not over it.
    runWhenNoDialogIsUp(*this, [this, detail] {
        m_ui.alert(prompt("打开的文件中有无法使用的前置任务序号，已经删除："), detail.toStdString());
    });
}

void MainVC::buildViews()
{
    m_tasksOutline->setTaskModel(m_model);
    m_diagram = new DiagramPane(m_document, *m_tasksOutline,
                                [](const QModelIndex& index) { return TaskTableModel::rowOf(index); });
    m_findBar = new FindBar(m_document.project.rows, *m_model, *m_tasksOutline);
    m_pickers = new ProjectDatePickers(m_document, m_changes, m_clock, m_diagram->controls());
    m_diagramExport = std::make_unique<DiagramExport>(m_document, m_ui, *m_diagram, *m_schedule, m_clock, *this);
}

void MainVC::layOut()
{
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
    layout->addWidget(m_pickers);
    layout->addWidget(m_splitter, 1);
}

void MainVC::connectViews()
{
    const auto redrawAll = [this] { requestRecalculation(std::nullopt, nullptr); };
    // A match in a subtree just opened is drawn by the next redraw, which then shows its bar.
    connect(m_findBar, &FindBar::matchShown, this, [this](Row* task, bool opened) {
        if (opened)
            requestRecalculation(std::nullopt, task);
    });
    connect(m_diagram, &DiagramPane::recalculationRequested, this,
            [this](std::optional<double> scroll) { requestRecalculation(scroll, nullptr); });
    connect(m_splitter, &QSplitter::splitterMoved, this, redrawAll);
    connect(m_tasksOutline, &NSOutlineViewDraggable::resourceClicked, this,
            &MainVC::cellResourceButtonClicked);
    connect(m_diagram, &DiagramPane::dayClicked, this, &MainVC::showDayOnOffSetting);
    connect(m_tasksOutline, &NSOutlineViewDraggable::taskDropped, this,
            [this](const QModelIndex& dragged, const QModelIndex& parent, int row) {
                if (Row* task = TaskTableModel::rowOf(dragged))
                    m_structure.drop(*task, TaskTableModel::rowOf(parent), std::size_t(row));
            });
    connect(m_tasksOutline, &QTreeView::expanded, this, redrawAll);
    connect(m_tasksOutline, &QTreeView::collapsed, this, redrawAll);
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

void MainVC::mergeOtherTrl()
{
    commitOpenEditor();
    tarnel::mergeOtherTrl(m_document, m_ui, *this);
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

MainVC::CopyAnswer MainVC::askAboutCopy(const QString& copyName)
{
    QMessageBox box(this);
    box.setTextFormat(Qt::PlainText);
    box.setText(tr("恢复未保存的修改？") + QLatin1Char('\n') + copyName);
    box.setInformativeText(tr("选择“以后再说”会保留这份恢复副本，下次启动时再问。"));
    QPushButton* recover = box.addButton(tr("恢复"), QMessageBox::AcceptRole);
    // Escape and closing the box keep the copy: only a deliberate answer deletes work.
    QPushButton* later = box.addButton(tr("以后再说"), QMessageBox::RejectRole);
    QPushButton* discard = box.addButton(tr("删除副本…"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover)
        return CopyAnswer::Recover;
    if (box.clickedButton() == discard
        && m_ui.confirm(prompt("确定删除这份恢复副本吗？其中未保存的修改将无法找回。"), {}))
        return CopyAnswer::Discard;
    return CopyAnswer::NotNow;
}

bool MainVC::offerCopy(const RecoveryCopies::Copy& copy)
{
    const RecoveryCopies& copies = m_recovery->copies();
    const QString written = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(copy.written.time_since_epoch()).count())
        .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    const std::string name = copy.path ? fileNameOf(*copy.path)
                                       : QtDocumentUi::translated(prompt(untitledFileName)).toStdString();
    switch (askAboutCopy(QString::fromStdString(name) + QStringLiteral("（") + written + QStringLiteral("）"))) {
    case CopyAnswer::Recover:
        break;
    case CopyAnswer::NotNow:
        return false;
    case CopyAnswer::Discard:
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

void MainVC::requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask)
{
    m_schedule->request(scrollPosition, focusTask);
}

void MainVC::finishRecalculation()
{
    m_schedule->flush();
}

void MainVC::redrawStep(std::optional<double> scrollPosition, const Row* focusTask)
{
    {
        std::lock_guard guard(m_document.lock);
        m_model->refreshValues(m_tasksOutline->childrenShown());
    }
    m_diagram->redraw(m_clock.now().day, scrollPosition, focusTask);
    m_pickers->showProjectDates();
    emit redrawn();
}

void MainVC::forgetTasks()
{
    m_schedule->forgetFocusTask();
    m_diagram->forgetRows();
}

void MainVC::tasksWillBeReplaced()
{
    forgetTasks();
    m_model->beginReplacingTasks();
}

void MainVC::reloadTable()
{
    m_model->reload(m_tasksOutline->childrenShown());
}

void MainVC::taskWillBeInserted(const Row* parent, std::size_t position)
{
    m_model->taskWillBeInserted(parent, position);
}

void MainVC::taskInserted()
{
    m_model->taskInserted();
}

void MainVC::taskWillBeRemoved(const Row& task)
{
    forgetTasks();
    m_model->taskWillBeRemoved(task);
}

void MainVC::taskRemoved()
{
    m_model->taskRemoved();
}

void MainVC::taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition)
{
    m_model->taskWillMove(task, newParent, newPosition);
}

void MainVC::taskMoved()
{
    m_model->taskMoved();
}

void MainVC::savedFileChanged()
{
    m_fileWatch->watch(m_document.savedFileUrl);
    // A plan just opened may have a copy a stopped session left: offered once it shows.
    if (std::exchange(m_planReplaced, false) && m_document.savedFileUrl)
        QMetaObject::invokeMethod(this, [this] {
            if (auto copy = m_recovery->copies().unclaimedFor(m_document.savedFileUrl, m_document.fileUuid))
                offerCopy(*copy);
        }, Qt::QueuedConnection);
}

void MainVC::changeDone(ChangeStep step)
{
    m_history->push(new ChangeCommand(m_document, *this, std::move(step),
                                      [this](Row* task) { m_toolBar->showResult({task, nullptr}); }));
    m_recovery->changed();
}

// A plan replaced, or saved: its recovery copy, which its changes no longer need, goes.
void MainVC::historyStarted()
{
    m_history->clear();
    // The plan replaced and its history are freed by now.
    releaseFreedMemory();
    m_recovery->discard();
    m_planReplaced = true;
    m_schedule->reportRemovedPrevNumbersOnce();
}

void MainVC::stateSaved()
{
    m_history->setClean();
    m_recovery->discard();
}

void MainVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a real change of size: the redraw itself lays widgets out again.
    if (event->oldSize().isValid() && event->oldSize() != event->size())
        requestRecalculation(std::nullopt, nullptr);
}

} // namespace tarnel
