// The diagram as a PNG picture and a PDF file: the whole of it with its header, Chinese task
// names readable in the PDF, and failures that leave the old file alone.
#include "diagram/DiagramPaper.h"

#include "diagram/DiagramPane.h"
#include "shell/DiagramWindowTest.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

const QStringList chineseNames = {"需求分析", "界面设计", "编码实现", "测试验收"};

class DiagramPaperTest : public DiagramWindowTest {
protected:
    QTemporaryDir folder;

    // Task i (from 1) takes the names of the list in turn, with its number.
    void addChineseChain(int count)
    {
        addChain(count, [](int i) {
            return (chineseNames[(i - 1) % chineseNames.size()] + QString::number(i)).toStdString();
        });
    }

    DiagramLists paperLists() const { return view.diagram().paperLists(clock.now().day); }
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
};

QString commandOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(DiagramPaperTest, PictureHoldsTheWholeDiagramBelowItsHeader)
{
    addChineseChain(60);
    const DiagramLists lists = paperLists();
    ASSERT_TRUE(writeDiagramPng(path("plan.png"), lists, view.font()));
    const QImage image(path("plan.png"));
    // Wider and taller than the window shows: every day column, every task row and the header.
    // The names stand at the left, the whole last row included.
    EXPECT_EQ(image.size(), QSize(220 + int(view.diagram().lists().documentSize.width()), 40 + 60 * 22));
    EXPECT_GT(image.width(), view.diagram().diagramCanvas().viewport()->width());
    EXPECT_GT(image.height(), view.diagram().diagramCanvas().viewport()->height());

    const auto hasInk = [&](QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk(QRect(0, 0, image.width(), 40))) << "header";
    // The last task's planned bar, in picture coordinates.
    const QRectF bar = lists.plannedBars.back()->translated(220, -monthRowStartY);
    EXPECT_TRUE(hasInk(bar.toRect().adjusted(2, 2, -2, -2))) << "last bar";
}

TEST_F(DiagramPaperTest, PdfCarriesTheChineseTaskNamesInEmbeddedFonts)
{
    addChineseChain(int(chineseNames.size()));
    ASSERT_TRUE(writeDiagramPdf(path("计划.pdf"), paperLists(), view.font()));

    const QString text = commandOutput("pdftotext", {path("计划.pdf"), "-"});
    for (int i = 0; i < chineseNames.size(); ++i)
        EXPECT_TRUE(text.contains(chineseNames[i] + QString::number(i + 1)))
            << chineseNames[i].toStdString() << " in:\n" << text.toStdString();
    // pdffonts: two title lines, then one line per font whose "emb" column says yes or no.
    const QStringList fonts = commandOutput("pdffonts", {path("计划.pdf")}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2);
    for (const QString& font : fonts.mid(2))
        EXPECT_TRUE(font.contains(" yes ")) << font.toStdString();
}

TEST_F(DiagramPaperTest, FailuresGiveAMessageAndKeepTheOldFile)
{
    addChineseChain(1500);   // taller than a picture may be
    const DiagramLists lists = paperLists();
    {
        QFile old(path("old.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const auto refused = writeDiagramPng(path("old.png"), lists, view.font());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("PDF")) << refused.error().toStdString();
    QFile old(path("old.png"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");

    const DiagramLists small = redrawPass({.project = view.document().project,
                                           .shownRows = {},
                                           .today = clock.now().day,
                                           .diagramFrame = QSizeF(100, 0),
                                           .options = {}});
    for (const DiagramWriter write : {&writeDiagramPng, &writeDiagramPdf}) {
        const auto failed = write(path("missing folder/plan"), small, view.font());
        ASSERT_FALSE(failed);
        EXPECT_FALSE(failed.error().isEmpty());
    }
}

} // namespace
} // namespace tarnel
