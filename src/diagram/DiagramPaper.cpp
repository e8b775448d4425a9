// PDF files, pictures and printed pages of a plan.
#include "diagram/DiagramPaper.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace tarnel {

namespace {

// About 160 MB of pixels, and sides most viewers open; a larger plan goes to PDF.
constexpr double maxImagePixels = 40'000'000;
constexpr double maxImageSide = 32'767;
// Pixels per unit where the picture has room for them: sharp text on a screen of today.
constexpr double sharpPixels = 2;

QString translated(const char* text)
{
    return QCoreApplication::translate("tarnel::DiagramPaper", text);
}

std::expected<void, QString> commit(QSaveFile& file)
{
    if (file.commit())
        return {};
    return std::unexpected(file.errorString());
}

} // namespace

QSizeF paperPageSize(const QPageLayout& layout)
{
    return layout.paintRect(QPageLayout::Point).size() / paperPointsPerUnit;
}

std::expected<void, QString> writePlanPng(const QString& path, const PaperContent& content,
                                          const QPageLayout& layout, const QFont& font)
{
    const PaperPages pages(content, paperPageSize(layout), font);
    const QSizeF units = pages.pictureSize();
    const double pixels = std::min({sharpPixels, maxImageSide / units.width(), maxImageSide / units.height(),
                                    std::sqrt(maxImagePixels / (units.width() * units.height()))});
    if (pixels < 1)
        return std::unexpected(translated(QT_TRANSLATE_NOOP("tarnel::DiagramPaper",
                                                            "图表太大（%1 × %2 像素），无法导出为图片。请改为导出 PDF。"))
                                   .arg(int(std::ceil(units.width())))
                                   .arg(int(std::ceil(units.height()))));
    QImage image((units * pixels).toSize(), QImage::Format_RGB32);
    if (image.isNull())
        return std::unexpected(
            translated(QT_TRANSLATE_NOOP("tarnel::DiagramPaper", "内存不足，无法导出图片。")));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(pixels, pixels);
        pages.paintPicture(painter);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(file.errorString());
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return std::unexpected(file.errorString());
    }
    return commit(file);
}

std::expected<void, QString> writePlanPdf(const QString& path, const PaperContent& content,
                                          const QPageLayout& layout, const QFont& font)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tarnel"));
        writer.setTitle(content.planName);
        writer.setResolution(72);
        writer.setPageLayout(layout);
        paintPlanPages(writer, content, font);
    }
    return commit(file);
}

void paintPlanPages(QPagedPaintDevice& device, const PaperContent& content, const QFont& font)
{
    const PaperPages pages(content, paperPageSize(device.pageLayout()), font);
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    const double scale = device.logicalDpiX() / 72.0 * paperPointsPerUnit;
    painter.scale(scale, scale);
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0)
            device.newPage();
        pages.paint(painter, i);
    }
}

} // namespace tarnel
