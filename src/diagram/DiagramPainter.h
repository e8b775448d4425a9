// Painting the display lists: the canvases, exported pictures and printed pages all go through
// these functions, so paper shows what the screen shows.
#pragma once

#include "diagram/RedrawPass.h"

class QPainter;
class QPalette;

namespace tarnel {

// Paints the shown items of the list that reach into the area, in document coordinates. Label
// text and borders take the palette's Text and Mid colours.
void paintItems(QPainter& painter, const DisplayList& list, const QRectF& area,
                const QPalette& palette);
// Each task's name at the right edge of the visible rectangle, level with its forecast bar, in the
// painter's font, with a dark glow that keeps the names readable; only the names that reach into
// `area`, the part being painted.
void paintTaskNames(QPainter& painter, const DiagramLists& lists, const QRectF& visible,
                    const QRectF& area);

} // namespace tarnel
