// The plan on paper from the window and from the command line: every task with its columns and
// bars over the plan's own dates, a title block, a legend and numbered pages; pictures; failures
// that leave the old file alone.
#include "diagram/DiagramPaper.h"

#include "PaperChecks.h"
#include "diagram/DiagramPane.h"
#include "document/commandline/CommandLine.h"
#include "document/file/StorageObject.h"
#include "shell/DiagramWindowTest.h"
#include "shell/paper/DiagramExport.h"
#include "table/TaskTreeView.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

const QStringList chineseNames = {"需求分析", "界面设计", "编码实现", "测试验收"};

// Name of task i (from 1): a Chinese word and the number.
std::string taskName(int i)
{
    return (chineseNames[(i - 1) % chineseNames.size()] + QString::number(i)).toStdString();
}

// `groups` stages of `each` chained subtasks, numbered in table order; the stages' names start
// with 阶段.
void addStages(Project& project, int groups, int each)
{
    int subtask = 0;
    for (int g = 1; g <= groups; ++g) {
        Row& stage = *project.rows.emplace_back(test::task(0, "阶段" + std::to_string(g)));
        for (int i = 1; i <= each; ++i) {
            Row& row = test::addChild(stage, test::task(0, taskName(++subtask)));
            row.days = 1 + subtask % 3;
            // After the subtask before it, numbered one higher, or two across a stage.
            row.prevTasks = i > 1 ? std::to_string((g - 1) * (each + 1) + i) : "";
        }
    }
    std::int64_t counter = 1;
    renumber(project.rows, counter);
    linkParents(project.rows, nullptr);
}

QStringList allNames(const Project& project)
{
    QStringList names;
    for (const Row* row : everyRow(project))
        names << QString::fromUtf8(row->task.view());
    return names;
}

class DiagramPaperTest : public DiagramWindowTest {
protected:
    QTemporaryDir folder;

    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // 4 stages of 4 subtasks: 20 tasks.
    void addTwentyTasks()
    {
        view.model().beginReplacingTasks();
        addStages(view.document().project, 4, 4);
        view.model().reload();
        view.requestRecalculation(std::nullopt, nullptr);
        waitForRedraw();
    }
};

TEST_F(DiagramPaperTest, TwentyTasksGoOnPaperWithEverySubtaskOfACollapsedStage)
{
    addTwentyTasks();
    view.taskTree().expandAll();
    view.taskTree().collapse(view.model().index(1, 0));
    const Project& project = view.document().project;
    PaperChoice choice{.pageSize = QPageSize(QPageSize::A4)};
    EXPECT_EQ(view.diagramExport().paperContent(choice).rows.size(), 20u);
    choice.allRows = false;
    EXPECT_EQ(view.diagramExport().paperContent(choice).rows.size(), 16u) << "as shown";
    choice.allRows = true;
    const PaperContent content = view.diagramExport().paperContent(choice);

    // The days run over the plan's own, with no more than a week's margin either side.
    const PaperPages pages(content, paperPageSize(choice.pageLayout()), view.font());
    const DayRange plan = *planDays(content.rows);
    EXPECT_LE(plan.first - pages.scale().axis.first, std::chrono::days{7});
    EXPECT_LE(pages.scale().axis.end - plan.end, std::chrono::days{7});
    EXPECT_GE(pages.scale().axis.first, plan.first - std::chrono::days{7});

    ASSERT_TRUE(writePlanPdf(path("计划.pdf"), content, choice.pageLayout(), view.font()));
    const test::PdfPages pdf = test::readPdf(path("计划.pdf"));
    test::expectPlanOnPaper(pdf, content.planName, allNames(project));
    EXPECT_EQ(int(pdf.texts.size()), pages.count());

    // Three pages across: the same rows on each, the days shared out.
    choice.pagesWide = 3;
    ASSERT_TRUE(writePlanPdf(path("wide.pdf"), view.diagramExport().paperContent(choice),
                             choice.pageLayout(), view.font()));
    const test::PdfPages wide = test::readPdf(path("wide.pdf"));
    EXPECT_EQ(wide.texts.size(), 3u);
    test::expectPlanOnPaper(wide, content.planName, allNames(project));
    for (const QString& text : wide.texts)
        EXPECT_TRUE(text.contains(QString::fromStdString(taskName(16))));

    // Fonts travel with the file: it opens where no Chinese font is installed. pdffonts gives two
    // title lines, then one line per font whose "emb" column says yes or no.
    const QStringList fonts = test::commandOutput("pdffonts", {path("计划.pdf")}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2);
    for (const QString& font : fonts.mid(2))
        EXPECT_TRUE(font.contains(" yes ")) << font.toStdString();
}

TEST_F(DiagramPaperTest, APictureHoldsTheTitleTheColumnsAndEveryBar)
{
    addTwentyTasks();
    const PaperChoice choice{.pageSize = QPageSize(QPageSize::A4)};
    const PaperContent content = view.diagramExport().paperContent(choice);
    ASSERT_TRUE(writePlanPng(path("plan.png"), content, choice.pageLayout(), view.font()));
    const QImage image(path("plan.png"));
    const PaperPages pages(content, paperPageSize(choice.pageLayout()), view.font());
    // Two pixels a unit: as wide as a page, as tall as the title, header and every row, with a
    // margin of 12 all round.
    EXPECT_EQ(image.size(), (pages.pictureSize() * 2).toSize());
    EXPECT_NEAR(pages.pictureSize().width(), paperPageSize(choice.pageLayout()).width() + 24, 1);
    const double rowsTop = pages.pictureSize().height() - 12 - 20 * taskRowHeightForDiagram;
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        const auto bar = pages.lists().plannedBar(row);
        ASSERT_TRUE(bar);
        const QPointF middle = bar->center() + QPointF(12 + pages.tableWidth(), rowsTop - rowTop(0));
        EXPECT_NE(image.pixel((middle * 2).toPoint()), qRgb(255, 255, 255));
    }
}

