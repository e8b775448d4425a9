// Work that frees, rereads or rewrites tasks waits until no dialog is up.
//
// A modal dialog, message box, file dialog, print preview or progress box runs a nested event loop
// while the code that opened it may hold tasks: a preview its pages' rows, an open command the plan
// it just read, a save the tree it is writing. Timers and the file watch go on firing in that loop.
// Anything they would start that frees or moves tasks or takes up another file (a reload, a merge,
// a message about the plan) is handed to runWhenNoDialogIsUp instead, and runs once every such
// loop has returned. A new dialog needs nothing more; a new source of such work goes through here.
#pragma once

#include <QObject>

#include <functional>

namespace tarnel {

// Runs `work` now when no modal dialog is up, else once none is and the event loop of each one
// seen has returned; never after `context` is gone.
void runWhenNoDialogIsUp(QObject& context, std::function<void()> work);

} // namespace tarnel
