// The task table's view.
#include "table/NSOutlineViewDraggable.h"

#include "engine/Diagnostics.h"
#include "table/TaskCellDelegates.h"
#include "table/TaskColumns.h"
#include "table/TaskTableModel.h"

#include <QHeaderView>
#include <QScrollBar>

#include <string>

namespace tarnel {

NSOutlineViewDraggable::NSOutlineViewDraggable(QWidget* parent)
    : QTreeView(parent)
    , m_resourceDelegate(new ResourceCellDelegate(this))
{
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | SelectedClicked);
    setVerticalScrollMode(ScrollPerPixel);
    setItemDelegate(new TextCellDelegate(this));
    setAccessibleName(tr("任务表"));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(true);

    connect(m_resourceDelegate, &ResourceCellDelegate::clicked, this,
            &NSOutlineViewDraggable::resourceClicked);
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (diagnosticsEnabled())
            diag("doubleClickedTasksCell:::" + std::to_string(shownRowOf(index)) + "::"
                 + std::to_string(header()->visualIndex(index.column())));
    });
}

void NSOutlineViewDraggable::setTaskModel(TaskTableModel* model)
{
    setModel(model);
    for (int column = 0; column < model->columnCount(); ++column) {
        switch (taskColumnAt(column)->kind) {
        case CellKind::Date:
            setItemDelegateForColumn(column, new DateCellDelegate(this));
            break;
        case CellKind::Resource:
            setItemDelegateForColumn(column, m_resourceDelegate);
            break;
        case CellKind::Text:
            break;
        }
    }
    header()->resizeSection(int(ColumnCode::No) - 1, 70);
    header()->resizeSection(int(ColumnCode::Task) - 1, 220);
}

void NSOutlineViewDraggable::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex()))
        commitData(editor);
}

int NSOutlineViewDraggable::shownRowOf(const QModelIndex& index) const
{
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return -1;
    return (rect.top() + verticalScrollBar()->value()) / taskRowHeight;
}

} // namespace tarnel
