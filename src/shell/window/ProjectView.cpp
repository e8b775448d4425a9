// The view of the open plan: pickers, table and diagram around it.
#include "shell/window/ProjectView.h"

#include "diagram/DaySettingDialog.h"
#include "diagram/DiagramOptionsBar.h"
#include "diagram/DiagramPane.h"
#include "document/editing/Merge.h"
#include "document/exchange/ExportCommand.h"
#include "engine/Diagnostics.h"
#include "platform/EmptyableDateEdit.h"
#include "shell/paper/DiagramExport.h"
#include "shell/plan/RecoveryOffer.h"
#include "shell/settings/ResourceNameStore.h"
#include "shell/settings/ViewSettings.h"
#include "shell/window/AfterDialogs.h"
#include "shell/window/TaskToolBar.h"
#include "table/FindBar.h"
#include "table/ResourceChooserDialog.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <mutex>
#include <utility>

namespace tarnel {

namespace {

// Builds the plan's widgets and connects them to the open project, standing between the two as the
// document's observer. User actions go to the command objects; these report back through the
// observer methods, which pass each notice on to the table model, the diagram or the open project.
// Recalculation requests all end in the open project's deferred recalculation, which calls
// redrawStep to refresh the table, the diagram and the pickers. Notices that rows are about to go
// must arrive while those rows still exist, because raw Row pointers are held until then.
QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

// document() reads m_project, so m_project has to be initialized before the commands, the changes
// and the model that take the document. The redraw callback uses m_model, m_diagram and m_pickers
// and so must not run before buildViews has made them; the first recalculation is therefore
// requested last.
ProjectView::ProjectView(const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_ui(this)
    , m_project(clock, appDataFolder() + QStringLiteral("/recovery"), m_ui, *this,
                [this](std::optional<double> scroll, const Row* focus) { redrawStep(scroll, focus); })
    , m_commands(document(), m_ui, *this, clock)
    , m_changes(document(), m_ui, *this)
    , m_structure(document(), m_ui, *this)
    , m_model(std::make_unique<TaskTableModel>(document(), m_changes, clock))
{
    buildViews();
    layOut();
    connectViews();
    m_pickers->showProjectDates();
    requestRecalculation(projectStartScrollPosition, nullptr);
}

ProjectView::~ProjectView() = default;

// Creation order follows the references handed over: the table comes before the tool bar, the find
// bar and the diagram that use it, and the options bar before the pickers that place it and the
// diagram that takes it. The widgets held by plain pointers get their parents in layOut.
void ProjectView::buildViews()
{
    m_panes = std::make_unique<QWidget>();
    m_taskTree = new TaskTreeView;
    m_taskTree->setTaskModel(m_model.get());
    m_toolBar = new TaskToolBar(document(), m_structure, m_changes, *m_model, *m_taskTree);
    m_findBar = new FindBar(document().project.rows, *m_model, *m_taskTree);
    m_diagramOptions = new DiagramOptionsBar;
    m_pickers = new ProjectDatePickers(document(), m_changes, m_clock, m_diagramOptions);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_diagram = std::make_unique<DiagramPane>(
        document(), *m_taskTree, [](const QModelIndex& index) { return TaskTableModel::rowOf(index); },
        *m_diagramOptions);
    m_diagramExport = std::make_unique<DiagramExport>(document(), m_ui, *m_diagram, *m_taskTree,
                                                      m_project.recalculation(), m_clock, *this);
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
    // The splitter becomes the pane's parent while m_diagram still owns it. m_diagram is destroyed
    // before m_panes, and a deleted child leaves its parent's list, so the pane is not deleted
    // twice.
    m_splitter->addWidget(m_diagram.get());
    m_splitter->setChildrenCollapsible(false);
    // Wide enough to find with the mouse.
    m_splitter->setHandleWidth(7);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    // Starting widths in the ratio 7 to 5, table to diagram. restoreViewState may replace them
    // with the saved ones.
    m_splitter->setSizes({700, 500});

    auto* panesLayout = new QVBoxLayout(m_panes.get());
    panesLayout->setContentsMargins(6, 6, 6, 6);
    panesLayout->addWidget(m_pickers);
    panesLayout->addWidget(m_splitter, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panes.get());
}

void ProjectView::connectViews()
{
    // Not under a dialog: the question and the reload would act on a plan the code below the
    // dialog holds, or about a file the window no longer holds once that code has finished.
    connect(&m_project.fileWatch(), &SavedFileWatch::changedElsewhere, this, [this] {
        runWhenNoDialogIsUp(*this, [this] {
            commitOpenEditor();
            m_commands.fileChangedOnDisk();
        });
    });
    connect(&m_project.recalculation(), &DeferredRecalculation::prevNumbersRemoved, this,
            &ProjectView::sayPrevNumbersRemoved);
    // Shared by the signals that change which rows or how much width is shown; they ask for no
    // scroll position and no focus task.
    const auto redrawAll = [this] { requestRecalculation(std::nullopt, nullptr); };
    // A match in a subtree just opened is drawn by the next redraw, which then shows its bar.
    connect(m_findBar, &FindBar::matchShown, this, [this](Row* task, bool opened) {
        if (opened)
            requestRecalculation(std::nullopt, task);
    });
    connect(m_diagram.get(), &DiagramPane::recalculationRequested, this,
            [this](std::optional<double> scroll) { requestRecalculation(scroll, nullptr); });
    connect(m_splitter, &QSplitter::splitterMoved, this, redrawAll);
    connect(m_taskTree, &TaskTreeView::resourceClicked, this, &ProjectView::cellResourceButtonClicked);
    connect(m_diagram.get(), &DiagramPane::dayClicked, this, &ProjectView::showDaySetting);
    connect(m_taskTree, &TaskTreeView::taskDropped, this,
            [this](const QModelIndex& dragged, const QModelIndex& parent, int row) {
                // A dragged index without a row is ignored, while the parent's row is handed on
                // even when it is null.
                if (Row* task = TaskTableModel::rowOf(dragged))
                    m_structure.drop(*task, TaskTableModel::rowOf(parent), std::size_t(row));
            });
    connect(m_taskTree, &QTreeView::expanded, this, redrawAll);
    connect(m_taskTree, &QTreeView::collapsed, this, redrawAll);
}

void ProjectView::sayPrevNumbersRemoved(const QString& detail)
{
    // After the message that the file is read, not over it.
    runWhenNoDialogIsUp(*this, [this, detail] {
        m_ui.alert(prompt("打开的文件中有无法使用的前置任务序号，已经删除："), detail.toStdString());
    });
}

void ProjectView::commitOpenEditor()
{
    m_taskTree->commitOpenEditor();
}

void ProjectView::exportXls()
{
    // Text still in a cell editor is not in the document yet; without this the file would lack it.
    // The call below is qualified because this method's own name hides the free function.
    commitOpenEditor();
    tarnel::exportXls(document(), m_ui);
}

void ProjectView::exportMspdi()
{
    commitOpenEditor();
    // Start and finish are the schedule's: every change made is in it first.
    m_project.recalculation().flush();
    tarnel::exportMspdi(document(), m_ui);
}

void ProjectView::mergeOtherTrl()
{
    commitOpenEditor();
    tarnel::mergeOtherTrl(document(), m_ui, *this);
}

void ProjectView::cellResourceButtonClicked(const QModelIndex& index)
{
    // The row is needed to fill the chooser, so an index without one opens nothing.
    const Row* row = TaskTableModel::rowOf(index);
    if (!row)
        return;
    // A store that could not be opened is tried again each time.
    if (!m_resourceNames || !m_resourceNames->isOpen())
        m_resourceNames = std::make_unique<ResourceNameStore>(appDataFolder());
    // The task is found again afterwards: nothing may have removed it meanwhile, but nothing
    // is taken for granted across a dialog.
    const QPersistentModelIndex task(index);
    // The chooser only borrows the name store; m_resourceNames keeps it for the next time.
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
    // The dialog's result is not read: it is given m_changes to make its changes through.
    DaySettingDialog(text, document().project, m_changes, this).exec();
}

void ProjectView::restoreViewState()
{
    ViewSettings settings;
    // Qt's restoreState refuses data it cannot read and changes nothing, so the sizes set in
    // layOut then stay.
    m_splitter->restoreState(settings.splitterState());
    m_taskTree->header()->restoreState(settings.tableColumns());
    m_ui.setFolders(settings.lastFolder(), settings.recentFolders());
}

void ProjectView::saveViewState()
{
    ViewSettings settings;
    settings.setSplitterState(m_splitter->saveState());
    settings.setTableColumns(m_taskTree->header()->saveState());
    keepExpandedTasks();
}

// Stored under the plan's fileUuid, the key savedFileChanged reads them back with. A plan that has
// no file yet stores nothing.
void ProjectView::keepExpandedTasks()
{
    if (document().savedFilePath)
        ViewSettings().setExpandedTasks(QString::fromStdString(document().fileUuid),
                                        m_taskTree->expandedTaskUuids());
}

void ProjectView::offerRecovery()
{
    RecoveryOffer(m_project, m_commands, m_ui, *this).offerAll();
}

void ProjectView::discardRecovery()
{
    m_project.recovery().discard();
}

void ProjectView::requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask)
{
    m_project.recalculation().request(scrollPosition, focusTask);
}

void ProjectView::showSettledPlan(double scrollPosition, std::string removedPrevNumbers)
{
    m_project.recalculation().requestRedrawOfSettledPlan(scrollPosition, std::move(removedPrevNumbers));
}

void ProjectView::finishRecalculation()
{
    m_project.recalculation().flush();
}

// The pending recalculation is finished first, so the recovery copy is written from a plan with no
// recalculation waiting.
void ProjectView::saveWillBegin()
{
    finishRecalculation();
    m_project.recovery().writeBeforeSave();
}

// Called by the deferred recalculation. The document lock is held only while the model refreshes
// its values; the inner block releases it before the diagram is drawn and before the handlers of
// redrawn run.
void ProjectView::redrawStep(std::optional<double> scrollPosition, const Row* focusTask)
{
    {
        std::lock_guard guard(document().lock);
        m_model->refreshValues(m_taskTree->childrenShown());
    }
    m_diagram->redraw(m_clock.now().day, scrollPosition, focusTask);
    m_pickers->showProjectDates();
    emit redrawn();
}

// A waiting request may hold a Row as its focus task, and the diagram keeps rows of its own. Both
// are cleared before the rows are freed, or the next redraw would follow dangling pointers.
void ProjectView::forgetTasks()
{
    m_project.recalculation().forgetFocusTask();
    m_diagram->forgetRows();
}

void ProjectView::tasksWillBeReplaced()
{
    // The expanded rows are stored first, while the table, the path and the fileUuid still belong
    // to the plan that is leaving.
    keepExpandedTasks();
    forgetTasks();
    m_model->beginReplacingTasks();
}

void ProjectView::reloadTable()
{
    m_model->reload(m_taskTree->childrenShown());
}

// Qt's item models have to hear of a row change both before and after it, so the insert, remove
// and move notices come in pairs and go straight to the model. Leaving out one half would put the
// table out of step with the tree.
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
    // Needed for a removal but not for an insertion or a move, which free no task.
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

// Runs when the plan's file location is set, changed or dropped. It moves the file watch along and
// updates the recent files; only for a plan that has just replaced another does it also restore
// the expanded rows and offer a recovery copy.
void ProjectView::savedFileChanged()
{
    const auto& path = document().savedFilePath;
    m_project.fileWatch().watch(path);
    // The flag is cleared even when there is no path. A new plan without a file uses it up here,
    // so its first save later counts as a save and not as an opening.
    const bool opened = std::exchange(m_planReplaced, false) && path;
    if (!path)
        return;
    ViewSettings settings;
    settings.addRecentFile(QString::fromStdString(*path));
    // Read after the file was added, so the file dialogs get folders that take it into account.
    m_ui.setFolders(settings.lastFolder(), settings.recentFolders());
    if (!opened)
        return;
    // A plan opened again shows the rows it showed; a copy a stopped session left of it is
    // offered once it shows.
    m_taskTree->expandTasks(settings.expandedTasks(QString::fromStdString(document().fileUuid)));
    // Queued, so the offer runs from the event loop after the command that opened the plan has
    // returned. With this as the context, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(this, [this] {
        RecoveryOffer(m_project, m_commands, m_ui, *this).offerForOpenPlan();
    }, Qt::QueuedConnection);
}

// Closes the previous step before the document changes again; changeDone then hands over the new
// one.
void ProjectView::changeWillBegin()
{
    m_project.settleLastStep();
}

void ProjectView::changeDone(ChangeStep step)
{
    // The open project calls this back with the task to show. A null task only returns the
    // keyboard to the table.
    m_project.keepStep(std::move(step), [this](Row* task) { m_toolBar->showResult({task, nullptr}); });
}

// A plan replaced: the diagram's extra days and the history start anew.
void ProjectView::historyStarted(ReplacedPlan plan)
{
    m_project.startHistory(plan);
    m_diagram->resetExtraDays();
    // Read and cleared by the next savedFileChanged.
    m_planReplaced = true;
}

void ProjectView::stateSaved()
{
    m_project.markStateSaved();
}

void ProjectView::resizeEvent(QResizeEvent* event)
{
    // The first resize event of a widget has an invalid old size and asks for nothing; the
    // constructor has already requested a recalculation.
    QWidget::resizeEvent(event);
    // Only a real change of size: the redraw itself lays widgets out again.
    if (event->oldSize().isValid() && event->oldSize() != event->size())
        requestRecalculation(std::nullopt, nullptr);
}

} // namespace tarnel
