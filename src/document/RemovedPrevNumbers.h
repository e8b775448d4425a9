// What a recalculation removed from predecessor lists, told once after a file is opened: the
// file keeps its repair, and the user learns of it.
#pragma once

#include "engine/PredecessorLists.h"

#include <string>

namespace tarnel {

// "3 个序号，来自任务 2、7" (at most ten tasks named) for the numbers that the lists recorded in
// `corrected` (each task with the list it had first) no longer hold; empty when none went.
std::string removedPrevNumbersText(const ReplacedLists& corrected);

} // namespace tarnel
