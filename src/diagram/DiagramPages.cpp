// Cutting the diagram into pages along day columns and task rows.
#include "diagram/DiagramPages.h"

#include "diagram/TimelineGeometry.h"

#include <algorithm>
#include <cmath>

namespace tarnel {

namespace {

// The largest multiple of `step` that fits in `room`, but at least one step.
double wholeSteps(double room, double step)
{
    return std::max(1.0, std::floor(room / step)) * step;
}

} // namespace

std::vector<DiagramPage> diagramPages(const QRectF& header, const QRectF& body, QSizeF pageSize)
{
    const double pageWidth = wholeSteps(pageSize.width(), dayColWidth);
    const double pageHeight = wholeSteps(pageSize.height() - header.height(), taskRowHeightForDiagram);
    std::vector<DiagramPage> pages;
    double top = body.top();
    do {
        const double height = std::min(pageHeight, body.bottom() - top);
        for (double left = body.left(); left < body.right(); left += pageWidth) {
            const double width = std::min(pageWidth, body.right() - left);
            pages.push_back({QRectF(left, header.top(), width, header.height()),
                             QRectF(left, top, width, height)});
        }
        top += pageHeight;
    } while (top < body.bottom());
    return pages;
}

} // namespace tarnel
