// The predecessor checks written the plain way, one full trace per predecessor: the reference that
// the fast checks are compared against.
#pragma once

#include "engine/Project.h"

#include <cstdint>
#include <set>

namespace tarnel::reference {

std::set<std::int64_t> trace(Project& project, std::int64_t n);
void checkOneTask(Project& project, Row& row);
void checkPrevTasks(Project& project, RowList& list);

} // namespace tarnel::reference
