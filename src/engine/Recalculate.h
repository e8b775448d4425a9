// Recalculate: recomputes every computed field of the project, in one fixed order.
#pragma once

#include "engine/Project.h"

namespace tarnel {

void recalculate(Project& project);

} // namespace tarnel
