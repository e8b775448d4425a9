// What a project file's parse events make as they come: its tasks and the root's keys as read,
// with their errors kept for the end.
#pragma once

#include "document/Error.h"
#include "document/file/FieldReader.h"
#include "document/file/JsonParse.h"
#include "engine/PredecessorLinks.h"
#include "engine/Row.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnel {

// The keys of the root and of a task, in the order their rules are checked.
namespace fileKeys {

enum RootKey : std::size_t { FileUuid, FileTypeVersion, Rows, ProjStartDate, MyStartDate,
                             ProjPlanningEndDate, HolidayMap, DayOnMap, RootKeyCount };
inline constexpr std::array<std::string_view, RootKeyCount> rootKeys = {
    "fileUuid", "fileTypeVersion", "rows", "projStartDate", "myStartDate", "projPlanningEndDate",
    "holidayMap", "dayOnMap"};

enum TaskKey : std::size_t { No, Uuid, Task, Days, StartDate, PlanningStartDate,
                             PlanningStartTime, Resource, PrevTasks, PrevLinks, Milestone,
                             PercentComplete, Children, ActualStartDate, ActualEndDate,
                             ActualStartTime, ActualEndTime, TaskKeyCount };
inline constexpr std::array<std::string_view, TaskKeyCount> taskKeys = {
    "no", "uuid", "task", "days", "startDate", "planningStartDate", "planningStartTime",
    "resource", "prevTasks", "prevLinks", "milestone", "percentComplete", "children",
    "actualStartDate", "actualEndDate", "actualStartTime", "actualEndTime"};

// The keys of one entry of a task's "prevLinks".
enum LinkKey : std::size_t { LinkNo, LinkType_, LinkLag, LinkKeyCount };
inline constexpr std::array<std::string_view, LinkKeyCount> linkKeys = {"no", "type", "lag"};

inline constexpr std::size_t unknownKey = std::size_t(-1);

} // namespace fileKeys

// An identity read as "" is none.
inline std::optional<std::string_view> identityOf(std::optional<std::string_view> text)
{
    if (text && text->empty())
        return std::nullopt;
    return text;
}

// The tasks of one array as far as it has been read, and its first error: a task's own problem
// comes before its children's. Once there is an error the tasks are no longer kept.
struct TaskList {
    RowList rows;
    std::optional<Error> error;
    std::size_t elements = 0;   // values begun, tasks or not

    void clear()
    {
        rows.clear();
        error.reset();
        elements = 0;
    }
};

// A task whose object is being read: its keys as they came, the entries of its "prevLinks" and
// the tasks of its "children".
struct TaskFrame {
    std::array<FieldValue, fileKeys::TaskKeyCount> fields;
    std::vector<PrevLink> links;
    std::optional<std::size_t> badLink;   // the first entry that is no link, counted from 1
    TaskList children;

    void clear()
    {
        for (FieldValue& field : fields)
            field.clear();
        links.clear();
        badLink.reset();
        children.clear();
    }
};

// The members of a day map in file order.
using DayMapEntries = std::vector<std::pair<std::string, FieldValue>>;

// Turns what the parser hands over into tasks and the root's keys. A later value of a key
// replaces all of an earlier one, tasks and errors included. Errors are only kept: the text is
// parsed to its end first, and one that is not JSON says so before anything else.
class ProjectFileEvents final : public JsonEvents {
public:
    using Type = FieldValue::Type;

    std::optional<Error> rootTypeError;
    std::array<FieldValue, fileKeys::RootKeyCount> rootFields;
    TaskList rows;
    std::array<DayMapEntries, 2> dayMaps;   // holidayMap, dayOnMap

    void null() override { scalar(Type::Null); }
    void boolean(bool value) override;
    void number(const JsonNumber& value) override;
    void text(std::string_view value) override;
    void key(std::string_view name) override;
    void startObject() override { begin(Type::Object); }
    void startArray() override { begin(Type::Array); }
    void endObject() override { end(); }
    void endArray() override { end(); }

private:
    enum class Kind { Root, List, Task, DayMap, Links, Link, Skip };
    struct Frame {
        Kind kind;
        std::size_t open = 1;   // Skip: its containers still open
    };
    std::vector<Frame> m_stack;
    std::vector<TaskFrame> m_tasks;              // by depth, reused by the next task there
    std::size_t m_depth = 0;                     // tasks open
    std::size_t m_key = fileKeys::unknownKey;    // the key of the value that comes next
    std::string m_day;                           // the day of a day map's next value
    std::size_t m_dayMap = 0;                    // the day map being read
    std::array<FieldValue, fileKeys::LinkKeyCount> m_link;   // the link entry being read
    std::size_t m_linkEntries = 0;               // entries of the "prevLinks" being read

    // An entry of "prevLinks" that is not an object of a link, or one complete.
    void badLink();
    void endLink();

    // The array of tasks at `depth`: the top level, or a task's children.
    TaskList& list(std::size_t depth) { return depth == 0 ? rows : m_tasks[depth - 1].children; }

    void rootIsNot(Type type);
    FieldValue* scalar(Type type);
    void begin(Type type);
    void end();

    // The field of the root, a task or a day map that this value fills, cleared and typed; none
    // for an unknown key.
    FieldValue* field(Type type);

    // A value in an array of tasks: true when it is a task, which then opens. Anything else is an
    // error of the array.
    bool startsTask(Type type);

    // Where the last value begun in the arrays of the first `levels` depths stands:
    // "rows[0].children[1]".
    std::string path(std::size_t levels);

    // The task of the innermost open object, complete with its children, or its first error,
    // handed to the array that holds it.
    void endTask();
};

} // namespace tarnel
