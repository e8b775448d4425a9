// How the diagram is cut into pages: each page shows a block of day columns and task rows, with
// the header of its columns repeated above them.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace tarnel {

// The document rectangles one page shows: the header strip over the page's columns, and the
// block of the diagram below it.
struct DiagramPage {
    QRectF header;
    QRectF body;
};

// Pages of `pageSize` (document units, what the diagram may take of a page) over the whole header
// and body, left to right, then top to bottom. A page holds whole day columns and whole task rows,
// at least one of each even when the page is smaller; the fewest pages that hold them share them
// evenly, so that no page holds a sliver. A body without rows still gets its header pages.
std::vector<DiagramPage> diagramPages(const QRectF& header, const QRectF& body, QSizeF pageSize);

} // namespace tarnel
