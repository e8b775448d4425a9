// The four cell formatters: anchored patterns while typing, and the shown texts.
#include "table/Formatters.h"

#include "document/text/NumberText.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarnel {

namespace {

// An empty text is always accepted: the user may clear a cell before typing anew. The patterns
// are anchored at both ends, so one match means the whole text matches.
bool matches(const QRegularExpression& pattern, const QString& text)
{
    return text.isEmpty() || pattern.match(text).hasMatch();
}

QString withAsciiCommas(QString text)
{
    return text.replace(QStringLiteral("，"), QStringLiteral(","));
}

} // namespace

bool StartTimeFormatter::isPartialStringValid(const QString& text) const
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(0|0\.|0\.[0-9]{0,2}|\.[0-9]{0,2})$)"));
    return matches(pattern, text);
}

QString StartTimeFormatter::stringForObjectValue(const QString& value) const
{
    return value;
}

bool EndTimeFormatter::isPartialStringValid(const QString& text) const
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(1|1\.|1\.0|1\.00|0|0\.|0\.[0-9]{0,2}|\.[0-9]{0,2})$)"));
    return matches(pattern, text);
}

QString EndTimeFormatter::stringForObjectValue(const QString& value) const
{
    // An end at the very start of a day stands for the end of the day: shown as 1.00.
    if (value == u"0" || value == u"0." || value == u"0.0" || value == u"0.00")
        return QStringLiteral("1.00");
    return value;
}

bool DaysFormatter::isPartialStringValid(const QString& text) const
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(0|0\.|0\.[0-9]{0,2}|\.[0-9]{0,2}|[1-9][0-9]*\.[0-9]{0,2}|[1-9][0-9]*)$)"));
    return matches(pattern, text);
}

QString DaysFormatter::stringForObjectValue(const QString& value) const
{
    const auto days = readNumber(value.toStdString());
    if (!days)
        return QStringLiteral("0.0");
    return QString::fromStdString(twoDecimals(std::max(0.01, *days)));
}

bool PercentFormatter::isPartialStringValid(const QString& text) const
{
    static const QRegularExpression pattern(QStringLiteral(R"(^([0-9]{0,2}|100)$)"));
    return matches(pattern, text);
}

QString PercentFormatter::stringForObjectValue(const QString& value) const
{
    return value;
}

bool PrevTasksFormatter::isPartialStringValid(const QString&) const
{
    // Any typing stands: the commit takes the list or says which piece it cannot take and why,
    // rather than keys vanishing without a word.
    return true;
}

QString PrevTasksFormatter::stringForObjectValue(const QString& value) const
{
    return withAsciiCommas(value);
}

} // namespace tarnel
