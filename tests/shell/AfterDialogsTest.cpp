// Work held while dialogs are up runs only once their event loops have returned.
#include "shell/window/AfterDialogs.h"

#include "platform/NestedLoop.h"

#include <QApplication>
#include <QContextMenuEvent>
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

// A drag's or a context menu's loop is no dialog's, but whoever runs it may hold tasks all the same.
TEST(AfterDialogs, WorkAskedForDuringADragOrAContextMenuRunsAfterIt)
{
    QObject context;
    bool ran = false;
    {
        const NestedLoop dragging;
        runWhenNoDialogIsUp(context, [&] { ran = true; });
        QTest::qWait(250);
        EXPECT_FALSE(ran);
    }
    QTRY_VERIFY(ran);

    // The application counts a context menu's loop: it runs inside the delivery of the event.
    struct MenuWidget : QWidget {
        bool loopCounted = false;
        void contextMenuEvent(QContextMenuEvent*) override { loopCounted = NestedLoop::isRunning(); }
    } widget;
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(&widget, &event);
    EXPECT_TRUE(widget.loopCounted);
    EXPECT_FALSE(NestedLoop::isRunning());
}

} // namespace
} // namespace tarnel
