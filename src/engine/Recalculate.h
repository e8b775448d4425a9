// Recalculate: recomputes every computed field of the project, in one fixed order.
#pragma once

#include "engine/PredecessorLists.h"
#include "engine/Project.h"

namespace tarnel {

// Lists the recalculation corrects are recorded in `replaced` when it is given.
void recalculate(Project& project, ReplacedLists* replaced = nullptr);

} // namespace tarnel
