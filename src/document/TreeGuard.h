// The project lock: marks the tree as being changed or read as a whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tarnel {

// Everything that touches the project runs on the window's thread, so there is nothing to wait
// for. The guard instead catches a second holder on the same thread: a prompt's event loop run
// while the tree is half changed would let a redraw or another command in. Never held across a
// prompt; taken again while held is a broken invariant, not a wait, and stops the program in every
// build: going on would change a tree that is half changed already.
class TreeGuard {
public:
    void lock()
    {
        expectFree("the project is already being changed");
        m_held = true;
        ++m_generation;
    }
    void unlock() { m_held = false; }
    bool isHeld() const { return m_held; }
    // Stops the program, saying `why`, when the guard is held.
    void expectFree(const char* why) const
    {
        if (m_held) {
            std::fprintf(stderr, "tarnel: %s\n", why);
            std::abort();
        }
    }
    // Counts the times the guard was taken: work spread over several turns of the event loop
    // sees from it whether the project may have changed in between.
    std::uint64_t generation() const { return m_generation; }

private:
    bool m_held = false;
    std::uint64_t m_generation = 0;
};

} // namespace tarnel
