// Writes a project as the file's JSON text: keys in the file's order, tasks depth-first.
#include "document/file/StorageObject.h"

#include "document/file/JsonText.h"
#include "document/file/LinkAndProgressKeys.h"
#include "document/text/MessageText.h"

#include <cassert>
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

// The keys that come before the children, and the opening of the children's array. `uuid`, when
// given, is written in place of the task's own.
void writeTaskHead(JsonText& json, const Row& row, const std::string* uuid)
{
    json.startObject();
    if (uuid)
        json.text("uuid", *uuid);
    else
        json.optionalText("uuid", row.uuid);
    json.integer("no", row.no);
    json.text("task", row.task);
    json.number("days", row.days, &row);
    json.optionalNumber("startDate", row.startDate, &row);
    json.optionalText("planningStartDate", row.planningStartDate);
    json.optionalNumber("planningStartTime", row.planningStartTime, &row);
    json.text("resource", row.resource);
    json.text("prevTasks", row.prevTasks);
    writeLinksAndProgress(json, row);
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

} // namespace

// Each task is complete, children included, before its next sibling begins. An explicit stack,
// so that a deep tree cannot exhaust the call stack. A tree nested deeper than the reader reads is
// refused, counted as the reader counts it: a file that could not be opened again would lose it.
struct StorageObjectWriter::State {
    struct Frame {
        const Row* owner;   // none for the top level
        const RowList* list;
        std::size_t next;
    };
    State(const Project& written, std::span<const std::string> uuids)
        : project(written), taskUuids(uuids), stack{{nullptr, &written.rows, 0}}
    {
    }

    const Project& project;
    std::span<const std::string> taskUuids;
    std::size_t tasksWritten = 0;
    JsonText json;
    std::vector<Frame> stack;
    std::optional<Error> error;
};

StorageObjectWriter::StorageObjectWriter(const Project& project, std::string_view fileUuid,
                                         std::span<const std::string> taskUuids)
    : m_state(std::make_unique<State>(project, taskUuids))
{
    JsonText& json = m_state->json;
    // A task takes about 220 bytes; room only reserved is never touched.
    json.reserve(project.noToRowMap.size() * 320);
    json.startObject();
    json.text("fileUuid", fileUuid);
    json.text("fileTypeVersion", currentFileTypeVersion);
    json.key("rows");
    json.startArray();
}

StorageObjectWriter::~StorageObjectWriter() = default;

bool StorageObjectWriter::writeTasks(std::size_t count)
{
    State& state = *m_state;
    auto& stack = state.stack;
    JsonText& json = state.json;
    while (!stack.empty() && !state.error) {
        State::Frame& frame = stack.back();
        if (frame.next == frame.list->size()) {
            json.endArray();
            if (frame.owner)
                writeTaskTail(json, *frame.owner);
            stack.pop_back();
            continue;
        }
        if (count == 0)
            return false;
        const Row& row = *(*frame.list)[frame.next++];
        if (!row.children.empty() && stack.size() == maxTaskLevels) {
            state.error = Error{
                Error::Code::TooDeep,
                translated("任务的嵌套超过 {0} 层（在 rows[{1}] 之下），无法保存",
                           {std::to_string(maxTaskLevels), std::to_string(stack.front().next - 1)})};
            break;
        }
        const std::size_t index = state.tasksWritten++;
        assert(state.taskUuids.empty() || index < state.taskUuids.size());
        writeTaskHead(json, row, state.taskUuids.empty() ? nullptr : &state.taskUuids[index]);
        stack.push_back({&row, &row.children, 0});
        --count;
    }
    return true;
}

void StorageObjectWriter::handOver(const std::function<void(std::string_view)>& write)
{
    m_state->json.handOver(write);
}

std::expected<std::string, Error> StorageObjectWriter::finish()
{
    State& state = *m_state;
    if (state.error)
        return std::unexpected(*state.error);
    const Project& project = state.project;
    JsonText& json = state.json;
    json.text("projStartDate", dayText(project.projStartDate));
    json.text("myStartDate", dayText(project.myStartDate));
    json.text("projPlanningEndDate", dayText(project.projPlanningEndDate));
    writeDayMap(json, "holidayMap", project.holidayMap);
    writeDayMap(json, "dayOnMap", project.dayOnMap);
    json.endObject();
    return json.result();
}

std::expected<std::string, Error> writeStorageObject(const Project& project,
                                                     std::string_view fileUuid)
{
    StorageObjectWriter writer(project, fileUuid);
    writer.writeTasks(std::size_t(-1));
    return writer.finish();
}

} // namespace tarnel
