// The date field that can be empty.
#include "platform/EmptyableDateEdit.h"

#include "platform/TypedDate.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

namespace tarnel {

namespace {

// A refused text is said a moment after, for this long.
constexpr int noticeDelayMs = 100;
constexpr int noticeShownMs = 6000;

// Lets through only what may still become a date: anything else is refused as it is typed. A
// text that is no date when confirmed goes back to the date the field holds.
class TypedDateValidator : public QValidator {
public:
    explicit TypedDateValidator(EmptyableDateEdit& field)
        : QValidator(&field)
        , m_field(field)
    {
    }

    State validate(QString& input, int&) const override
    {
        if (!mayBecomeTypedDate(input))
            return Invalid;
        return m_field.accepts(input) ? Acceptable : Intermediate;
    }
    void fixup(QString& input) const override
    {
        if (input != m_field.dateText())
            m_field.sayNotTaken(input);
        input = m_field.dateText();
    }

private:
    EmptyableDateEdit& m_field;
};

} // namespace

EmptyableDateEdit::EmptyableDateEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_clear(new QAction(style()->standardIcon(QStyle::SP_LineEditClearButton), tr("清除日期"), this))
{
    setValidator(new TypedDateValidator(*this));
    setPlaceholderText(tr("年/月/日"));
    setToolTip(tr("输入日期，如 2027/01/04、1/4 或 +3；Alt+↓ 打开日历"));
    auto* pick = new QAction(style()->standardIcon(QStyle::SP_ArrowDown), tr("选择日期"), this);
    addAction(m_clear, QLineEdit::TrailingPosition);
    addAction(pick, QLineEdit::TrailingPosition);
    connect(m_clear, &QAction::triggered, this, [this] { choose(std::nullopt); });
    connect(pick, &QAction::triggered, this, &EmptyableDateEdit::showCalendar);
    // Return, or leaving the field other than for its calendar.
    connect(this, &QLineEdit::editingFinished, this, &EmptyableDateEdit::confirmTypedText);
    showDate();
}

void EmptyableDateEdit::setAllowEmpty(bool allow)
{
    m_allowEmpty = allow;
    m_clear->setVisible(allow);
    setPlaceholderText(allow ? tr("年/月/日") : QString());
}

void EmptyableDateEdit::setDate(std::optional<QDate> date)
{
    m_date = date && date->isValid() ? date : std::nullopt;
    showDate();
}

void EmptyableDateEdit::setEmptyStart(QDate calendarStart, QDate today)
{
    m_calendarStart = calendarStart;
    m_today = today;
}

QString EmptyableDateEdit::dateText() const
{
    return m_date ? typedDateText(*m_date) : QString();
}

void EmptyableDateEdit::showDate()
{
    setText(dateText());
    setModified(false);
}

std::optional<QDate> EmptyableDateEdit::typedDate(const QString& typed) const
{
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    return readTypedDate(typed, m_date.value_or(today), today);
}

bool EmptyableDateEdit::accepts(const QString& typed) const
{
    return typedDate(typed) || (typed.trimmed().isEmpty() && m_allowEmpty);
}

bool EmptyableDateEdit::readTypedText()
{
    if (!isModified())
        return false;
    const bool accepted = accepts(text());
    if (!accepted)
        sayNotTaken(text());
    const std::optional<QDate> typed = typedDate(text());
    const bool changed = accepted && typed != m_date;
    if (accepted)
        m_date = typed;
    showDate();
    return changed;
}

void EmptyableDateEdit::sayNotTaken(const QString& typed) const
{
    const QString message = typed.trimmed().isEmpty() ? tr("这个日期不能为空，仍为 %1。").arg(dateText())
                            : m_date                   ? tr("无法识别日期“%1”，仍为 %2。").arg(typed, dateText())
                                                       : tr("无法识别日期“%1”，日期仍为空。").arg(typed);
    // Once the focus has moved on and a table cell's editor has closed, either of which hides any
    // tip; not tied to the field, which the closing frees.
    QTimer::singleShot(noticeDelayMs, qApp, [at = mapToGlobal(QPoint(0, height())), message] {
        // Escaped, on one line: what was typed is shown as typed.
        const QString text = QStringLiteral("<p style='white-space:pre'>%1</p>").arg(message.toHtmlEscaped());
        QToolTip::showText(at, text, nullptr, QRect(), noticeShownMs);
    });
}

void EmptyableDateEdit::confirmTypedText()
{
    if (readTypedText())
        emit dateChanged();
}

void EmptyableDateEdit::choose(std::optional<QDate> date)
{
    setModified(false);
    if (date == m_date || (!date && !m_allowEmpty)) {
        showDate();
        return;
    }
    m_date = date;
    showDate();
    emit dateChanged();
}

void EmptyableDateEdit::showCalendar()
{
    if (!m_calendar) {
        // A child of the field, so that using it does not count as leaving the field.
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate picked) {
            m_calendar->hide();
            choose(picked);
        });
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate picked) {
            m_calendar->hide();
            choose(picked);
        });
    }
    const QDate shown = m_date.value_or(m_calendarStart.isValid() ? m_calendarStart : QDate::currentDate());
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(rect().bottomLeft()));
    m_calendar->show();
    m_calendar->setFocus();
}

void EmptyableDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isModified()) {
        showDate();
        return;
    }
    if ((event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) || event->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace tarnel
