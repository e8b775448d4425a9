// The main view: pickers, table and diagram around the one open project.
#include "shell/ProjectView.h"

#include "diagram/DaySettingDialog.h"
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
#include "shell/DeferredRecalculation.h"
#include "shell/ResourceNameStore.h"
#include "shell/SavedFileWatch.h"
#include "shell/TaskToolBar.h"
#include "shell/WorkingMemory.h"
#include "table/FindBar.h"
#include "table/TaskTreeView.h"
#include "table/ResourceChooserDialog.h"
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

ProjectView::ProjectView(const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_ui(this)
    , m_commands(m_document, m_ui, *this, clock)
    , m_changes(m_document, m_ui, *this)
    , m_structure(m_document, m_ui, *this)
    , m_model(new TaskTableModel(m_document, m_changes, clock, this))
    , m_taskTree(new TaskTreeView)
    , m_history(new QUndoStack(this))
    , m_schedule(new DeferredRecalculation(
          m_document, *m_history,
          [this](std::optional<double> scroll, const Row* focus) { redrawStep(scroll, focus); }, this))
    , m_recovery(new RecoveryKeeper(
          m_document,
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery"),
          this))
    , m_fileWatch(new SavedFileWatch(this))
    , m_splitter(new QSplitter(Qt::Horizontal))
    , m_toolBar(new TaskToolBar(m_document, m_structure, *m_model, *m_taskTree))
{
    startEmptyProject();
    keepHistoryAndRecovery();
    buildViews();
    layOut();
    connectViews();
    m_pickers->showProjectDates();
    requestRecalculation(projectStartScrollPosition, nullptr);
}

ProjectView::~ProjectView()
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

void ProjectView::startEmptyProject()
{
    const Day today = m_clock.now().day;
    m_document.project.projStartDate = today;
    m_document.project.myStartDate = today;
    m_document.project.projPlanningEndDate = today + std::chrono::days{30};
    m_document.fileUuid = generateUuid();
}

void ProjectView::keepHistoryAndRecovery()
{
    // Qt tells of a step before it tells of the clean state changing: both are taken up alike.
    connect(m_history, &QUndoStack::indexChanged, this, &ProjectView::followHistory);
    connect(m_history, &QUndoStack::cleanChanged, this, &ProjectView::followHistory);
    // Not under a dialog: the question and the reload would act on a plan the code below the
    // dialog holds, or about a file the window no longer holds once that code has finished.
    connect(m_fileWatch, &SavedFileWatch::changedElsewhere, this, [this] {
        runWhenNoDialogIsUp(*this, [this] {
            commitOpenEditor();
            m_commands.fileChangedOnDisk();
        });
    });
    connect(m_schedule, &DeferredRecalculation::prevNumbersRemoved, this, &ProjectView::sayPrevNumbersRemoved);
}

void ProjectView::followHistory()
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

void ProjectView::sayPrevNumbersRemoved(const QString& detail)
{
    // After the message that the file is read, not over it.
    runWhenNoDialogIsUp(*this, [this, detail] {
        m_ui.alert(prompt("打开的文件中有无法使用的前置任务序号，已经删除："), detail.toStdString());
    });
}

void ProjectView::buildViews()
{
    m_taskTree->setTaskModel(m_model);
    m_diagram = new DiagramPane(m_document, *m_taskTree,
                                [](const QModelIndex& index) { return TaskTableModel::rowOf(index); });
    m_findBar = new FindBar(m_document.project.rows, *m_model, *m_taskTree);
    m_pickers = new ProjectDatePickers(m_document, m_changes, m_clock, m_diagram->controls());
    m_diagramExport = std::make_unique<DiagramExport>(m_document, m_ui, *m_diagram, *m_schedule, m_clock, *this);
}

void ProjectView::layOut()
{
    auto* tablePane = new QWidget;
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    tableLayout->addWidget(m_toolBar);
    tableLayout->addWidget(m_findBar);
    tableLayout->addWidget(m_taskTree, 1);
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

void ProjectView::connectViews()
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
    connect(m_taskTree, &TaskTreeView::resourceClicked, this,
            &ProjectView::cellResourceButtonClicked);
    connect(m_diagram, &DiagramPane::dayClicked, this, &ProjectView::showDaySetting);
    connect(m_taskTree, &TaskTreeView::taskDropped, this,
            [this](const QModelIndex& dragged, const QModelIndex& parent, int row) {
                if (Row* task = TaskTableModel::rowOf(dragged))
                    m_structure.drop(*task, TaskTableModel::rowOf(parent), std::size_t(row));
            });
    connect(m_taskTree, &QTreeView::expanded, this, redrawAll);
    connect(m_taskTree, &QTreeView::collapsed, this, redrawAll);
}

void ProjectView::commitOpenEditor()
{
    m_taskTree->commitOpenEditor();
}

void ProjectView::exportXls()
{
    commitOpenEditor();
    tarnel::exportXls(m_document, m_ui);
}

void ProjectView::mergeOtherTrl()
{
    commitOpenEditor();
    tarnel::mergeOtherTrl(m_document, m_ui, *this);
}

void ProjectView::cellResourceButtonClicked(const QModelIndex& index)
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
    ResourceChooserDialog chooser(row->task, row->resource, m_resourceNames.get(), this);
    const int answer = chooser.exec();
    // The keyboard goes back to the resource cell.
    m_taskTree->setFocus();
    if (answer != QDialog::Accepted || !task.isValid())
        return;
    m_changes.commitResources(*TaskTableModel::rowOf(task), chooser.resourceText());
}

