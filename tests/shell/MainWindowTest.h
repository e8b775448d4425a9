// A shown main window on a fixed day, for the tests of what it holds.
#pragma once

#include "document/TestSupport.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ProjectView.h"
#include "shell/window/TaskToolBar.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnel {

class MainWindowTest : public ::testing::Test {
protected:
    // Each window starts from no view settings and no recovery copies: an earlier test's zoom
    // and plans are not this one's.
    const bool freshSettings = [] {
        QSettings(QStringLiteral("Tarnel"), QStringLiteral("Tarnel")).clear();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery"))
            .removeRecursively();
        return true;
    }();
    test::FixedClock clock{test::day("2024/03/04")};
    MainWindow window{clock};
    ProjectView& view = window.projectView();

    void SetUp() override
    {
        window.show();
        waitForRedraw();
    }

    void waitForRedraw()
    {
        QSignalSpy redrawn(&view, &ProjectView::redrawn);
        ASSERT_TRUE(redrawn.wait(5000));
    }
};

} // namespace tarnel
