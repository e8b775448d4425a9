// The random user of the window's randomized test: one shown window and every action taken on it.
#pragma once

#include "PromptAnswerer.h"
#include "RandomPlanFiles.h"
#include "document/TestSupport.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ProjectView.h"
#include "table/TaskTableModel.h"

#include <QAbstractItemModelTester>
#include <QDate>

#include <string>
#include <vector>

namespace tarnel::test {

// What the run has done so far, printed when it dies: the seed and the actions replay it.
extern std::vector<std::string> actionLog;

// One shown window with everything a user may do to it.
class WindowUser {
public:
    // Shown, and drawn once unless told not to wait: a plan handed over at the start opens before.
    WindowUser(Draw& draw, const test::TempFolder& folder, bool waitForFirstRedraw = true);

    test::FixedClock clock{test::day("2024/03/04")};
    MainWindow window{clock};
    ProjectView& view = window.projectView();
    QAbstractItemModelTester tester{&view.model(), QAbstractItemModelTester::FailureReportingMode::Warning};

    // Opens the text as a file handed over, as the desktop opens it.
    void open(const std::string& text);

    // Runs the pending recalculation now, or waits for it as the window does.
    void settle();

    // The table and both canvases painted whole, tooltips asked along the rows, and the lists the
    // pictures and pages are made from.
    void paintEverything();

    // One action of any kind, named in the log.
    void act();

private:
    Draw& m_draw;
    const test::TempFolder& m_folder;
    test::PromptAnswerer m_prompts;
    int m_files = 0;

    void log(std::string line) { actionLog.push_back("  " + std::move(line)); }

    std::vector<Row*> tasks();
    Row* anyTask();
    void select(Row* task);
    QDate anyDate();

    // In the table and its history.
    void commitText();
    void commitDate();
    void structureCommand();
    void drop();
    void resourceChooser();
    void undoOrRedo();
    void expandOrCollapse();
    void typeInEditor();

    // Through the window's dialogs, pickers and file commands.
    void dayDialog();
    void projectDate();
    void save();
    void fileCommand();
    // While a dialog, message, preview or progress box is up: the plan's file changes on disk, the
    // window is resized, a recalculation is asked for, and timers fire.
    void goOnUnderDialog();

    // On the diagram and its controls.
    void selectAndClick();
    void checkBoxes();
    void scrollDiagram();
    void zoomOrFind();
    void exportPicture();
    void printPreview();
};

} // namespace tarnel::test
