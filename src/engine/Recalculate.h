// Recalculate: recomputes every computed field of the project, in one fixed order, until nothing
// it writes changes.
#pragma once

#include "engine/PredecessorLists.h"
#include "engine/Project.h"

namespace tarnel {

// A pass corrects values the user enters (lists, a parent's days) that later passes schedule with;
// a plan that still changes after this many passes is left as the last one wrote it.
inline constexpr int maxRecalculationPasses = 8;

// Runs passes until one changes nothing a later pass reads (a list it corrects, a parent's days),
// so a recalculated plan reads the same after another recalculation, a save and a reopen. Lists the passes correct are recorded in `replaced`
// when it is given. Returns how many passes it ran.
int recalculate(Project& project, ReplacedLists* replaced = nullptr);

} // namespace tarnel
