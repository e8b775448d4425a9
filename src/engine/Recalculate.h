// Recalculate: recomputes every computed field of the project, in one fixed order, until nothing
// it writes changes.
#pragma once

#include "engine/PredecessorLists.h"
#include "engine/Project.h"

#include <functional>

namespace tarnel {

// A pass corrects values the user enters (lists, a parent's days) that later passes schedule with;
// a plan that still changes after this many passes is left as the last one wrote it.
inline constexpr int maxRecalculationPasses = 8;

// Told, after each step of a pass, how far the recalculation has come (0 to 1); false stops it,
// leaving the project half recalculated, for a caller that then drops it.
using RecalculationProgress = std::function<bool(double done)>;

// Runs passes until one changes nothing a later pass reads (a list it corrects, a parent's days),
// so a recalculated plan reads the same after another recalculation, a save and a reopen. Lists
// the passes correct are recorded in `replaced` when it is given. Returns how many passes it ran,
// 0 when `progress` stopped it.
int recalculate(Project& project, ReplacedLists* replaced = nullptr,
                const RecalculationProgress& progress = {});

} // namespace tarnel
