// Marks an event loop that runs nested in the window's own and is no dialog's: a drag's, or a
// context menu's.
#pragma once

namespace tarnel {

// Lives for as long as such a loop runs. The code that started the loop may hold tasks, as a
// dialog's caller may: work that frees or moves tasks waits until none lives
// (runWhenNoDialogIsUp). Everything runs on the window's thread.
class NestedLoop {
public:
    NestedLoop() { ++s_running; }
    ~NestedLoop() { --s_running; }
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

    static bool isRunning() { return s_running > 0; }

private:
    static inline int s_running = 0;
};

} // namespace tarnel
