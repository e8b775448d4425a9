// A date field that can also be empty: a prompt while empty, a calendar pop-up, and a button that
// clears it. Used by the project date pickers and the task table's date cells.
#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QDateEdit;
class QToolButton;

namespace tarnel {

class EmptyableDateEdit : public QWidget {
    Q_OBJECT

public:
    explicit EmptyableDateEdit(QWidget* parent = nullptr);

    // Whether the field may be empty; a field that may not has no clear button and no prompt.
    void setAllowEmpty(bool allow);
    std::optional<QDate> date() const;
    // Shows the date (none: empty, where allowed) without announcing a change.
    void setDate(std::optional<QDate> date);

signals:
    // The user changed the date: picked one, typed one and left the field, or cleared it.
    void dateChanged();

private:
    QDateEdit* m_edit;
    QToolButton* m_clear;
    bool m_allowEmpty = true;
    // The day that stands for "empty": the first the field can hold, shown as the prompt.
    static QDate emptyDay();
};

} // namespace tarnel
