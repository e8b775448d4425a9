// Runs the Qt layer's tests inside a QApplication (offscreen when there is no display).
#include "platform/TarnelApplication.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

int main(int argc, char* argv[])
{
    // Test discovery runs this too, without the test environment: never ask for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the app keeps between runs goes to a home of this process's, never the user's, so that
    // test processes run side by side never clear each other's settings or recovery copies. A
    // process a test starts shares its home.
    std::optional<QTemporaryDir> home;
    if (!qEnvironmentVariableIsSet("TARNEL_TEST_HOME"))
        qputenv("TARNEL_TEST_HOME", home.emplace().path().toLocal8Bit());
    qputenv("HOME", qgetenv("TARNEL_TEST_HOME"));
    // The window program's application object: context menus' loops are counted as there.
    tarnel::TarnelApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
