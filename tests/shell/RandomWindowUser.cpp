// The random user's window: opening, settling, painting, the next action, and dialog and file actions.
#include "RandomWindowUser.h"

#include "diagram/DiagramPane.h"
#include "diagram/DiagramPaper.h"
#include "document/file/FileStamp.h"
#include "document/file/StorageObject.h"
#include "engine/TaskTree.h"
#include "platform/EmptyableDateEdit.h"
#include "platform/QtDay.h"
#include "shell/paper/DiagramExport.h"
#include "shell/plan/RecoveryKeeper.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarnel::test {

// Shared by all users and read by the test's crash handler, which gets nothing but a signal number
// and so needs a global. The test restarts it for each generated plan with a line that names the
// seed.
std::vector<std::string> actionLog;

namespace {

// The task's place and fields, one line per task in table order.
std::vector<std::string> outline(const RowList& rows)
{
    // save() compares two of these lists. Task numbers are not part of a line, so a difference in
    // numbering alone goes unnoticed.
    std::vector<std::string> lines;
    forEachDepthFirst(rows, [&lines](const Row& task) {
        std::string line;
        // Two blanks for each ancestor put the nesting into the text: none for a top-level task,
        // four for a grandchild. The parent links must be set first, or each task looks top-level.
        for (const Row* up = task.parent; up; up = up->parent)
            line += "  ";
        line += task.task.str() + " | " + std::to_string(task.days) + " | " + task.prevTasks.str() + " | "
                + task.resource.str() + " | " + task.planningStartDate.value_or("-") + " | "
                + task.actualStartDate.value_or("-") + " | " + task.actualEndDate.value_or("-");
        lines.push_back(line);
    });
    return lines;
}

} // namespace

WindowUser::WindowUser(Draw& draw, const test::TempFolder& folder, bool waitForFirstRedraw)
    : m_draw(draw)
    , m_folder(folder)
    , m_prompts(draw)
{
    window.show();
    // The callback holds this object's address, so the user must stay where it was built for as
    // long as prompts can appear.
    m_prompts.whileShown = [this] {
        paintEverything();
        goOnUnderDialog();
    };
    // Returning here leaves the window undrawn, so the caller's first actions meet it in that
    // state.
    if (!waitForFirstRedraw)
        return;
    QSignalSpy redrawn(&view, &ProjectView::redrawn);
    redrawn.wait(5000);
}

void WindowUser::open(const std::string& text)
{
    // The counter gives each opened file its own name, plan0.trl, plan1.trl and so on, so opening
    // another plan does not overwrite the file of the one still open.
    const std::string path = test::writeFile(m_folder, "plan" + std::to_string(m_files++) + ".trl", text);
    view.commands().openHandedOverFiles({path});
}

// The test expects tasks numbered 1, 2, 3, ... right after this, so no recalculation may be left
// pending when it returns.
void WindowUser::settle()
{
    // One time in ten the recalculation is asked for and left to the event loop, with up to five
    // seconds for the redraw. Otherwise it is finished on the spot, which is much quicker.
    if (m_draw.chance(10)) {
        QSignalSpy redrawn(&view, &ProjectView::redrawn);
        view.requestRecalculation(std::nullopt, nullptr);
        redrawn.wait(5000);
    } else {
        view.finishRecalculation();
    }
    QCoreApplication::processEvents();
    // Work held back while a dialog was up (a change of the file on disk) may have read a plan in.
    view.finishRecalculation();
}

