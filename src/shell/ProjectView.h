// The main view: owns the one open project and shows it as the date pickers, the task table and
// (beside it) the diagram. Every change requests a recalculation; the redraw after it refreshes
// what is shown.
#pragma once

#include "document/DocumentCommands.h"
#include "document/DocumentObserver.h"
#include "document/ProjectChanges.h"
#include "document/ProjectDocument.h"
#include "document/RecoveryCopies.h"
#include "document/StructureCommands.h"
#include "platform/QtDocumentUi.h"
#include "shell/ProjectDatePickers.h"

#include <QWidget>

#include <memory>
#include <optional>

class QSplitter;
class QUndoStack;

namespace tarnel {

class DiagramExport;
class DiagramPane;
class FindBar;
class TaskTreeView;
class RecoveryKeeper;
class DeferredRecalculation;
class ResourceNameStore;
class SavedFileWatch;
class TaskToolBar;
class TaskTableModel;

// Answers every notice of the document itself: the table follows the tree, the history keeps the
// steps, the recovery copy follows the changes.
class ProjectView : public QWidget, private DocumentObserver {
    Q_OBJECT

public:
    explicit ProjectView(const Clock& clock, QWidget* parent = nullptr);
    ~ProjectView() override;

    ProjectDocument& document() { return m_document; }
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
    FindBar& findBar() { return *m_findBar; }
    // PNG, PDF and print of the diagram.
    DiagramExport& diagramExport() { return *m_diagramExport; }
    // Every user action on the open project since it was opened or made, to take back and redo.
    QUndoStack& history() { return *m_history; }

    // Writes what the user is typing into a cell, so a command that follows sees it.
    void commitOpenEditor();

    // The five structure commands on the selected task; the task menu shares their actions.
    TaskToolBar& taskCommands() { return *m_toolBar; }
    void exportXls();
    void mergeOtherTrl();
    // The resource chooser for the task of a resource cell; its choice goes through the change road.
    void cellResourceButtonClicked(const QModelIndex& index);
    // The day dialog for a day of the diagram's header.
    void showDaySetting(Day day);

    // Offers the recovery copies a stopped session left, the newest first, until one is taken.
    void offerRecovery();
    // The plan's changes were given up (closing without saving): its recovery copy goes.
    void discardRecovery();
    RecoveryKeeper& recovery() { return *m_recovery; }

    // A burst of changes costs one recalculation, then one redraw with the last request's scroll
    // position and focus task.
    void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask) override;
    // Runs a requested recalculation and its redraw now instead of after the wait.
    void finishRecalculation() override;

signals:
    // A redraw step has shown the last recalculation.
    void redrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const Clock& m_clock;
    ProjectDocument m_document;
    QtDocumentUi m_ui;
    DocumentCommands m_commands;
    ProjectChanges m_changes;
    StructureCommands m_structure;
    TaskTableModel* m_model;
    TaskTreeView* m_taskTree;
    QUndoStack* m_history;
    DeferredRecalculation* m_schedule;
    RecoveryKeeper* m_recovery;
    SavedFileWatch* m_fileWatch;
    QSplitter* m_splitter;
    TaskToolBar* m_toolBar;
    // Made once the table has its model, which they follow.
    DiagramPane* m_diagram = nullptr;
    FindBar* m_findBar = nullptr;
    ProjectDatePickers* m_pickers = nullptr;
    std::unique_ptr<DiagramExport> m_diagramExport;
    // The resource names kept between runs; opened when the chooser first needs them.
    std::unique_ptr<ResourceNameStore> m_resourceNames;
    // Set when the project was replaced; the next location it takes is offered its copy.
    bool m_planReplaced = false;

    // The steps of the constructor.
    void startEmptyProject();
    void keepHistoryAndRecovery();
    void buildViews();
    void layOut();
    void connectViews();

    void redrawStep(std::optional<double> scrollPosition, const Row* focusTask);
    // The tree is about to free tasks: nothing may keep pointing at them.
    void forgetTasks();
    // Offers a copy: taken, it opens with its changes unsaved; put off, it stays for the next
    // start; discarded (asked twice), it goes. Whether taken.
    bool offerCopy(const RecoveryCopies::Copy& copy);
    enum class CopyAnswer { Recover, NotNow, Discard };
    CopyAnswer askAboutCopy(const QString& copyName);
    // The history's clean state is the one source of the unsaved mark: the title, the close
    // question and the recovery copy follow it together.
    void followHistory();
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
    void changeDone(ChangeStep step) override;
    void historyStarted() override;
    void stateSaved() override;
};

} // namespace tarnel
