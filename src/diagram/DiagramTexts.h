// The diagram's texts: header labels, day tooltips with their marks, and the bar tooltip.
#pragma once

#include "diagram/TimelineGeometry.h"
#include "engine/Calendar.h"
#include "engine/DayString.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace tarnel {

struct Row;

// The diagram's labels and tooltips, month and weekday names included, in the user's language.
class DiagramTexts {
    Q_DECLARE_TR_FUNCTIONS(tarnel::DiagramTexts)

public:
    // "2024-三月".
    static QString monthLabel(Day day);
    // "05".
    static QString dayNumber(Day day);
    // The labels of the coarser columns and of the years over them: "51" for an ISO week, "12" for
    // a month, "Q4" for a quarter, "2026" for a year; and a column's tooltip, which names the
    // period in full with its first and last day.
    static QString weekNumber(Day weekStart);
    static QString monthNumber(Day day);
    static QString quarterLabel(Day day);
    static QString yearLabel(Day day);
    static QString periodTooltip(ZoomLevel level, Day first, Day next);
    // "二" and "星期二".
    static QString shortWeekday(Day day);
    static QString longWeekday(Day day);
    // Whether the day is worked, with the memo the user noted for it: "\n劳动节（休）".
    static QString dayMark(Day day, const DayMap& holidayMap, const DayMap& dayOnMap,
                           const WorkCalendar& calendar);
    // The day string, the weekday and the day mark, one a line.
    static QString dayTooltip(Day day, const DayMap& holidayMap, const DayMap& dayOnMap,
                              const WorkCalendar& calendar);
    // Fifteen lines of the task's planned and forecast dates, times and durations.
    static QString barTooltip(const Row& row);
    // A milestone's mark and the % complete, a line each where there is one.
    static QStringList progressLines(const Row& row);
    // Each predecessor with its link's type and lag, in the order of the list.
    static QStringList linkLines(const Row& row);
    // "完成-开始" and the like.
    static QString linkTypeName(LinkType type);
};

} // namespace tarnel