void WindowUser::paintEverything()
{
    // grab() runs the paint code at once, without waiting for a paint event. The pictures are
    // thrown away, as only getting through the painting matters.
    view.taskTree().grab();
    DiagramPane& diagram = view.diagram();
    diagram.headerCanvas().grab();
    DiagramCanvas& canvas = diagram.diagramCanvas();
    canvas.grab();
    const QRect shown = canvas.viewport()->rect();
    // Asks for a tooltip every 11 pixels down, at a random place across: a height of 100 gives ten
    // requests, at 0 to 99. Sending the event directly skips the hover delay.
    for (int y = 0; y < shown.height(); y += 11) {
        const QPoint at(m_draw.below(shown.width() + 1), y);
        QHelpEvent help(QEvent::ToolTip, at, canvas.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(canvas.viewport(), &help);
    }
    // The first page of the plan on paper, as the last layout chosen would lay it out.
    const PaperChoice choice{.pageSize = QPageSize(QPageSize::A4),
                             .pagesWide = 1 + m_draw.below(3),
                             .allRows = m_draw.chance(50)};
    const PaperPages pages(view.diagramExport().paperContent(choice), paperPageSize(choice.pageLayout()),
                           view.font());
    // Each row shown needs its own entry among the planned bars, even when it has no bar to draw,
    // because the bars are looked up by row.
    EXPECT_EQ(pages.lists().allShowingRows.size(), pages.lists().plannedBars.size());
    QImage page(paperPageSize(choice.pageLayout()).toSize(), QImage::Format_RGB32);
    // Declared after the image so that it is destroyed first; a QPainter must not outlive what it
    // paints on.
    QPainter painter(&page);
    pages.paint(painter, 0);
}

void WindowUser::act()
{
    // The cases are weights out of 21: three for text edits, two each for structure commands and
    // undo or redo, one for each other action. Changing the bound or the order makes every seed
    // replay a different run.
    switch (m_draw.below(21)) {
    case 0:
    case 1:
    case 2:
        commitText();
        break;
    case 3:
        commitDate();
        break;
    case 4:
    case 5:
        structureCommand();
        break;
    case 6:
        drop();
        break;
    case 7:
        dayDialog();
        break;
    case 8:
        resourceChooser();
        break;
    case 9:
        projectDate();
        break;
    case 10:
    case 11:
        undoOrRedo();
        break;
    case 12:
        save();
        break;
    case 13:
        expandOrCollapse();
        break;
    case 14:
        selectAndClick();
        break;
    case 15:
        checkBoxes();
        break;
    case 16:
        fileCommand();
        break;
    case 17:
        typeInEditor();
        break;
    case 18:
        scrollDiagram();
        break;
    case 19:
        zoomOrFind();
        break;
    default:
        exportPicture();
        break;
    }
}

// The pointers lead into the live document and hold only until its rows change. That is why
// anyTask collects them anew for each draw.
std::vector<Row*> WindowUser::tasks()
{
    std::vector<Row*> all;
    forEachDepthFirst(view.document().project.rows, [&all](Row& task) { all.push_back(&task); });
    return all;
}

Row* WindowUser::anyTask()
{
    const auto all = tasks();
    // below(0) returns 0, which would index an empty list, so an empty plan has to be caught
    // first. Callers get null for it.
    return all.empty() ? nullptr : all[std::size_t(m_draw.below(int(all.size())))];
}

void WindowUser::select(Row* task)
{
    auto* selection = view.taskTree().selectionModel();
    if (!task) {
        // clear() drops the current index as well as the selection, so no task is left current.
        selection->clear();
        return;
    }
    const QModelIndex index = view.model().indexOf(*task);
    view.taskTree().setCurrentIndex(index);
    selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QDate WindowUser::anyDate()
{
    // Ordinary days, a leap day, the first days of year 1, the last two of year 9999 and a null
    // date, to reach both ends of the calendar.
    const QDate dates[] = {QDate(2024, 3, 5), QDate(2024, 3, 9), QDate(2025, 1, 1), QDate(1, 1, 1),
                           QDate(1, 1, 3), QDate(9999, 12, 30), QDate(9999, 12, 31), QDate(),
                           QDate(100, 1, 2), QDate(2024, 2, 29)};
    return m_draw.pick(dates);
}

void WindowUser::dayDialog()
{
    const QDate date = anyDate();
    // The null date has to stop here, because the result of dayOf is dereferenced below without a
    // check.
    if (!date.isValid())
        return;
    log("day dialog " + date.toString(Qt::ISODate).toStdString());
    view.showDaySetting(*dayOf(date));
}

void WindowUser::projectDate()
{
    EmptyableDateEdit* pickers[] = {&view.projStartDateEdit(), &view.myStartDateEdit(),
                                    &view.projPlanningEndDateEdit()};
    EmptyableDateEdit* picker = m_draw.pick(pickers);
    const QDate date = anyDate();
    log("picker " + picker->accessibleName().toStdString() + " " + date.toString(Qt::ISODate).toStdString());
    picker->setDate(date.isValid() ? std::optional(date) : std::nullopt);
    // Emitted by hand, so that whatever listens to the picker runs even when the date drawn is the
    // one it already showed.
    emit picker->dateChanged();
}

void WindowUser::save()
{
    m_prompts.filePath = QString::fromStdString((m_folder / "saved.trl").string());
    log("save");
    // A reference, not a copy: the first save of a new plan fills it in, and the checks after the
    // save see the new path.
    const auto& path = view.document().savedFilePath;
    // Taken before the save, so that an equal stamp afterwards shows that nothing was written.
    const auto before = path ? fileStampOf(*path) : std::nullopt;
    // An empty folder in the file's place makes the write fail. The path is copied first, since
    // the reference would follow any change the failed save made and the comparison would prove
    // nothing.
    if (path && m_draw.chance(10)) {
        // A failed save keeps the plan's name and place.
        const std::string kept = *path;
        log("  the plan's file has become a folder");
        std::filesystem::remove(kept);
        std::filesystem::create_directory(kept);
        view.commands().save();
        EXPECT_EQ(view.document().savedFilePath, kept);
        // The folder has to go again, or the ordinary save below would fail on it too.
        std::filesystem::remove(kept);
    }
    view.commands().save();
    m_prompts.filePath.clear();
    // Changes still unsaved, or still no path, mean that the save did not go through, so there is
    // no file to compare.
    if (view.document().unsavedChanges || !path)
        return;
    // Nothing was written: writing over another program's version was refused, or the plan, just
    // read in again from it, had nothing to save.
    if (const auto after = fileStampOf(*path); after != view.document().savedFileStamp || after == before)
        return;
    // What was saved reads back as the same tree.
    auto read = readProjectFile(*path);
    ASSERT_TRUE(read) << read.error().message;
    // outline() indents by parent links, so they are set on the tree just read before the two are
    // compared.
    linkParents(read->rows, nullptr);
    EXPECT_EQ(outline(read->rows), outline(view.document().project.rows));
}

void WindowUser::goOnUnderDialog()
{
    // Called while a dialog is up, after the window was painted beneath it. Seven times in ten
    // nothing more happens; otherwise each of the three disturbances is drawn separately, so they
    // can also come together.
    if (!m_draw.chance(30))
        return;
    log("under a dialog");
    if (const auto& path = view.document().savedFilePath; path && m_draw.chance(50)) {
        log("  the file changes on disk");
        test::writeText(*path, test::randomPlanFile(m_draw));
    }
    if (m_draw.chance(50)) {
        log("  resize");
        window.resize(400 + m_draw.below(900), 300 + m_draw.below(600));
    }
    if (m_draw.chance(50)) {
        log("  recalculation asked for");
        view.requestRecalculation(std::nullopt, nullptr);
    }
    // Keeps the event loop running for 300 ms, so that timers and notices set off above can fire
    // while the dialog is still open.
    QTest::qWait(300);
}

void WindowUser::fileCommand()
{
    // The XML round trip takes two draws in seven and the other commands one each; only 3 reaches
    // the default.
    switch (m_draw.below(7)) {
    case 5:
    case 6: {
        // Out as Microsoft Project XML and in again, now and then from a file cut short.
        const std::filesystem::path xml = m_folder / "plan.xml";
        // One path answers both prompts, so the import reads the very file the export wrote.
        m_prompts.filePath = QString::fromStdString(xml.string());
        log("export Microsoft Project XML");
        view.exportMspdi();
        if (m_draw.chance(30) && std::filesystem::exists(xml)) {
            const std::string text = test::readText(xml);
            // The length kept runs from 0 to the whole text, so 500 bytes may keep 0 to 500. The
            // cap of 1048576 keeps the bound within an int, and a longer file is always cut.
            test::writeText(xml, text.substr(0, m_draw.below(int(std::min<std::size_t>(text.size(), 1 << 20)) + 1)));
        }
        log("import Microsoft Project XML");
        view.commands().importMspdi();
        m_prompts.filePath.clear();
        break;
    }
    case 4:
        log("recovery copy");
        view.recovery().writeNow();
        break;
    case 0:
        log("revert");
        view.commands().revert();
        break;
    case 1:
        log("new");
        view.commands().newProject();
        break;
    case 2: {
        const std::string other = test::randomPlanFile(m_draw);
        m_prompts.filePath = QString::fromStdString(test::writeFile(m_folder, "other.trl", other));
        log("merge");
        view.mergeOtherTrl();
        m_prompts.filePath.clear();
        break;
    }
    default:
        log("open another");
        open(test::randomPlanFile(m_draw));
    }
}

} // namespace tarnel::test