void ProjectView::showDaySetting(Day day)
{
    const std::string text = dayString(day);
    diag(text);
    DaySettingDialog(text, m_document.project, m_changes, this).exec();
}

void ProjectView::offerRecovery()
{
    for (const RecoveryCopies::Copy& copy : m_recovery->copies().unclaimed())
        if (offerCopy(copy))
            return;
}

ProjectView::CopyAnswer ProjectView::askAboutCopy(const QString& copyName)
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

bool ProjectView::offerCopy(const RecoveryCopies::Copy& copy)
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

void ProjectView::discardRecovery()
{
    m_recovery->discard();
}

void ProjectView::requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask)
{
    m_schedule->request(scrollPosition, focusTask);
}

void ProjectView::finishRecalculation()
{
    m_schedule->flush();
}

void ProjectView::redrawStep(std::optional<double> scrollPosition, const Row* focusTask)
{
    {
        std::lock_guard guard(m_document.lock);
        m_model->refreshValues(m_taskTree->childrenShown());
    }
    m_diagram->redraw(m_clock.now().day, scrollPosition, focusTask);
    m_pickers->showProjectDates();
    emit redrawn();
}

void ProjectView::forgetTasks()
{
    m_schedule->forgetFocusTask();
    m_diagram->forgetRows();
}

void ProjectView::tasksWillBeReplaced()
{
    forgetTasks();
    m_model->beginReplacingTasks();
}

void ProjectView::reloadTable()
{
    m_model->reload(m_taskTree->childrenShown());
}

void ProjectView::taskWillBeInserted(const Row* parent, std::size_t position)
{
    m_model->taskWillBeInserted(parent, position);
}

void ProjectView::taskInserted()
{
    m_model->taskInserted();
}

void ProjectView::taskWillBeRemoved(const Row& task)
{
    forgetTasks();
    m_model->taskWillBeRemoved(task);
}

void ProjectView::taskRemoved()
{
    m_model->taskRemoved();
}

void ProjectView::taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition)
{
    m_model->taskWillMove(task, newParent, newPosition);
}

void ProjectView::taskMoved()
{
    m_model->taskMoved();
}

void ProjectView::savedFileChanged()
{
    m_fileWatch->watch(m_document.savedFilePath);
    // A plan just opened may have a copy a stopped session left: offered once it shows.
    if (std::exchange(m_planReplaced, false) && m_document.savedFilePath)
        QMetaObject::invokeMethod(this, [this] {
            if (auto copy = m_recovery->copies().unclaimedFor(m_document.savedFilePath, m_document.fileUuid))
                offerCopy(*copy);
        }, Qt::QueuedConnection);
}

void ProjectView::changeDone(ChangeStep step)
{
    m_history->push(new ChangeCommand(m_document, *this, std::move(step),
                                      [this](Row* task) { m_toolBar->showResult({task, nullptr}); }));
    m_recovery->changed();
}

// A plan replaced, or saved: its recovery copy, which its changes no longer need, goes.
void ProjectView::historyStarted()
{
    m_history->clear();
    // The plan replaced and its history are freed by now.
    releaseFreedMemory();
    m_recovery->discard();
    m_planReplaced = true;
    m_schedule->reportRemovedPrevNumbersOnce();
}

void ProjectView::stateSaved()
{
    m_history->setClean();
    m_recovery->discard();
}

void ProjectView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a real change of size: the redraw itself lays widgets out again.
    if (event->oldSize().isValid() && event->oldSize() != event->size())
        requestRecalculation(std::nullopt, nullptr);
}

} // namespace tarnel
