// The main view: pickers, table and diagram around the one open project.
#include "shell/MainVC.h"

#include "document/ExportCommand.h"
#include "document/Merge.h"
#include "document/Uuid.h"
#include "engine/Recalculate.h"
#include "platform/EmptyableDateEdit.h"
#include "table/NSOutlineViewDraggable.h"
#include "table/TaskTableModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <mutex>

namespace tarnel {

namespace {

MainVC* currentMainVC = nullptr;

// Recalculations wait this long for the next change, so a burst of changes costs one.
constexpr int recalculationDelayMs = 231;
// A redraw that finds the project lock held (a command is changing the tree and showing a prompt)
// runs again this much later instead of waiting for it.
constexpr int lockedRedrawRetryMs = 50;

std::optional<QDate> qDateOf(const std::optional<Day>& day)
{
    if (!day)
        return std::nullopt;
    const std::chrono::year_month_day ymd{*day};
    return QDate(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

std::optional<Day> dayOf(const std::optional<QDate>& date)
{
    if (!date || !date->isValid())
        return std::nullopt;
    return Day(std::chrono::year_month_day{std::chrono::year(date->year()),
                                           std::chrono::month(unsigned(date->month())),
                                           std::chrono::day(unsigned(date->day()))});
}

} // namespace

MainVC* MainVC::current()
{
    return currentMainVC;
}

MainVC::MainVC(const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_ui(this)
    , m_commands(m_document, m_ui, clock)
    , m_changes(m_document, m_ui)
    , m_model(new TaskTableModel(m_document, m_changes, this))
    , m_tasksOutline(new NSOutlineViewDraggable)
    , m_dpProjStartDate(new EmptyableDateEdit)
    , m_dpMyStartDate(new EmptyableDateEdit)
    , m_dpProjPlanningEndDate(new EmptyableDateEdit)
    , m_splitter(new QSplitter(Qt::Horizontal))
{
    const Day today = clock.now().day;
    m_document.project.projStartDate = today;
    m_document.project.myStartDate = today;
    m_document.project.projPlanningEndDate = today + std::chrono::days{30};
    m_document.fileUuid = generateUuid();

    m_ui.onTasksWillBeReplaced = [this] { m_model->beginReplacingTasks(); };
    m_ui.onReloadTable = [this] { m_model->reload(); };
    m_ui.onTaskWillBeInserted = [this](const Row* parent, std::size_t position) {
        m_model->taskWillBeInserted(parent, position);
    };
    m_ui.onTaskInserted = [this] { m_model->taskInserted(); };
    m_ui.onTaskWillBeRemoved = [this](const Row& task) { m_model->taskWillBeRemoved(task); };
    m_ui.onTaskRemoved = [this] { m_model->taskRemoved(); };
    m_ui.onTaskWillMove = [this](const Row& task, const Row* parent, std::size_t position) {
        m_model->taskWillMove(task, parent, position);
    };
    m_ui.onTaskMoved = [this] { m_model->taskMoved(); };
    m_ui.onRequestRecalculation = [this](std::optional<double> scroll, const Row* focus) {
        requestRecalculation(scroll, focus);
    };

    m_tasksOutline->setTaskModel(m_model);
    m_splitter->addWidget(m_tasksOutline);
    // The diagram's place.
    m_splitter->addWidget(new QWidget);
    m_splitter->setChildrenCollapsible(false);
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
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this] { requestRecalculation(std::nullopt, nullptr); });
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
}

QWidget* MainVC::buildPickers()
{
    auto* pickers = new QWidget;
    auto* layout = new QHBoxLayout(pickers);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString& caption, EmptyableDateEdit* picker, ProjectDate which) {
        auto* label = new QLabel(caption);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(picker);
        picker->setAccessibleName(caption);
        layout->addWidget(label);
        layout->addWidget(picker);
        layout->addSpacing(12);
        bindPicker(picker, which);
    };
    m_dpProjStartDate->setAllowEmpty(false);
    m_dpMyStartDate->setAllowEmpty(false);
    add(tr("项目开始日期"), m_dpProjStartDate, ProjectDate::ProjStart);
    add(tr("我的开始日期"), m_dpMyStartDate, ProjectDate::MyStart);
    add(tr("计划结束日期"), m_dpProjPlanningEndDate, ProjectDate::ProjPlanningEnd);
    layout->addStretch(1);
    return pickers;
}

void MainVC::bindPicker(EmptyableDateEdit* picker, ProjectDate which)
{
    connect(picker, &EmptyableDateEdit::dateChanged, this,
            [this, picker, which] { m_changes.setProjectDate(which, dayOf(picker->date())); });
}

void MainVC::showProjectDates()
{
    const Project& project = m_document.project;
    m_dpProjStartDate->setDate(qDateOf(project.projStartDate));
    m_dpMyStartDate->setDate(qDateOf(project.myStartDate));
    m_dpProjPlanningEndDate->setDate(qDateOf(project.projPlanningEndDate));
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
    tarnel::mergeOtherTrl(m_document, m_ui);
}

void MainVC::requestRecalculation([[maybe_unused]] std::optional<double> scrollPosition,
                                  [[maybe_unused]] const Row* focusTask)
{
    // The diagram will place itself by the last request's scroll position and focus task.
    m_redrawMainDiagramTimer.start();
}

void MainVC::recalculateAndRedraw()
{
    recalculate(m_document.project);
    QMetaObject::invokeMethod(this, &MainVC::redrawStep, Qt::QueuedConnection);
}

void MainVC::redrawStep()
{
    std::unique_lock lock(m_document.lock, std::try_to_lock);
    if (!lock.owns_lock()) {
        QTimer::singleShot(lockedRedrawRetryMs, this, &MainVC::redrawStep);
        return;
    }
    m_model->refreshValues();
    lock.unlock();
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
