// The schedule as JSON, in the field order of the task record.
#include "document/ScheduleJson.h"

#include "document/JsonText.h"
#include "engine/TaskTree.h"

namespace tarnel {

// Brings the task levels up to date, then writes one JSON object: the project's results, the
// numbers of the key route's tasks, and a flat array of tasks. Children are not nested in their
// parents; the depth-first order and each task's level carry the tree. The project is taken
// non-const because the levels are written into its rows. Failures are not checked value by value
// but come out with the result at the end.
std::expected<std::string, Error> scheduleJson(Project& project)
{
    assignLevels(project.rows, 0);
    JsonText json;
    // A task takes about 400 bytes; room only reserved is never touched.
    json.reserve(project.noToRowMap.size() * 512);
    json.startObject();
    json.optionalText("projEndDate", dayString(project.projEndDate));
    json.optionalText("projPredictEndDate", dayString(project.projPredictEndDate));
    // This number belongs to the project, so no row goes with it; the task numbers below pass
    // their own.
    json.number("projPredictEndTime", project.projPredictEndTime, nullptr);
    json.key("currentKeyRows");
    json.startArray();
    // Keeps the order of the stored route and writes task numbers, which match the "no" of the
    // entries in "rows".
    for (const Row* row : project.currentKeyRows)
        json.integer(row->no);
    json.endArray();
    json.key("rows");
    json.startArray();
    forEachDepthFirst(project.rows, [&json](Row& row) {
        json.startObject();
        json.integer("no", row.no);
        json.text("task", row.task);
        json.number("days", row.days, &row);
        json.text("prevTasks", row.prevTasks);
        json.number("calendarDays", row.calendarDays, &row);
        json.optionalText("planningRealStartDate", dayString(row.planningRealStartDate));
        json.optionalText("planningRealEndDate", dayString(row.planningRealEndDate));
        json.number("planningRealStartTime", row.planningRealStartTime, &row);
        json.number("planningRealEndTime", row.planningRealEndTime, &row);
        // Read from the row, so it is current only because `assignLevels` ran first.
        json.integer("level", row.level);
        json.number("actualDelayDays", row.actualDelayDays, &row);
        json.number("predictDays", row.predictDays, &row);
        json.number("predictCalendarDays", row.predictCalendarDays, &row);
        json.optionalText("predictStartDate", dayString(row.predictStartDate));
        json.optionalText("predictEndDate", dayString(row.predictEndDate));
        json.number("predictStartTime", row.predictStartTime, &row);
        json.number("predictEndTime", row.predictEndTime, &row);
        json.boolean("isOnKeyRoute", row.isOnKeyRoute);
        json.endObject();
    });
    json.endArray();
    json.endObject();
    // Hands back either the finished text or the error for a number that is not finite, so the
    // caller has to check it before using the text.
    return json.result();
}

} // namespace tarnel
