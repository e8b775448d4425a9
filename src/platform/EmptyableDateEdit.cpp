// The date field that can be empty.
#include "platform/EmptyableDateEdit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace tarnel {

QDate EmptyableDateEdit::emptyDay()
{
    // The earliest day a date edit can hold; real plans never start there.
    return QDate(100, 1, 1);
}

EmptyableDateEdit::EmptyableDateEdit(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QDateEdit(this))
    , m_clear(new QToolButton(this))
{
    m_edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_edit->setCalendarPopup(true);
    // One change when the user is done typing, not one per digit.
    m_edit->setKeyboardTracking(false);
    m_edit->setDateRange(emptyDay(), QDate(9999, 12, 31));
    m_edit->setSpecialValueText(tr("年/月/日"));
    m_clear->setText(QStringLiteral("×"));
    m_clear->setToolTip(tr("清除日期"));
    m_clear->setAccessibleName(tr("清除日期"));
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_clear);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    setDate(std::nullopt);

    connect(m_edit, &QDateEdit::dateChanged, this, &EmptyableDateEdit::dateChanged);
    connect(m_clear, &QToolButton::clicked, this, [this] { m_edit->setDate(emptyDay()); });
}

void EmptyableDateEdit::setAllowEmpty(bool allow)
{
    m_allowEmpty = allow;
    m_clear->setVisible(allow);
    const QSignalBlocker blocker(m_edit);
    m_edit->setSpecialValueText(allow ? tr("年/月/日") : QString());
    m_edit->setMinimumDate(allow ? emptyDay() : emptyDay().addDays(1));
}

std::optional<QDate> EmptyableDateEdit::date() const
{
    const QDate shown = m_edit->date();
    if (m_allowEmpty && shown == emptyDay())
        return std::nullopt;
    return shown;
}

void EmptyableDateEdit::setDate(std::optional<QDate> date)
{
    const QSignalBlocker blocker(m_edit);
    m_edit->setDate(date && date->isValid() ? *date : emptyDay());
}

} // namespace tarnel
