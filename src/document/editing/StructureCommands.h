// The five structure commands and the drop: the changes of the tree's shape the table asks for.
#pragma once

#include "document/DocumentObserver.h"
#include "document/DocumentUi.h"
#include "document/ProjectDocument.h"
#include "document/editing/ChangeRecorder.h"

#include <cstddef>

namespace tarnel {

// What the table shows after a command: the task to select and the task to expand; none for none.
struct StructureResult {
    Row* selected = nullptr;
    Row* expanded = nullptr;
};

// Changes the tree's shape one user action at a time, on the road every change takes: the table is
// told of each task that goes in, leaves or moves, numbers and predecessor lists follow the new
// shape, the document is marked unsaved and the recalculation requested. The document is locked
// while the tree changes, and never while a refusal is shown. A refusal changes nothing.
class StructureCommands {
public:
    StructureCommands(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer);

    // `selected` is the table's selected task (a task of the tree) or none.

    // A new task right after `selected` and its subtree, at its level; for none, the last top-level
    // task. Selects the new task.
    StructureResult addTask(Row* selected);
    // A new last subtask of `selected`: selects it and expands `selected`. As addTask for none.
    StructureResult addSubTask(Row* selected);
    // Removes `selected` with its subtree. The table selects the row that moves into its place.
    void removeTask(Row* selected);
    // `selected` with its subtree becomes the next sibling of its parent. Selects it.
    StructureResult upLevel(Row* selected);
    // `selected` with its subtree becomes the last subtask of its previous sibling: selects it and
    // expands that sibling.
    StructureResult downLevel(Row* selected);
    // Moves `draggingRow` (a task of the tree) with its subtree under `target` (none for the top
    // level) to `childIndex`, a place between the target's children as they are before the move.
    // False, with nothing changed, for a place in the task's own subtree or past the last child, or
    // a nesting deeper than a project file can hold. A drop where the task already is changes
    // nothing either: the table is not told, no step is recorded, the plan stays as saved.
    bool drop(Row& draggingRow, Row* target, std::size_t childIndex);

private:
    ProjectDocument& m_document;
    DocumentUi& m_ui;
    DocumentObserver& m_observer;

    Row& insertTask(ChangeRecorder& recorder, Row* parent, std::size_t position,
                    std::unique_ptr<Row> task);
    void moveTask(ChangeRecorder& recorder, Row& task, Row* newParent, std::size_t position);
    // Numbers and lists after the change, `inheriting` passing its predecessors on; then the table.
    void renumber(ChangeRecorder& recorder, const NoToRowMap& oldMap, Row* inheriting);
};

} // namespace tarnel
