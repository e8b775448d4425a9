// A plan outside the window: a PDF file, a PNG picture, or printed pages, laid out by PaperPages.
#pragma once

#include "diagram/PaperPages.h"

#include <QPageLayout>
#include <QString>

#include <expected>

class QPagedPaintDevice;

namespace tarnel {

// The size in units of what a page of the layout may be drawn on.
QSizeF paperPageSize(const QPageLayout& layout);

// Vector pages of the layout, drawn one at a time. A failed write leaves the old file as it was;
// the error is a message for the user.
[[nodiscard]] std::expected<void, QString> writePlanPdf(const QString& path, const PaperContent& content,
                                                        const QPageLayout& layout, const QFont& font);
// One picture, as wide as the layout's pages across. A picture too large to hold is refused with
// a message that says so.
[[nodiscard]] std::expected<void, QString> writePlanPng(const QString& path, const PaperContent& content,
                                                        const QPageLayout& layout, const QFont& font);
// Either of the two writers above.
using PlanWriter = std::expected<void, QString> (*)(const QString& path, const PaperContent& content,
                                                    const QPageLayout& layout, const QFont& font);

// The pages on the device (a printer, a PDF writer), laid out for its page layout.
void paintPlanPages(QPagedPaintDevice& device, const PaperContent& content, const QFont& font);

} // namespace tarnel
