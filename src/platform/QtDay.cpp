// Converting between the schedule's days and Qt's dates.
#include "platform/QtDay.h"

namespace tarnel {

QDate qDateOf(Day day)
{
    const std::chrono::year_month_day ymd{day};
    // A chrono month or day converts only to unsigned, hence the double casts.
    return QDate(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

std::optional<Day> dayOf(const QDate& date)
{
    // Must come first: an invalid QDate gives 0 for year, month and day, which would be converted
    // into some day instead of none.
    if (!date.isValid())
        return std::nullopt;
    return Day(std::chrono::year_month_day{std::chrono::year(date.year()),
                                           std::chrono::month(unsigned(date.month())),
                                           std::chrono::day(unsigned(date.day()))});
}

QString dayText(OptionalDay day)
{
    return day ? QString::fromStdString(dayString(*day)) : QString();
}

} // namespace tarnel
