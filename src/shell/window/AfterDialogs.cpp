// Holding work until the dialogs' nested event loops have returned.
#include "shell/window/AfterDialogs.h"

#include "platform/NestedLoop.h"

#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace tarnel {

namespace {

// How often a waiting piece of work looks again: a dialog may close without being destroyed.
constexpr int lookAgainMs = 100;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// `belowLevel`: a dialog's event loop was seen at this level. Its loop goes on dispatching a
// moment after the dialog has closed (the rest of the pass that closed it), so the work waits
// until the loop level has dropped below it. The progress box runs no loop of its own. A drag's
// or a context menu's loop is marked for as long as it runs (NestedLoop).
void runBelow(QObject& context, std::function<void()> work, int belowLevel)
{
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        if (!qobject_cast<QProgressDialog*>(dialog))
            belowLevel = std::min(belowLevel, loopLevel());
    } else if (!NestedLoop::isRunning() && loopLevel() < belowLevel) {
        work();
        return;
    }
    QTimer::singleShot(lookAgainMs, &context, [&context, work = std::move(work), belowLevel]() mutable {
        runBelow(context, std::move(work), belowLevel);
    });
}

} // namespace

void runWhenNoDialogIsUp(QObject& context, std::function<void()> work)
{
    runBelow(context, std::move(work), INT_MAX);
}

} // namespace tarnel
