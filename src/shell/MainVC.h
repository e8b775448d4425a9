// The main view: owns the one open project and shows it as the date pickers, the task table and
// (beside it) the diagram. Every change requests a recalculation; the redraw after it refreshes
// what is shown.
#pragma once

#include "diagram/DiagramPaper.h"
#include "document/DocumentCommands.h"
#include "document/RecoveryCopies.h"
#include "document/ProjectChanges.h"
#include "document/ProjectDocument.h"
#include "document/StructureCommands.h"
#include "platform/QtDocumentUi.h"

#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QSplitter;
class QToolBar;
class QUndoStack;

namespace tarnel {

class DiagramPane;
class EmptyableDateEdit;
class FindBar;
class NSOutlineViewDraggable;
class RecoveryKeeper;
class ResourceNameStore;
class TaskTableModel;

class MainVC : public QWidget {
    Q_OBJECT

public:
    explicit MainVC(const Clock& clock, QWidget* parent = nullptr);
    ~MainVC() override;

    // The live main view, or none: menus and dialogs reach the project through it.
    static MainVC* current();

    ProjectDocument& document() { return m_document; }
    DocumentUi& ui() { return m_ui; }
    DocumentCommands& commands() { return m_commands; }
    ProjectChanges& changes() { return m_changes; }
    StructureCommands& structure() { return m_structure; }
    TaskTableModel& model() { return *m_model; }
    NSOutlineViewDraggable& tasksOutline() { return *m_tasksOutline; }
    EmptyableDateEdit& dpProjStartDate() { return *m_dpProjStartDate; }
    EmptyableDateEdit& dpMyStartDate() { return *m_dpMyStartDate; }
    EmptyableDateEdit& dpProjPlanningEndDate() { return *m_dpProjPlanningEndDate; }
    DiagramPane& diagram() { return *m_diagram; }
    FindBar& findBar() { return *m_findBar; }
    // Every user action on the open project since it was opened or made, to take back and redo.
    QUndoStack& history() { return *m_history; }

    // Writes what the user is typing into a cell, so a command that follows sees it.
    void commitOpenEditor();

    // The five structure commands on the selected task, as the tool bar and the task menu run them.
    void addTask();
    void addSubTask();
    void removeTask();
    void upLevel();
    void downLevel();
    // Their actions, shared by the tool bar and the task menu.
    QList<QAction*> structureActions() const;
    // The selected task, or none.
    Row* selectedTask() const;
    void exportXls();
    // The whole diagram with its header as a PNG picture, as a PDF file, or printed after a preview.
    void exportImage();
    void exportPdf();
    void print();
    void mergeOtherTrl();
    // The resource chooser for the task of a resource cell; its choice goes through the change road.
    void cellResourceButtonClicked(const QModelIndex& index);
    // The day dialog for a day of the diagram's header.
    void showDayOnOffSetting(Day day);

    // Offers the recovery copies a stopped session left, the newest first, until one is taken.
    void offerRecovery();
    // The plan's changes were given up (closing without saving): its recovery copy goes.
    void discardRecovery();
    RecoveryKeeper& recovery() { return *m_recovery; }

    // Deferred by 0.231 s and restarted by every request: a burst of changes costs one
    // recalculation, then one redraw with the last request's scroll position and focus task.
    void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask);
    // Runs a requested recalculation and its redraw now instead of after the wait: pictures and
    // pages then show every change made.
    void flushRecalculation();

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
    NSOutlineViewDraggable* m_tasksOutline;
    EmptyableDateEdit* m_dpProjStartDate;
    EmptyableDateEdit* m_dpMyStartDate;
    EmptyableDateEdit* m_dpProjPlanningEndDate;
    DiagramPane* m_diagram;
    FindBar* m_findBar;
    // The resource names kept between runs; opened when the chooser first needs them.
    std::unique_ptr<ResourceNameStore> m_resourceNames;
    QUndoStack* m_history;
    RecoveryKeeper* m_recovery;
    // Set when the project was replaced; the next location it takes is offered its copy.
    bool m_planReplaced = false;
    QSplitter* m_splitter;
    QToolBar* m_toolBar;
    QTimer m_redrawMainDiagramTimer;
    // Watches the open file for other programs' changes, which come in bursts: one look at the
    // file once a burst has passed.
    QFileSystemWatcher* m_fileWatcher;
    QTimer m_fileChangedTimer;
    // Where the next redraw places the diagram; a request without them keeps the earlier ones.
    std::optional<double> m_pendingScrollPosition;
    const Row* m_pendingFocusTask = nullptr;

    QWidget* buildPickers();
    void buildToolBar();
    // Selects and shows the task a command names, after expanding the one it asks for.
    void showResult(const StructureResult& result);
    // The same for a task just added, whose name is then open for typing.
    void editNewTask(const StructureResult& added);
    void bindPicker(EmptyableDateEdit* picker, ProjectDate which);
    // The step that led to the project's present state, or none at the history's start.
    ChangeStep* stepOfState() const;
    void recalculateAndRedraw();
    // Asks where, writes with `write` and tells how it went.
    void exportDiagram(PromptText title, std::string_view extension, DiagramWriter write);
    void redrawStep();
    void showProjectDates();
    // The tree is about to free tasks: nothing may keep pointing at them.
    void forgetTasks();
    // Watches the file the project is kept in, again after each rename over it.
    void watchSavedFile();
    // Offers a copy: taken, it opens with its changes unsaved; refused, it goes. Whether taken.
    bool offerCopy(const RecoveryCopies::Copy& copy);
};

} // namespace tarnel
