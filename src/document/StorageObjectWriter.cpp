// Writes a project as the file's JSON text: keys in the file's order, tasks depth-first.
#include "document/StorageObject.h"

#include "document/JsonText.h"
#include "document/MessageText.h"

#include <vector>

namespace tarnel {

namespace {

std::string dayText(const std::optional<Day>& day) { return day ? dayString(*day) : std::string(); }

void writeDayMap(JsonText& json, std::string_view name, const DayMap& map)
{
    json.key(name);
    json.startObject();
    for (const auto& [day, memo] : map)
        json.text(day, memo);
    json.endObject();
}

// The keys that come before the children, and the opening of the children's array.
void writeTaskHead(JsonText& json, const Row& row)
{
    json.startObject();
    json.optionalText("uuid", row.uuid);
    json.integer("no", row.no);
    json.text("task", row.task);
    json.number("days", row.days, &row);
    json.optionalNumber("startDate", row.startDate, &row);
    json.optionalText("planningStartDate", row.planningStartDate);
    json.optionalNumber("planningStartTime", row.planningStartTime, &row);
    json.text("resource", row.resource);
    json.text("prevTasks", row.prevTasks);
    json.key("children");
    json.startArray();
}

// The keys that come after the children.
void writeTaskTail(JsonText& json, const Row& row)
{
    json.optionalText("actualStartDate", row.actualStartDate);
    json.optionalText("actualEndDate", row.actualEndDate);
    json.optionalNumber("actualStartTime", row.actualStartTime, &row);
    json.optionalNumber("actualEndTime", row.actualEndTime, &row);
    json.endObject();
}

// Each task is complete, children included, before its next sibling begins. An explicit stack,
// so that a deep tree cannot exhaust the call stack. A tree nested deeper than the reader reads is
// refused, counted as the reader counts it: a file that could not be opened again would lose it.
std::expected<void, Error> writeTasks(JsonText& json, const RowList& rows)
{
    struct Frame {
        const Row* owner;   // none for the top level
        const RowList* list;
        std::size_t next;
    };
    std::vector<Frame> stack{{nullptr, &rows, 0}};
    json.startArray();
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.list->size()) {
            json.endArray();
            if (frame.owner)
                writeTaskTail(json, *frame.owner);
            stack.pop_back();
            continue;
        }
        const Row& row = *(*frame.list)[frame.next++];
        if (!row.children.empty() && stack.size() == maxTaskLevels)
            return std::unexpected(Error{
                Error::Code::TooDeep,
                translated("任务的嵌套超过 {0} 层（在 rows[{1}] 之下），无法保存",
                           {std::to_string(maxTaskLevels), std::to_string(stack.front().next - 1)})});
        writeTaskHead(json, row);
        stack.push_back({&row, &row.children, 0});
    }
    return {};
}

} // namespace

std::expected<std::string, Error> writeStorageObject(const Project& project,
                                                     std::string_view fileUuid)
{
    JsonText json;
    json.startObject();
    json.text("fileUuid", fileUuid);
    json.text("fileTypeVersion", currentFileTypeVersion);
    json.key("rows");
    if (auto written = writeTasks(json, project.rows); !written)
        return std::unexpected(written.error());
    json.text("projStartDate", dayText(project.projStartDate));
    json.text("myStartDate", dayText(project.myStartDate));
    json.text("projPlanningEndDate", dayText(project.projPlanningEndDate));
    writeDayMap(json, "holidayMap", project.holidayMap);
    writeDayMap(json, "dayOnMap", project.dayOnMap);
    json.endObject();
    return json.result();
}

} // namespace tarnel
