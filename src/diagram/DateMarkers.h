// The six marked dates of the axis: their captions in the day tooltips and their lines.
#pragma once

#include "engine/DayString.h"

#include <QColor>
#include <QString>

#include <vector>

namespace tarnel {

struct Project;

enum class MarkerKind { Today, ProjectStart, PlannedEnd, MyStart, CanEnd, ForecastEnd };

struct DateMarker {
    MarkerKind kind;
    Day day;
};

// The markers that apply, in caption order; the planned end only while it is set, the computed
// ends only while the last recalculation found them.
std::vector<DateMarker> dateMarkers(const Project& project, Day projStart, Day today);

// "\n（当前日期）" and so on.
QString markerCaption(MarkerKind kind);

// The marker's line within its day, `dayWidth` points wide: left edge, colour and opacity.
struct MarkerLine {
    double offset;     // points from the day's left edge
    QColor colour;
    double opacity;
};
MarkerLine markerLine(MarkerKind kind, double dayWidth);

// Lines are laid per column in this order, which differs from the captions'.
inline constexpr MarkerKind markerLineOrder[] = {MarkerKind::ProjectStart, MarkerKind::PlannedEnd,
                                                 MarkerKind::Today,        MarkerKind::MyStart,
                                                 MarkerKind::CanEnd,       MarkerKind::ForecastEnd};

} // namespace tarnel
