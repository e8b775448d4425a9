// Plans of scheduled tasks drawn by the redraw pass, for its tests.
#pragma once

#include "diagram/RedrawPass.h"

#include "document/TestSupport.h"
#include "engine/Project.h"

#include <memory>
#include <vector>

namespace tarnel::test {

// A task planned and forecast over whole days from `start`.
inline Row& scheduled(Row& row, const char* start, double days, const char* prevTasks = "")
{
    row.planningRealStartDate = row.predictStartDate = day(start);
    row.planningRealEndDate = row.predictEndDate = day(start) + std::chrono::days{int(days)};
    row.calendarDays = row.predictCalendarDays = days;
    row.prevTasks = prevTasks;
    return row;
}

// Tasks added in the order the table shows them, drawn at a chosen length, day and zoom.
struct Plan {
    Project project;
    std::vector<const Row*> shown;

    Plan() { project.projStartDate = day("2024/05/01"); }

    Row& add(std::unique_ptr<Row> row, Row* parent = nullptr)
    {
        Row& added = parent ? test::addChild(*parent, std::move(row))
                            : *project.rows.emplace_back(std::move(row));
        shown.push_back(&added);
        return added;
    }

    DiagramLists draw(DiagramOptions options = {}, int totalDays = 30,
                      const char* today = "2024/05/20", ZoomLevel zoom = ZoomLevel::Day) const
    {
        RedrawInput input{project, shown, day(today)};
        input.totalDays = totalDays;
        input.diagramFrame = QSizeF(800, 400);
        input.options = options;
        input.zoom = zoom;
        DiagramLists lists = redrawPass(input);
        lists.columns = columnLists(lists, 0, lists.timeline.dayCount);
        return lists;
    }
};

} // namespace tarnel::test
