// The project lock: marks the tree as being changed or read as a whole.
#pragma once

#include <cassert>
#include <cstdint>

namespace tarnel {

// Everything that touches the project runs on the window's thread, so there is nothing to wait
// for. The guard instead catches a second holder on the same thread: a prompt's event loop run
// while the tree is half changed would let a redraw or another command in. Never held across a
// prompt; taken again while held is a broken invariant, not a wait.
class TreeGuard {
public:
    void lock()
    {
        assert(!m_held && "the project is already being changed");
        m_held = true;
        ++m_generation;
    }
    void unlock() { m_held = false; }
    bool isHeld() const { return m_held; }
    // Counts the times the guard was taken: work spread over several turns of the event loop
    // sees from it whether the project may have changed in between.
    std::uint64_t generation() const { return m_generation; }

private:
    bool m_held = false;
    std::uint64_t m_generation = 0;
};

} // namespace tarnel
