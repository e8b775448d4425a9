// The Chinese calendar through ICU.
#include "diagram/LunarDate.h"

#include "platform/QtDay.h"

#include <QDateTime>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace tarnel {

QString lunarDateText(Day day)
{
    // Noon of the day in the computer's zone, so no zone offset moves it to a neighbour.
    static const std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateInstance(
        icu::DateFormat::kLong, icu::Locale("zh_CN@calendar=chinese")));
    if (!formatter)
        return {};
    const UDate noon = UDate(qDateOf(day).startOfDay().addSecs(12 * 3600).toMSecsSinceEpoch());
    icu::UnicodeString text;
    formatter->format(noon, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace tarnel
