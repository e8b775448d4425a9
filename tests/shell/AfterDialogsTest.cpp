// Work held while dialogs are up runs only once their event loops have returned.
#include "shell/AfterDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(AfterDialogs, WorkAskedForUnderADialogRunsAfterItsLoopHasReturned)
{
    QObject context;
    bool ran = false;
    bool ranWithTheDialogsCallerHolding = false;
    bool dialogCallerHolds = false;
    QMessageBox box;
    box.setText(QStringLiteral("up"));
    QTimer::singleShot(0, [&] {
        runWhenNoDialogIsUp(context, [&] {
            ran = true;
            ranWithTheDialogsCallerHolding = dialogCallerHolds;
        });
        // The dialog closes, and its loop goes on dispatching timers a while longer, as the
        // rest of the pass that closed it does.
        box.done(0);
        QTest::qWait(350);
    });
    dialogCallerHolds = true;
    box.exec();
    // What called the dialog still holds its tasks here.
    dialogCallerHolds = false;
    QTRY_VERIFY(ran);
    EXPECT_FALSE(ranWithTheDialogsCallerHolding);

    // With no dialog up, the work runs at once.
    ran = false;
    runWhenNoDialogIsUp(context, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace tarnel
