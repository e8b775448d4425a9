// A plan outside the window: a PDF file, a PNG picture, or printed pages, laid out by PaperPages.
#pragma once

#include "diagram/PaperPages.h"

#include <QPageLayout>
#include <QString>

#include <expected>
#include <functional>

class QPagedPaintDevice;

namespace tarnel {

// The size in units of what a page of the layout may be drawn on.
QSizeF paperPageSize(const QPageLayout& layout);

// Told the share of the pages drawn (0 to 1) after each page; false stops the drawing.
using PaperProgress = std::function<bool(double done)>;

// Vector pages of the layout, drawn one at a time. A failed or stopped write leaves the old file as
// it was; the error is a message for the user, empty when `progress` stopped it.
[[nodiscard]] std::expected<void, QString> writePlanPdf(const QString& path, const PaperContent& content,
                                                        const QPageLayout& layout, const QFont& font,
                                                        const PaperProgress& progress = {});
// One picture, as wide as the layout's pages across. A picture too large to hold is refused with
// a message that says so. Drawn at once: `progress` is told only of the end.
[[nodiscard]] std::expected<void, QString> writePlanPng(const QString& path, const PaperContent& content,
                                                        const QPageLayout& layout, const QFont& font,
                                                        const PaperProgress& progress = {});
// Either of the two writers above.
using PlanWriter = std::expected<void, QString> (*)(const QString& path, const PaperContent& content,
                                                    const QPageLayout& layout, const QFont& font,
                                                    const PaperProgress& progress);

// The pages on the device (a printer, a PDF writer), laid out for its page layout; false when
// `progress` stopped them or the device cannot be drawn on.
bool paintPlanPages(QPagedPaintDevice& device, const PaperContent& content, const QFont& font,
                    const PaperProgress& progress = {});

} // namespace tarnel
