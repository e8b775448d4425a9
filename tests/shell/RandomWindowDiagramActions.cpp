// What the random user does on the diagram: clicks, check boxes, scrolling, zoom, find and exports.
#include "RandomWindowUser.h"

#include "diagram/DiagramOptionsBar.h"
#include "diagram/DiagramPane.h"
#include "shell/paper/DiagramExport.h"
#include "table/FindBar.h"
#include "table/TaskTreeView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace tarnel::test {

// The selected task and the clicked point are drawn apart from each other, so the click may land
// on another task's bar, on empty space or on the header.
void WindowUser::selectAndClick()
{
    Row* task = anyTask();
    log("select " + (task ? std::to_string(task->no) : "none") + " and click");
    select(task);
    DiagramCanvas& canvas = m_draw.chance(70) ? view.diagram().diagramCanvas() : view.diagram().headerCanvas();
    const QRect area = canvas.viewport()->rect();
    // below(n) runs from 0 to n - 1, which keeps the point inside the viewport; a viewport of no
    // width or height gives 0.
    const QPoint at(m_draw.below(area.width()), m_draw.below(area.height()));
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas.viewport(), at);
}

void WindowUser::checkBoxes()
{
    DiagramOptionsBar& options = view.diagramOptions();
    QAbstractButton* controls[] = {&options.displayPlanningTasksBox(), &options.displayActualTasksBox(),
                                   &options.displayTaskLinkBox(), &options.displayActualTaskLinkBox(),
                                   &options.displayKeyRouteRowsBox(), &options.cleanDiagramButton()};
    QAbstractButton* control = m_draw.pick(controls);
    log("click " + control->text().toStdString());
    // click() goes the way of a real press: it toggles a check box and sends its signals, and does
    // nothing on a disabled control.
    control->click();
}

void WindowUser::scrollDiagram()
{
    QScrollBar* bar = view.diagram().diagramCanvas().horizontalScrollBar();
    const int to = m_draw.chance(50) ? bar->minimum() : bar->maximum();
    log("scroll to " + std::to_string(to));
    // A bar already at that end sends no change, so the wait below may run its full second. Its
    // result is not checked.
    bar->setValue(to);
    QSignalSpy redrawn(&view, &ProjectView::redrawn);
    redrawn.wait(1000);
}

void WindowUser::zoomOrFind()
{
    DiagramPane& diagram = view.diagram();
    // Draws 3 and 4 both end in the search, which makes it two in five; zoom, fit and today get
    // one in five each.
    switch (m_draw.below(5)) {
    case 0: {
        const ZoomLevel level = ZoomLevel(m_draw.below(int(coarsestZoom) + 1));
        log("zoom " + std::to_string(int(level)));
        // The anchor runs from 0 to the viewport's width inclusive, so it can lie one pixel past
        // the last column.
        diagram.setZoomLevel(level, m_draw.below(diagram.diagramCanvas().viewport()->width() + 1));
        break;
    }
    case 1:
        log("fit");
        diagram.fitToWindow();
        break;
    case 2:
        log("today");
        diagram.goToToday();
        break;
    default: {
        const char* queries[] = {"任务", "1", "ｆｕｌｌ", "张三", "x", ""};
        const char* query = m_draw.pick(queries);
        log(std::string("find ") + query);
        FindBar& bar = view.findBar();
        bar.open();
        bar.input().setText(QString::fromUtf8(query));
        // The loop runs once more than the number drawn: 0 gives one step and 3 gives four. Each
        // step picks its own direction, so a search can turn back halfway.
        for (int steps = m_draw.below(4); steps >= 0; --steps)
            m_draw.chance(70) ? bar.findNext() : bar.findPrevious();
    }
    }
}

void WindowUser::printPreview()
{
    log("print preview");
    view.commitOpenEditor();
    view.diagramExport().print();
}

// With fewer than 3000 days, 30 in 100 calls preview and the other 70 split evenly between PDF and
// PNG. From 3000 days on, each call exports a PNG.
void WindowUser::exportPicture()
{
    // Pages of centuries of day columns take minutes; a preview of them is left out.
    if (m_draw.chance(30) && view.diagram().lists().timeline.dayCount < 3000)
        return printPreview();
    // Pages of centuries of day columns take minutes, as any export of thousands of pages
    // does; the picture of them is refused at once.
    const bool pdf = m_draw.chance(50) && view.diagram().lists().timeline.dayCount < 3000;
    // The path is set before the export and cleared after it, so that it does not linger as the
    // answer to a later action's file prompt.
    m_prompts.filePath = QString::fromStdString((m_folder / (pdf ? "out.pdf" : "out.png")).string());
    log(pdf ? "export pdf" : "export png");
    view.commitOpenEditor();
    pdf ? view.diagramExport().exportPdf() : view.diagramExport().exportImage();
    m_prompts.filePath.clear();
}

} // namespace tarnel::test
