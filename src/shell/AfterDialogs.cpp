// Holding work until the dialogs' nested event loops have returned.
#include "shell/AfterDialogs.h"

#include <QApplication>
#include <QTimer>

namespace tarnel {

namespace {

// How often a waiting piece of work looks again: a dialog may close without being destroyed.
constexpr int lookAgainMs = 100;

} // namespace

void runWhenNoDialogIsUp(QObject& context, std::function<void()> work)
{
    if (!QApplication::activeModalWidget()) {
        work();
        return;
    }
    QTimer::singleShot(lookAgainMs, &context, [&context, work = std::move(work)]() mutable {
        runWhenNoDialogIsUp(context, std::move(work));
    });
}

} // namespace tarnel
