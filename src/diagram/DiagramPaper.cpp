// PDF files, pictures and printed pages of a plan.
#include "diagram/DiagramPaper.h"

#include "document/file/AtomicWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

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

// What a Qt writer writes, handed piece by piece to the writer of whole files: a failed or
// stopped export leaves the old file as it was and, where the file system allows, no temporary
// file beside it.
class PieceDevice : public QIODevice {
public:
    explicit PieceDevice(const std::function<void(std::string_view)>& write)
        : m_write(write)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        m_write(std::string_view(data, std::size_t(size)));
        return size;
    }

private:
    const std::function<void(std::string_view)>& m_write;
};

// `paint` writes the file's content to the device, and gives none, or why it could not: an empty
// text when it was stopped.
std::expected<void, QString> writeWhole(const QString& path,
                                        const std::function<std::optional<QString>(QIODevice&)>& paint)
{
    const auto written = writeFileAtomically(
        std::filesystem::path(QFile::encodeName(path).toStdString()),
        [&paint](const std::function<void(std::string_view)>& write) -> std::expected<void, Error> {
            PieceDevice device(write);
            if (const auto failed = paint(device))
                return std::unexpected(Error{Error::Code::CannotWrite, failed->toStdString()});
            return {};
        });
    if (!written)
        return std::unexpected(QString::fromStdString(written.error().message));
    return {};
}

} // namespace

QSizeF paperPageSize(const QPageLayout& layout)
{
    return layout.paintRect(QPageLayout::Point).size() / paperPointsPerUnit;
}

std::expected<void, QString> writePlanPng(const QString& path, const PaperContent& content,
                                          const QPageLayout& layout, const QFont& font,
                                          const PaperProgress& progress)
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
    return writeWhole(path, [&](QIODevice& device) -> std::optional<QString> {
        if (!image.save(&device, "PNG"))
            return translated(QT_TRANSLATE_NOOP("tarnel::DiagramPaper", "无法写出图片。"));
        if (progress)
            progress(1);
        return std::nullopt;
    });
}

std::expected<void, QString> writePlanPdf(const QString& path, const PaperContent& content,
                                          const QPageLayout& layout, const QFont& font,
                                          const PaperProgress& progress)
{
    return writeWhole(path, [&](QIODevice& device) -> std::optional<QString> {
        QPdfWriter writer(&device);
        writer.setCreator(QStringLiteral("Tarnel"));
        writer.setTitle(content.planName);
        writer.setResolution(72);
        writer.setPageLayout(layout);
        bool stopped = false;
        const auto told = [&](double done) {
            stopped = progress && !progress(done);
            return !stopped;
        };
        if (!paintPlanPages(writer, content, font, told))
            return stopped ? QString() : translated(QT_TRANSLATE_NOOP("tarnel::DiagramPaper", "无法写出 PDF。"));
        return std::nullopt;
    });
}

bool paintPlanPages(QPagedPaintDevice& device, const PaperContent& content, const QFont& font,
                    const PaperProgress& progress)
{
    const PaperPages pages(content, paperPageSize(device.pageLayout()), font);
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    const double scale = device.logicalDpiX() / 72.0 * paperPointsPerUnit;
    painter.scale(scale, scale);
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0)
            device.newPage();
        pages.paint(painter, i);
        if (progress && !progress(double(i + 1) / pages.count()))
            return false;
    }
    return true;
}

} // namespace tarnel
