// Realistic projects of any size for benchmarks and differential tests.
#pragma once

#include "engine/Project.h"

#include <cstddef>
#include <cstdint>

namespace tarnel {

// A project of exactly taskCount tasks, the same for the same count and seed on every platform:
// phases of work packages of leaf tasks (three levels), leaves of 1 to 10 working days with 0 to 2
// predecessors mostly among the tasks just before them, a few fixed starts, actual starts and ends
// in the first part of the project, and a dozen holidays a year. Predecessor lists are already in
// the form a recalculation leaves them (checked, inherited by subtasks, ascending).
Project generateProject(std::size_t taskCount, std::uint64_t seed);

// Gives about `share` of the leaves' own links a type other than finish-to-start or a lag (leads
// included), the same for the same seed.
void giveLinkTypes(Project& project, double share, std::uint64_t seed);

// A chain of top-level tasks in which each task waits for the one after it, so the tasks come
// in the opposite order of their dependencies: the plain sweeps would need one sweep per task.
Project generateReverseChain(std::size_t taskCount);

// A realistic project whose tasks also name tasks further down, so that predecessor lists close
// loops everywhere and the check has to break them.
Project generateCycles(std::size_t taskCount, std::uint64_t seed);

} // namespace tarnel
