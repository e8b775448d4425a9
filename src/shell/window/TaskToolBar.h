// The tool bar of the structure commands and the milestone command on the selected task, which the
// task menu shares.
#pragma once

#include "document/editing/ProjectChanges.h"
#include "document/editing/StructureCommands.h"

#include <QToolBar>

namespace tarnel {

class TaskTreeView;
class TaskTableModel;
struct ProjectDocument;

// Each command selects and shows the task it names, and gives the keyboard back to the table.
class TaskToolBar : public QToolBar {
    Q_OBJECT

public:
    TaskToolBar(ProjectDocument& document, StructureCommands& structure, ProjectChanges& changes,
                TaskTableModel& model, TaskTreeView& taskTree, QWidget* parent = nullptr);

    void addTask();
    void addSubTask();
    void removeTask();
    void upLevel();
    void downLevel();
    void toggleMilestone();
    // The selected task, or none.
    Row* selectedTask() const;
    // Selects and shows the task a command names, after expanding the one it asks for.
    void showResult(const StructureResult& result);

private:
    ProjectDocument& m_document;
    StructureCommands& m_structure;
    ProjectChanges& m_changes;
    TaskTableModel& m_model;
    TaskTreeView& m_taskTree;

    // The same for a task just added, whose name is then open for typing.
    void editNewTask(const StructureResult& added);
};

} // namespace tarnel
