// Project-wide helpers.
#include "engine/Project.h"

namespace tarnel {

std::int64_t rebuildNoToRowMap(Project& project)
{
    // Entries left from an earlier tree shape could point to tasks since freed.
    project.noToRowMap.clear();
    std::int64_t highest = 0;
    buildNumberMap(project.rows, project.noToRowMap, highest);
    return highest;
}

} // namespace tarnel
