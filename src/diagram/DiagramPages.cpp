// Cutting the diagram into pages along day columns and task rows.
#include "diagram/DiagramPages.h"

#include "diagram/TimelineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarnel {

namespace {

struct Piece {
    double start;
    double length;
};

// The fewest pieces of at most `room` that cover `length` from `start` in whole steps of `step`
// (at least one step a piece), sharing the steps evenly so that no piece is a sliver.
std::vector<Piece> evenPieces(double start, double length, double room, double step)
{
    const auto steps = std::int64_t(std::ceil(length / step - 1e-9));
    const auto most = std::max<std::int64_t>(1, std::int64_t(std::floor(room / step)));
    const std::int64_t count = std::max<std::int64_t>(1, (steps + most - 1) / most);
    std::vector<Piece> pieces;
    double at = start;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t share = steps / count + (i < steps % count ? 1 : 0);
        const double end = std::min(start + length, at + double(share) * step);
        pieces.push_back({at, end - at});
        at = end;
    }
    return pieces;
}

} // namespace

std::vector<DiagramPage> diagramPages(const QRectF& header, const QRectF& body, QSizeF pageSize)
{
    const auto columns = evenPieces(body.left(), body.width(), pageSize.width(), dayColWidth);
    const auto rows = evenPieces(body.top(), body.height(), pageSize.height() - header.height(),
                                 taskRowHeightForDiagram);
    std::vector<DiagramPage> pages;
    pages.reserve(columns.size() * rows.size());
    for (const Piece& row : rows)
        for (const Piece& column : columns)
            pages.push_back({QRectF(column.start, header.top(), column.length, header.height()),
                             QRectF(column.start, row.start, column.length, row.length)});
    return pages;
}

} // namespace tarnel
