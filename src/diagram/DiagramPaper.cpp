// Pictures, PDF files and printed pages of the diagram.
#include "diagram/DiagramPaper.h"

#include "diagram/DiagramPages.h"
#include "diagram/DiagramPainter.h"
#include "engine/Row.h"
#include "platform/ShownText.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace tarnel {

namespace {

// Points at the left of every page, and of the picture, for the task numbers and names.
constexpr double namesWidth = 220;
constexpr double numberWidth = 50;

// About 160 MB of pixels, and sides most viewers open; a larger plan goes to PDF.
constexpr qint64 maxImagePixels = 40'000'000;
constexpr int maxImageSide = 32'767;

QString translated(const char* text)
{
    return QCoreApplication::translate("tarnel::DiagramPaper", text);
}

// Dark text on white, whatever the desktop's colours.
QPalette paperPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));
    return palette;
}

// The task numbers and names of the page's rows, at the left of the page, so that a page can be
// read alone; deeper tasks stand further in.
void paintNames(QPainter& painter, const DiagramLists& lists, const DiagramPage& page,
                const QPalette& palette)
{
    const double headerHeight = page.header.height();
    const double dayRowTop = weekdayRowStartY - monthRowStartY;
    const QFontMetricsF metrics(painter.font());
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRectF(0, dayRowTop, numberWidth - 6, 20), Qt::AlignRight | Qt::AlignVCenter,
                     QCoreApplication::translate("tarnel::DiagramPaper", "序号"));
    painter.drawText(QRectF(numberWidth, dayRowTop, namesWidth - numberWidth, 20),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("tarnel::DiagramPaper", "任务"));
    for (int row = rowAt(page.body.top()); rowTop(row) < page.body.bottom(); ++row) {
        const Row* task = lists.shownRow(row);
        if (!task)
            break;
        const QRectF band(0, headerHeight + rowTop(row) - page.body.top(), namesWidth,
                          taskRowHeightForDiagram);
        // The same stripes as the diagram's, so each name reads across to its bars.
        if (row % 2 == 0)
            painter.fillRect(band, QColor::fromRgbF(2 / 3.f, 2 / 3.f, 2 / 3.f, 0.2f));
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(band.adjusted(0, 0, numberWidth - namesWidth - 6, 0),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(task->no));
        const double indent = std::min(task->level, 8) * 8.0;
        const QRectF nameArea = band.adjusted(numberWidth + indent, 0, -4, 0);
        painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(shownText(task->task), Qt::ElideRight,
                                            nameArea.width()));
    }
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(QPointF(namesWidth - 0.5, 0),
                     QPointF(namesWidth - 0.5, headerHeight + page.body.height()));
}

// The names at the page's left, the header strip over the rest of its top, its block of the
// diagram right below. The columns are built for the page alone, as the window builds those in
// view.
void paintPage(QPainter& painter, const DiagramLists& lists, const DiagramPage& page)
{
    const QPalette palette = paperPalette();
    paintNames(painter, lists, page, palette);
    const auto [first, end] = daysBetween(lists, page.header.left(), page.header.right());
    ColumnLists columns = columnLists(lists, first, end);
    // A month's label is centred over the part of it that the page shows, so that every page
    // names its months.
    for (int i = 0; i < columns.header.size(); ++i)
        if (columns.header[i].frame.y() == monthRowStartY)
            columns.header[i].frame &= page.header;
    painter.save();
    painter.translate(QPointF(namesWidth, 0) - page.header.topLeft());
    painter.setClipRect(page.header);
    paintItems(painter, columns.header, page.header, palette);
    painter.restore();
    painter.save();
    painter.translate(QPointF(namesWidth, page.header.height()) - page.body.topLeft());
    painter.setClipRect(page.body);
    const DisplayList* body[] = {&lists.stripes, &columns.dayOffStrips, &lists.diagram};
    for (const DisplayList* list : body)
        paintItems(painter, *list, page.body, palette);
    painter.restore();
}

std::expected<void, QString> commit(QSaveFile& file)
{
    if (file.commit())
        return {};
    return std::unexpected(file.errorString());
}

} // namespace

QRectF paperHeaderArea(const DiagramLists& lists)
{
    return QRectF(0, monthRowStartY, lists.documentSize.width(), taskRowStartY - monthRowStartY);
}

QRectF paperBodyArea(const DiagramLists& lists)
{
    return QRectF(0, taskRowStartY, lists.documentSize.width(),
                  lists.documentSize.height() - taskRowStartY);
}

std::expected<void, QString> writeDiagramPng(const QString& path, const DiagramLists& lists,
                                             const QFont& font)
{
    const DiagramPage whole{paperHeaderArea(lists), paperBodyArea(lists)};
    const QSize size(int(std::ceil(namesWidth + whole.body.width())),
                     int(std::ceil(whole.header.height() + whole.body.height())));
    if (size.width() > maxImageSide || size.height() > maxImageSide
        || qint64(size.width()) * size.height() > maxImagePixels)
        return std::unexpected(translated("图表太大（%1 × %2 像素），无法导出为图片。请改为导出 PDF。")
                                   .arg(size.width())
                                   .arg(size.height()));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return std::unexpected(translated("内存不足，无法导出图片。"));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        paintPage(painter, lists, whole);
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

std::expected<void, QString> writeDiagramPdf(const QString& path, const DiagramLists& lists,
                                             const QFont& font)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tarnel"));
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        paintDiagramPages(writer, lists, font);
    }
    return commit(file);
}

void paintDiagramPages(QPagedPaintDevice& device, const DiagramLists& lists, const QFont& font)
{
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    // Points on paper for the screen's units; the font keeps its screen size in those units.
    const double scale = device.logicalDpiX() / 72.0;
    painter.scale(scale, scale);
    QFont paperFont(font);
    paperFont.setPixelSize(QFontInfo(font).pixelSize());
    painter.setFont(paperFont);
    const QSizeF pageSize = device.pageLayout().paintRect(QPageLayout::Point).size();
    const auto pages = diagramPages(paperHeaderArea(lists), paperBodyArea(lists),
                                    pageSize - QSizeF(namesWidth, 0));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(painter, lists, pages[i]);
    }
}

} // namespace tarnel
