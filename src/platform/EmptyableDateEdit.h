// A date field that can also be empty: typed dates in the forms people type, a calendar pop-up,
// and a button that clears it. Used by the project date pickers and the task table's date cells.
#pragma once

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;

namespace tarnel {

// The field holds a date, or none, and shows it as "yyyy/MM/dd"; what is typed becomes its date
// when the user confirms it (Return, leaving the field) and is refused on the spot when it cannot
// become a date. Escape takes the typing back.
class EmptyableDateEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit EmptyableDateEdit(QWidget* parent = nullptr);

    // Whether the field may be empty; a field that may not has no clear button and no prompt.
    void setAllowEmpty(bool allow);
    std::optional<QDate> date() const { return m_date; }
    // Shows the date (none: empty, where allowed) without announcing a change.
    void setDate(std::optional<QDate> date);
    // Where an empty field starts: the calendar opens at `calendarStart`, and "+3" counts from
    // `today`.
    void setEmptyStart(QDate calendarStart, QDate today);

    // Reads what was typed: a date, nothing where the field may be empty, or else the text goes
    // back to the date held, and the user is told. Returns whether the date changed; announces
    // nothing.
    bool readTypedText();
    // Whether the text, confirmed, would be the field's date (or its emptiness).
    bool accepts(const QString& typed) const;
    // Says, under the field, that a confirmed text was not taken and the date stays as it was.
    void sayNotTaken(const QString& typed) const;
    // The text of the date held.
    QString dateText() const;
    // The calendar pop-up, at the field's date.
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

signals:
    // The user changed the date: confirmed a typed one, picked one or cleared the field.
    void dateChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<QDate> m_date;
    bool m_allowEmpty = true;
    QDate m_calendarStart;
    QDate m_today;
    QAction* m_clear;
    QCalendarWidget* m_calendar = nullptr;

    void showDate();
    std::optional<QDate> typedDate(const QString& typed) const;
    void choose(std::optional<QDate> date);
    void confirmTypedText();
};

} // namespace tarnel
