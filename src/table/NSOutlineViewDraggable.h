// The task table: an outline of the task tree with a row per shown task, 22 pixels high so that it
// lines up with the diagram's bands.
#pragma once

#include <QTreeView>

namespace tarnel {

class ResourceCellDelegate;
class TaskTableModel;

class NSOutlineViewDraggable : public QTreeView {
    Q_OBJECT

public:
    explicit NSOutlineViewDraggable(QWidget* parent = nullptr);

    // Takes the model and gives each column the delegate of its kind of cell.
    void setTaskModel(TaskTableModel* model);

    // Writes what an open cell editor holds; the editor stays open.
    void commitOpenEditor();

    // The row's position among the rows on screen, from 0 at the top of the whole outline.
    int shownRowOf(const QModelIndex& index) const;

signals:
    // The resource cell of a task was clicked.
    void resourceClicked(const QModelIndex& index);

private:
    ResourceCellDelegate* m_resourceDelegate;
};

} // namespace tarnel