TEST_F(DiagramPaperTest, FailuresGiveAMessageAndKeepTheOldFile)
{
    view.model().beginReplacingTasks();
    addStages(view.document().project, 1, 2000);   // taller than a picture may be
    view.model().reload();
    view.requestRecalculation(std::nullopt, nullptr);
    waitForRedraw();
    {
        QFile old(path("old.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const PaperChoice choice{.pageSize = QPageSize(QPageSize::A4)};
    const PaperContent content = view.diagramExport().paperContent(choice);
    const auto refused = writePlanPng(path("old.png"), content, choice.pageLayout(), view.font());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("PDF")) << refused.error().toStdString();
    QFile old(path("old.png"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");

    for (const PlanWriter write : {&writePlanPng, &writePlanPdf}) {
        const auto failed = write(path("missing folder/plan"), content, choice.pageLayout(), view.font(), {});
        ASSERT_FALSE(failed);
        EXPECT_FALSE(failed.error().isEmpty());
    }

    // Stopped after its first pages: no message, and the old file as it was.
    std::vector<double> told;
    const auto stopped = writePlanPdf(path("old.png"), content, choice.pageLayout(), view.font(),
                                      [&told](double done) {
                                          told.push_back(done);
                                          return told.size() < 3;
                                      });
    ASSERT_FALSE(stopped);
    EXPECT_TRUE(stopped.error().isEmpty()) << stopped.error().toStdString();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_LT(told[0], told[1]);
    QFile kept(path("old.png"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

// tarnel itself, as a user calls it: without a display, from the plan's file.
class PaperCommandTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    int tarnel(const QStringList& arguments, QString* errors = nullptr)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARNEL_BINARY), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // A plan of `groups` stages of `each` subtasks written to `name`.
    Project writePlan(const char* name, int groups, int each)
    {
        Project project;
        project.projStartDate = test::day("2026/03/02");
        addStages(project, groups, each);
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(*writeStorageObject(project, "F")));
        return project;
    }
};

TEST_F(PaperCommandTest, ExportsAThousandTasksToPdfAndPngWithoutADisplay)
{
    const Project project = writePlan("大计划.trl", 50, 19);
    ASSERT_EQ(tarnel({"--export-pdf", path("plan.pdf"), path("大计划.trl")}), 0);
    const test::PdfPages pdf = test::readPdf(path("plan.pdf"));
    test::expectPlanOnPaper(pdf, QStringLiteral("大计划"), allNames(project));
    EXPECT_GT(pdf.texts.size(), 20u);

    // Letter, upright, two pages across: twice as many pages, each as tall as it is narrow.
    ASSERT_EQ(tarnel({"--export-pdf", path("wide.pdf"), path("大计划.trl"), "--pages-wide", "2",
                      "--paper", "Letter", "--portrait"}),
              0);
    const test::PdfPages wide = test::readPdf(path("wide.pdf"));
    EXPECT_EQ(wide.texts.size() % 2, 0u);
    ASSERT_FALSE(wide.images.empty());
    EXPECT_GT(wide.images[0].height(), wide.images[0].width());
    EXPECT_TRUE(test::commandOutput("pdfinfo", {path("wide.pdf")}).contains("612 x 792 pts"));

    // A thousand rows: tall, and sharp where the pixels allow.
    ASSERT_EQ(tarnel({"--export-png", path("plan.png"), path("大计划.trl")}), 0);
    const QSize picture = QImageReader(path("plan.png")).size();
    EXPECT_GT(picture.height(), 1000 * 22);
    EXPECT_GT(picture.width(), 1000);
}

TEST_F(PaperCommandTest, FailsAsTheOtherExportsDo)
{
    writePlan("plan.trl", 1, 3);
    {
        QFile old(path("old.pdf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString errors;
    EXPECT_EQ(tarnel({"--export-pdf", path("old.pdf"), path("missing.trl")}, &errors), 1);
    EXPECT_TRUE(errors.contains("打开文件失败：")) << errors.toStdString();
    EXPECT_EQ(tarnel({"--export-pdf", path("no folder/out.pdf"), path("plan.trl")}, &errors), 1);
    EXPECT_TRUE(errors.contains("导出失败：")) << errors.toStdString();
    for (const QStringList& wrong : {QStringList{"--export-pdf", path("old.pdf"), path("plan.trl"), "--paper", "B5"},
                                     QStringList{"--export-png", path("old.pdf"), path("plan.trl"), "--pages-wide", "0"},
                                     QStringList{"--export-pdf", path("old.pdf")}}) {
        EXPECT_EQ(tarnel(wrong, &errors), 1);
        EXPECT_TRUE(errors.startsWith("用法：")) << errors.toStdString();
    }
    QFile old(path("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

} // namespace
} // namespace tarnel
