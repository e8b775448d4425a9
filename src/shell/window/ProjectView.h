// The view of the open plan: the date pickers, the task table and (beside it) the diagram, with the
// commands that change the plan. Every change requests a recalculation; the redraw after it
// refreshes what is shown.
#pragma once

#include "document/DocumentCommands.h"
#include "document/DocumentObserver.h"
#include "document/editing/ProjectChanges.h"
#include "document/editing/StructureCommands.h"
#include "platform/QtDocumentUi.h"
#include "shell/plan/OpenProject.h"
#include "shell/window/ProjectDatePickers.h"

#include <QWidget>

#include <memory>
#include <optional>

class QSplitter;

namespace tarnel {

class DiagramExport;
class DiagramOptionsBar;
class DiagramPane;
class FindBar;
class ResourceNameStore;
class TaskTableModel;
class TaskToolBar;
class TaskTreeView;

// Answers every notice of the document: the table follows the tree, the open plan keeps the steps,
// the diagram forgets the tasks that go.
class ProjectView : public QWidget, private DocumentObserver {
    Q_OBJECT

public:
    explicit ProjectView(const Clock& clock, QWidget* parent = nullptr);
    ~ProjectView() override;

    ProjectDocument& document() { return m_project.document(); }
    DocumentUi& ui() { return m_ui; }
    DocumentCommands& commands() { return m_commands; }
    ProjectChanges& changes() { return m_changes; }
    StructureCommands& structure() { return m_structure; }
    TaskTableModel& model() { return *m_model; }
    TaskTreeView& taskTree() { return *m_taskTree; }
    EmptyableDateEdit& projStartDateEdit() { return m_pickers->projStartDateEdit(); }
    EmptyableDateEdit& myStartDateEdit() { return m_pickers->myStartDateEdit(); }
    EmptyableDateEdit& projPlanningEndDateEdit() { return m_pickers->projPlanningEndDateEdit(); }
    DiagramPane& diagram() { return *m_diagram; }
    DiagramOptionsBar& diagramOptions() { return *m_diagramOptions; }
    FindBar& findBar() { return *m_findBar; }
    // PNG, PDF and print of the diagram.
    DiagramExport& diagramExport() { return *m_diagramExport; }
    QUndoStack& history() { return m_project.history(); }
    RecoveryKeeper& recovery() { return m_project.recovery(); }

    // Writes what the user is typing into a cell, so a command that follows sees it.
    void commitOpenEditor();

    // The five structure commands on the selected task; the task menu shares their actions.
    TaskToolBar& taskCommands() { return *m_toolBar; }
    void exportXls();
    void exportMspdi();
    void mergeOtherTrl();
    // The resource chooser for the task of a resource cell; its choice goes through the change road.
    void cellResourceButtonClicked(const QModelIndex& index);
    // The day dialog for a day of the diagram's header.
    void showDaySetting(Day day);

    // What the view keeps between runs: the splitter, the table's columns, the zoom, and the
    // open plan's expanded rows.
    void restoreViewState();
    void saveViewState();

    // Offers the recovery copies a stopped session left, the newest first, until one is taken.
    void offerRecovery();
    // The plan's changes were given up (closing without saving): its recovery copy goes.
    void discardRecovery();

    // A burst of changes costs one recalculation, then one redraw with the last request's scroll
    // position and focus task.
    void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask) override;
    void showSettledPlan(double scrollPosition, std::string removedPrevNumbers) override;
    // Runs a requested recalculation and its redraw now instead of after the wait.
    void finishRecalculation();
    void saveWillBegin() override;

signals:
    // A redraw step has shown the last recalculation.
    void redrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Members are declared so that nothing outlives what it points to: the plan first, then what
    // changes it, then the model, then the widgets, which go first.
    const Clock& m_clock;
    QtDocumentUi m_ui;
    OpenProject m_project;
    DocumentCommands m_commands;
    ProjectChanges m_changes;
    StructureCommands m_structure;
    std::unique_ptr<TaskTableModel> m_model;
    // The resource names kept between runs; opened when the chooser first needs them.
    std::unique_ptr<ResourceNameStore> m_resourceNames;
    // Every widget of the view, laid out in it.
    std::unique_ptr<QWidget> m_panes;
    TaskTreeView* m_taskTree;
    TaskToolBar* m_toolBar;
    FindBar* m_findBar;
    DiagramOptionsBar* m_diagramOptions;
    ProjectDatePickers* m_pickers;
    QSplitter* m_splitter;
    // It reads the table and watches its viewport: it goes before the table does.
    std::unique_ptr<DiagramPane> m_diagram;
    std::unique_ptr<DiagramExport> m_diagramExport;
    // Set when the project was replaced; the next location it takes is offered its copy.
    bool m_planReplaced = false;

    // The steps of the constructor.
    void buildViews();
    void layOut();
    void connectViews();

    void redrawStep(std::optional<double> scrollPosition, const Row* focusTask);
    // The tree is about to free tasks: nothing may keep pointing at them.
    void forgetTasks();
    // Keeps which of the open plan's tasks show their subtasks, when the plan has a file.
    void keepExpandedTasks();
    // Tells once what the first recalculation of an opened plan removed from its lists.
    void sayPrevNumbersRemoved(const QString& detail);

    void tasksWillBeReplaced() override;
    void reloadTable() override;
    void taskWillBeInserted(const Row* parent, std::size_t position) override;
    void taskInserted() override;
    void taskWillBeRemoved(const Row& task) override;
    void taskRemoved() override;
    void taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition) override;
    void taskMoved() override;
    void savedFileChanged() override;
    void changeWillBegin() override;
    void changeDone(ChangeStep step) override;
    void historyStarted(ReplacedPlan plan) override;
    void stateSaved() override;
};

} // namespace tarnel
