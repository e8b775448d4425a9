// Painting and editing the task table's cells.
#include "table/TaskCellDelegates.h"

#include "platform/EmptyableDateEdit.h"
#include "table/FormatterValidator.h"
#include "table/TaskColumns.h"
#include "table/TaskTableModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace tarnel {

namespace {

// The date an editor started with, so closing it unchanged writes nothing.
constexpr char initialDateProperty[] = "tarnelInitialDate";

} // namespace

QSize TaskCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), taskRowHeight};
}

bool TaskCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QString tip = index.data(Qt::ToolTipRole).toString();
    if (event->type() != QEvent::ToolTip || tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A tooltip that looks like markup would be read as markup: a name like <b>x</b> is escaped
    // and shown as rich text, which then shows it exactly as typed.
    QToolTip::showText(event->globalPos(),
                       QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped()
                           + QStringLiteral("</p>"),
                       view, option.rect);
    return true;
}

bool TaskCellDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            editor->setProperty(closedByReturnProperty, true);
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

void TaskCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    if (view && view->currentIndex() == index)
        option->state &= ~QStyle::State_Selected;
}

QWidget* TextCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    const TaskColumn* column = taskColumnAt(index.column());
    if (editor && column && column->formatter)
        editor->setValidator(new FormatterValidator(*column->formatter, editor));
    return editor;
}

void TextCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    // A recalculation's refresh must not undo typing, nor take away the selection of a text about
    // to be typed over (a new task's name) when the text stays the same.
    if (line && (line->isModified() || line->text() == index.data(Qt::EditRole).toString()))
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void TextCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && !line->isModified())
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
    // Written: closing the editor later writes it again only if the user types on.
    if (line)
        line->setModified(false);
}

void DateCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    if (shown.text.isEmpty()) {
        // An empty date shows its prompt, dimmed.
        shown.text = EmptyableDateEdit::tr("年/月/日");
        shown.palette.setBrush(QPalette::Text, shown.palette.placeholderText());
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
}

QWidget* DateCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const
{
    auto* editor = new EmptyableDateEdit(parent);
    editor->setEmptyStart(index.data(TaskTableModel::CalendarStartRole).toDate(),
                          index.data(TaskTableModel::TodayRole).toDate());
    // A day picked in the calendar, or the field cleared, is written and ends the edit, once the
    // key that confirmed it has passed: a Return the editor lets through then finds the table
    // still editing, as after any other cell, instead of moving on a second time.
    auto* self = const_cast<DateCellDelegate*>(this);
    connect(editor, &EmptyableDateEdit::dateChanged, self, [self, editor = QPointer<QWidget>(editor)] {
        QMetaObject::invokeMethod(self, [self, editor] {
            if (!editor)
                return;
            emit self->commitData(editor);
            emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }, Qt::QueuedConnection);
    });
    return editor;
}

void DateCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = static_cast<EmptyableDateEdit*>(editor);
    // A recalculation's refresh must not undo typing.
    if (edit->isModified())
        return;
    const QVariant value = index.data(TaskTableModel::DateRole);
    edit->setDate(value.isValid() ? std::optional(value.toDate()) : std::nullopt);
    if (!edit->property(initialDateProperty).isValid())
        edit->setProperty(initialDateProperty, value.isValid() ? value : QVariant(QDate()));
}

void DateCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    auto* edit = static_cast<EmptyableDateEdit*>(editor);
    edit->readTypedText();
    const QDate now = edit->date().value_or(QDate());
    if (now == edit->property(initialDateProperty).toDate())
        return;
    edit->setProperty(initialDateProperty, now);
    model->setData(index, now);
}

void DateCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void ResourceCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The selection behind, then the button over it.
    QStyleOptionViewItem background = item;
    background.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    const QVariant color = index.data(Qt::ForegroundRole);
    if (color.isValid())
        button.palette.setBrush(QPalette::ButtonText, color.value<QBrush>());
    button.text = painter->fontMetrics().elidedText(item.text, Qt::ElideRight, button.rect.width() - 8);
    // Button texts read "&" as a mnemonic; a resource named R&D shows as typed.
    button.text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool ResourceCellDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    emit clicked(index);
    return true;
}

} // namespace tarnel
