// The schedule as JSON, in the field order of the task record.
#include "document/exchange/ScheduleJson.h"

#include "document/file/JsonText.h"
#include "document/file/LinkAndProgressKeys.h"
#include "engine/TaskTree.h"

namespace tarnel {

namespace {

// Goes through the schedule as the writing does, only to find the first number JSON cannot hold,
// so that a schedule is written whole or not at all.
class FiniteCheck {
public:
    // Empty until number() comes upon a value that is refused; writeScheduleJson() reads it after
    // the first pass.
    std::optional<Error> error;

    // These empty members let writeSchedule() compile with this class in place of JsonText. A new
    // kind of call there needs a counterpart here.
    void startObject() {}
    void endObject() {}
    void startArray() {}
    void endArray() {}
    void key(std::string_view) {}
    void integer(std::int64_t) {}
    void integer(std::string_view, std::int64_t) {}
    void text(std::string_view, std::string_view) {}
    void optionalDay(std::string_view, OptionalDay) {}
    void boolean(std::string_view, bool) {}
    void number(std::string_view name, double value, const Row* row)
    {
        // Without this test a later finite number would overwrite the error found before it.
        if (!error)
            error = JsonText::notFinite(name, value, row);
    }
};

// afterTask() runs once a task's object is complete.
template <class Json, class AfterTask>
void writeSchedule(Json& json, Project& project, AfterTask afterTask)
{
    json.startObject();
    json.optionalDay("projEndDate", project.projEndDate);
    json.optionalDay("projPredictEndDate", project.projPredictEndDate);
    // The null row marks a number of the project itself, not of a task.
    json.number("projPredictEndTime", project.projPredictEndTime, nullptr);
    json.key("currentKeyRows");
    json.startArray();
    for (const Row* row : project.currentKeyRows)
        json.integer(row->no);
    json.endArray();
    json.key("rows");
    json.startArray();
    // The tasks form one flat array; how deep each one lies can be read from its "level".
    forEachDepthFirst(project.rows, [&](Row& row) {
        json.startObject();
        json.integer("no", row.no);
        json.text("task", row.task);
        json.number("days", row.days, &row);
        json.text("prevTasks", row.prevTasks);
        writeLinksAndProgress(json, row);
        json.number("calendarDays", row.calendarDays, &row);
        json.optionalDay("planningRealStartDate", row.planningRealStartDate);
        json.optionalDay("planningRealEndDate", row.planningRealEndDate);
        json.number("planningRealStartTime", row.planningRealStartTime, &row);
        json.number("planningRealEndTime", row.planningRealEndTime, &row);
        json.integer("level", row.level);
        json.number("actualDelayDays", row.actualDelayDays, &row);
        json.number("predictDays", row.predictDays, &row);
        json.number("predictCalendarDays", row.predictCalendarDays, &row);
        json.optionalDay("predictStartDate", row.predictStartDate);
        json.optionalDay("predictEndDate", row.predictEndDate);
        json.number("predictStartTime", row.predictStartTime, &row);
        json.number("predictEndTime", row.predictEndTime, &row);
        json.boolean("isOnKeyRoute", row.isOnKeyRoute);
        json.endObject();
        // The object is closed here, so the text made so far can be handed over between two tasks.
        afterTask();
    });
    json.endArray();
    json.endObject();
}

} // namespace

std::expected<void, Error> writeScheduleJson(Project& project, std::ostream& out)
{
    // Both passes read the levels from the rows, so they are set before either runs.
    assignLevels(project.rows, 0);
    FiniteCheck check;
    // The same template serves the check and the writing, so a number added to it is checked as
    // well.
    writeSchedule(check, project, [] {});
    // Nothing has gone to `out` yet, which is what allows an error to leave it untouched.
    if (check.error)
        return std::unexpected(*check.error);

    // Pieces of about 1 MB: few writes, and little memory beside the project's own.
    constexpr std::size_t pieceBytes = 1 << 20;
    JsonText json;
    // The size is tested after a whole task, so the text can pass the limit by part of one; the
    // extra 4096 bytes leave room for that without growing.
    json.reserve(pieceBytes + 4096);
    const auto write = [&out](std::string_view piece) {
        out.write(piece.data(), std::streamsize(piece.size()));
    };
    writeSchedule(json, project, [&] {
        if (json.size() >= pieceBytes)
            json.handOver(write);
    });
    // Hands over what came after the last full piece, including the closing brackets; a small
    // project goes out here in one piece.
    json.handOver(write);
    return {};
}

} // namespace tarnel
