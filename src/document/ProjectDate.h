// The three project dates of the pickers above the table, named so a change can say which.
#pragma once

#include "engine/Project.h"

#include <optional>
#include <utility>

namespace tarnel {

enum class ProjectDate { ProjStart, MyStart, ProjPlanningEnd };

inline std::optional<Day>& projectDate(Project& project, ProjectDate which)
{
    switch (which) {
    case ProjectDate::ProjStart:
        return project.projStartDate;
    case ProjectDate::MyStart:
        return project.myStartDate;
    case ProjectDate::ProjPlanningEnd:
        return project.projPlanningEndDate;
    }
    std::unreachable();
}

} // namespace tarnel
