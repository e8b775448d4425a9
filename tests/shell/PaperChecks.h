// A plan's PDF read back as a reader reads it: the text of each page (pdftotext) and a small
// picture of each page (pdftoppm), with the checks every exported plan must pass.
#pragma once

#include "diagram/DiagramColours.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tarnel::test {

inline QString commandOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PdfPages {
    std::vector<QString> texts;
    std::vector<QImage> images;
};

inline PdfPages readPdf(const QString& path)
{
    PdfPages pages;
    QStringList texts = commandOutput("pdftotext", {"-layout", path, "-"}).split('\f');
    if (!texts.isEmpty() && texts.back().trimmed().isEmpty())
        texts.removeLast();
    pages.texts.assign(texts.begin(), texts.end());
    QTemporaryDir folder;
    commandOutput("pdftoppm", {"-r", "36", "-png", path, folder.filePath("page")});
    for (const QString& name : QDir(folder.path()).entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages.images.emplace_back(folder.filePath(name));
    return pages;
}

// Whether the picture has a pixel of a bar's colour; on a first page, below the title block's
// legend, whose swatches share the colours.
inline bool hasBar(const QImage& page, bool first)
{
    const QRgb bars[] = {plannedLeaf, plannedParent, forecastLeaf, forecastParent, keyRouteRed};
    for (int y = first ? page.height() / 4 : 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            for (const QRgb bar : bars) {
                const QRgb pixel = page.pixel(x, y);
                if (std::abs(qRed(pixel) - qRed(bar)) + std::abs(qGreen(pixel) - qGreen(bar))
                        + std::abs(qBlue(pixel) - qBlue(bar)) < 24)
                    return true;
            }
    return false;
}

// Every task name somewhere, the title block and legend on the first page, every page numbered
// "第 N 页，共 M 页" and showing bars.
inline void expectPlanOnPaper(const PdfPages& pages, const QString& planName, const QStringList& names)
{
    ASSERT_FALSE(pages.texts.empty());
    ASSERT_EQ(pages.texts.size(), pages.images.size());
    QString all;
    for (const QString& text : pages.texts)
        all += text;
    for (const QString& name : names)
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    const QString& first = pages.texts.front();
    for (const QString& title : {planName, QStringLiteral("项目开始："), QStringLiteral("计划结束："),
                                 QStringLiteral("预计结束："), QStringLiteral("打印日期："),
                                 QStringLiteral("计划任务"), QStringLiteral("关键路线上的预估任务"),
                                 QStringLiteral("当前日期"), QStringLiteral("计划开始"), QStringLiteral("资源")})
        EXPECT_TRUE(first.contains(title)) << title.toStdString() << " on the first page:\n" << first.toStdString();
    const int count = int(pages.texts.size());
    for (int page = 0; page < count; ++page) {
        SCOPED_TRACE(page + 1);
        EXPECT_TRUE(pages.texts[std::size_t(page)].contains(QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(count)));
        EXPECT_TRUE(hasBar(pages.images[std::size_t(page)], page == 0));
    }
}

} // namespace tarnel::test
