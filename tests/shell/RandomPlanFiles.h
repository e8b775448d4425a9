// Seeded random project files for the window's randomized test: plain plans and plans full of what
// the schedule cannot place or a user would not type, as files written by hand or by older
// versions hold them.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tarnel::test {

// Draws for the generators and the test's actions.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : m_random(seed) {}
    int below(int n) { return n <= 0 ? 0 : int(m_random() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[std::size_t(below(int(N)))];
    }

private:
    std::mt19937_64 m_random;
};

// The text of a .trl file. Most open; some are refused by the reader, as such files are.
std::string randomPlanFile(Draw& draw);

} // namespace tarnel::test
