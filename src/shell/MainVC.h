// The main view: owns the one open project and shows it as the date pickers, the task table and
// (beside it) the diagram. Every change requests a recalculation; the redraw after it refreshes
// what is shown.
#pragma once

#include "document/DocumentCommands.h"
#include "document/ProjectChanges.h"
#include "document/ProjectDocument.h"
#include "platform/QtDocumentUi.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class QSplitter;

namespace tarnel {

class EmptyableDateEdit;
class NSOutlineViewDraggable;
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
    TaskTableModel& model() { return *m_model; }
    NSOutlineViewDraggable& tasksOutline() { return *m_tasksOutline; }
    EmptyableDateEdit& dpProjStartDate() { return *m_dpProjStartDate; }
    EmptyableDateEdit& dpMyStartDate() { return *m_dpMyStartDate; }
    EmptyableDateEdit& dpProjPlanningEndDate() { return *m_dpProjPlanningEndDate; }

    // Writes what the user is typing into a cell, so a command that follows sees it.
    void commitOpenEditor();
    void exportXls();
    void mergeOtherTrl();

    // Deferred by 0.231 s and restarted by every request: a burst of changes costs one
    // recalculation, then one redraw with the last request's scroll position and focus task.
    void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask);

signals:
    // A redraw step has shown the last recalculation.
    void redrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ProjectDocument m_document;
    QtDocumentUi m_ui;
    DocumentCommands m_commands;
    ProjectChanges m_changes;
    TaskTableModel* m_model;
    NSOutlineViewDraggable* m_tasksOutline;
    EmptyableDateEdit* m_dpProjStartDate;
    EmptyableDateEdit* m_dpMyStartDate;
    EmptyableDateEdit* m_dpProjPlanningEndDate;
    QSplitter* m_splitter;
    QTimer m_redrawMainDiagramTimer;

    QWidget* buildPickers();
    void bindPicker(EmptyableDateEdit* picker, ProjectDate which);
    void recalculateAndRedraw();
    void redrawStep();
    void showProjectDates();
};

} // namespace tarnel
