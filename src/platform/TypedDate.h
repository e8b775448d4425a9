// Dates as people type them into a date field.
#pragma once

#include <QDate>
#include <QStringView>

#include <optional>

namespace tarnel {

// The date a typed text names: "2027/01/04", "2027-1-4", "2027.1.4" and "20270104" name a day;
// "1/4" a month and day of `today`'s year; "+3" and "-2" days after or before `base`. Years run
// from 1 to 9999. None for any other text, and for days no calendar has (2027/02/30).
std::optional<QDate> readTypedDate(QStringView text, QDate base, QDate today);

// Whether typing on can still make the text a date of those forms: the field refuses any other
// keystroke, so what is typed is a date or on its way to one.
bool mayBecomeTypedDate(QStringView text);

// "yyyy/MM/dd", with every year's four digits: 0001/01/01, not 1/01/01.
QString typedDateText(QDate date);

} // namespace tarnel
