// The marked dates of the axis.
#include "diagram/DateMarkers.h"

#include "diagram/DiagramTexts.h"
#include "diagram/TimelineGeometry.h"
#include "engine/Project.h"

namespace tarnel {

// A day can carry several markers: markerCaptions appends one caption per match while walking this
// vector, so reordering the pushes reorders the tooltip lines.
std::vector<DateMarker> dateMarkers(const Project& project, Day projStart, Day today)
{
    std::vector<DateMarker> markers{{MarkerKind::Today, today}, {MarkerKind::ProjectStart, projStart}};
    if (project.projPlanningEndDate)
        markers.push_back({MarkerKind::PlannedEnd, *project.projPlanningEndDate});
    // Without a start date of its own this marker falls on projStart, and that day then carries
    // both captions.
    markers.push_back({MarkerKind::MyStart, project.myStartDate.value_or(projStart)});
    if (project.projEndDate)
        markers.push_back({MarkerKind::CanEnd, *project.projEndDate});
    if (project.projPredictEndDate)
        markers.push_back({MarkerKind::ForecastEnd, *project.projPredictEndDate});
    return markers;
}

// The leading line break lets a caption be appended straight to a day's tooltip or to another
// caption.
QString markerCaption(MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::Today:
        return u'\n' + DiagramTexts::tr("（当前日期）");
    case MarkerKind::ProjectStart:
        return u'\n' + DiagramTexts::tr("（项目开始日期）");
    case MarkerKind::PlannedEnd:
        return u'\n' + DiagramTexts::tr("（项目计划结束日期）");
    case MarkerKind::MyStart:
        return u'\n' + DiagramTexts::tr("（我加入的日期）");
    case MarkerKind::CanEnd:
        return u'\n' + DiagramTexts::tr("（项目可结束日期）");
    case MarkerKind::ForecastEnd:
        return u'\n' + DiagramTexts::tr("（项目预估结束日期）");
    }
    return {};
}

MarkerLine markerLine(MarkerKind kind, double dayWidth)
{
    const double middle = dayWidth / 2 - 1;
    switch (kind) {
    case MarkerKind::ProjectStart:
        return {0, QColor::fromRgbF(1, 1, 1), 1};
    case MarkerKind::PlannedEnd:
        return {dayWidth - 2, QColor::fromRgbF(1, 1, 1), 1};
    case MarkerKind::Today:
        return {middle, QColor::fromRgbF(1, 0, 0), 0.5};
    case MarkerKind::MyStart:
        return {middle, QColor::fromRgbF(0, 87 / 255.0, 208 / 255.0), 0.5};
    case MarkerKind::CanEnd:
        return {middle, QColor::fromRgbF(0, 1, 0.5), 1};
    case MarkerKind::ForecastEnd:
        // The translucency sits in the colour's alpha here, 100/255 or about 0.39, whereas Today
        // and MyStart carry theirs in the opacity.
        return {middle, QColor::fromRgbF(0, 188 / 255.0, 146 / 255.0, 100 / 255.0), 1};
    }
    return {};
}

} // namespace tarnel
