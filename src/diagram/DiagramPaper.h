// The whole diagram with its header outside the window: a PNG picture, a PDF file and printed
// pages, painted by the same code as the canvases.
#pragma once

#include "diagram/RedrawPass.h"

#include <QString>

#include <expected>

class QFont;
class QPagedPaintDevice;

namespace tarnel {

// The document rectangles of the header rows and of the task rows below them.
QRectF paperHeaderArea(const DiagramLists& lists);
QRectF paperBodyArea(const DiagramLists& lists);

// One pixel per document unit. A picture too large to hold is refused; a failed write leaves
// the old file as it was. The error is a message for the user.
[[nodiscard]] std::expected<void, QString> writeDiagramPng(const QString& path,
                                                           const DiagramLists& lists,
                                                           const QFont& font);
// Vector pages of A4 landscape, as printed.
[[nodiscard]] std::expected<void, QString> writeDiagramPdf(const QString& path,
                                                           const DiagramLists& lists,
                                                           const QFont& font);
// Either of the two writers above.
using DiagramWriter = std::expected<void, QString> (*)(const QString& path,
                                                       const DiagramLists& lists, const QFont& font);

// The diagram split over the device's pages, the header repeated on each; one document unit
// to one point. The font is the screen's, kept at the size it shows there.
void paintDiagramPages(QPagedPaintDevice& device, const DiagramLists& lists, const QFont& font);

} // namespace tarnel
