// The colours of the diagram's bars and link curves, shared by the redraw pass and the legend.
#pragma once

#include <QColor>
#include <QRgb>

namespace tarnel {

inline QRgb diagramRgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a)).rgba();
}

inline const QRgb lightGrey = diagramRgb(2 / 3.0, 2 / 3.0, 2 / 3.0);
inline const QRgb selectionBlue = diagramRgb(0, 87 / 255.0, 208 / 255.0);
inline const QRgb plannedParent = diagramRgb(0.5, 0.5, 1);
inline const QRgb plannedLeaf = diagramRgb(0, 1, 0.5);
inline const QRgb forecastParent = diagramRgb(190 / 255.0, 127 / 255.0, 1);
inline const QRgb forecastLeaf = diagramRgb(1, 192 / 255.0, 100 / 255.0);
inline const QRgb keyRouteRed = diagramRgb(1, 0, 0);
// The part of a planned bar that is done: the bar's colour, darker.
inline QRgb doneShade(QRgb bar)
{
    return QColor::fromRgba(bar).darker(170).rgba();
}
inline const QRgb ordinaryLink = diagramRgb(0, 1, 208 / 255.0, 0.5);
inline const QRgb incomingLink = diagramRgb(1, 122 / 255.0, 178 / 255.0, 0.9);
inline const QRgb outgoingLink = diagramRgb(1, 0, 0, 0.9);

} // namespace tarnel
