// Seeded random projects for differential tests: nested trees with every kind of predecessor
// entry a user or a file can produce, fixed starts, actual progress and calendar overrides.
#pragma once

#include "engine/Project.h"

#include <cstdint>

namespace tarnel::test {

struct RandomProjectShape {
    int maxTasks = 30;
    int maxDepth = 4;
    // Some links get a type other than finish-to-start, a lag or a lead, and some name tasks the
    // list does not.
    bool typedLinks = false;
};

// The same seed gives the same project, numbered 1, 2, 3, ... depth-first.
Project randomProject(std::uint64_t seed, RandomProjectShape shape = {});

} // namespace tarnel::test
