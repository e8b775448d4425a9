// How the task table paints and edits its three kinds of cell: text cells with their formatters,
// date cells with the date edit that can be empty, and the resource cell drawn as a button. No
// widget exists per cell; an editor exists only while the user edits.
#pragma once

#include <QStyledItemDelegate>

namespace tarnel {

// Rows are as high as the diagram's bands, so row i of the table stands beside band i.
inline constexpr int taskRowHeight = 22;
// Set on an editor that Return closes: the table then moves on to the row below.
inline constexpr char closedByReturnProperty[] = "tarnelClosedByReturn";

// Every cell is one row high, and its tooltip shows its text exactly as typed.
class TaskCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
    // The current cell is drawn as a cell of its own, not as part of the selected row, inside the
    // frame the table draws around it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class TextCellDelegate : public TaskCellDelegate {
    Q_OBJECT

public:
    using TaskCellDelegate::TaskCellDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // Leaves text the user has typed alone: a recalculation's refresh must not undo typing.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // An editor closed without a change writes nothing.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

class DateCellDelegate : public TaskCellDelegate {
    Q_OBJECT

public:
    using TaskCellDelegate::TaskCellDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

// The resource cell looks like a button; a click on it asks for the resource chooser.
class ResourceCellDelegate : public TaskCellDelegate {
    Q_OBJECT

public:
    using TaskCellDelegate::TaskCellDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void clicked(const QModelIndex& index);
};

} // namespace tarnel
