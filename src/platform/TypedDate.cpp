// Reading typed dates.
#include "platform/TypedDate.h"

#include <QRegularExpression>

namespace tarnel {

namespace {

const QDate firstDay(1, 1, 1);
const QDate lastDay(9999, 12, 31);

std::optional<QDate> dayOf(int year, int month, int day)
{
    // QDate itself rejects days such as 2027/02/30, and also the year 0; the bounds then keep out
    // years of more than four digits.
    const QDate date(year, month, day);
    if (!date.isValid() || date < firstDay || date > lastDay)
        return std::nullopt;
    return date;
}

} // namespace

// The three patterns exclude each other, so the order of the tests does not matter. Spaces around
// the text are ignored.
std::optional<QDate> readTypedDate(QStringView text, QDate base, QDate today)
{
    static const QRegularExpression relative(QStringLiteral("^([+-])(\\d{1,7})$"));
    static const QRegularExpression parts(
        QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})(?:[/.-](\\d{1,2}))?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString typed = text.trimmed().toString();
    if (const auto match = relative.match(typed); match.hasMatch()) {
        if (!base.isValid())
            return std::nullopt;
        // Seven digits at most, so the number cannot overflow; a count that leads outside the
        // years 1 to 9999 is caught below. "+3" from 2027/01/30 gives 2027/02/02.
        const qint64 days = match.captured(2).toLongLong() * (match.captured(1) == u'-' ? -1 : 1);
        const QDate date = base.addDays(days);
        return date.isValid() && date >= firstDay && date <= lastDay ? std::optional(date) : std::nullopt;
    }
    if (const auto match = parts.match(typed); match.hasMatch()) {
        // Two parts are a month and a day of this year.
        if (match.captured(3).isEmpty())
            return dayOf(today.year(), match.captured(1).toInt(), match.captured(2).toInt());
        return dayOf(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    }
    if (const auto match = digits.match(typed); match.hasMatch())
        return dayOf(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return std::nullopt;
}

bool mayBecomeTypedDate(QStringView text)
{
    // Checks the shape only: "13/45" passes here and is turned down by readTypedDate. Each
    // beginning of an accepted form has to match, or that form could not be typed to its end.
    // Unlike there, spaces are not trimmed, so one is refused.
    static const QRegularExpression prefix(
        QStringLiteral("^(?:[+-]\\d{0,7}|\\d{0,8}|\\d{1,4}[/.-](?:\\d{1,2}(?:[/.-]\\d{0,2})?)?)$"));
    return prefix.match(text).hasMatch();
}

QString typedDateText(QDate date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace tarnel
