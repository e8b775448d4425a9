// Reads the project file's JSON text into its root record as the parser goes, checking every key a
// file must have: a large file is never held as a tree of JSON values beside its tasks.
#include "document/StorageObject.h"

#include "document/FieldReader.h"
#include "document/FileIo.h"
#include "document/JsonParse.h"
#include "document/MessageText.h"
#include "document/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tarnel {

namespace {

using Type = FieldValue::Type;

enum RootKey : std::size_t { FileUuid, FileTypeVersion, Rows, ProjStartDate, MyStartDate,
                             ProjPlanningEndDate, HolidayMap, DayOnMap, RootKeyCount };
constexpr std::array<std::string_view, RootKeyCount> rootKeys = {
    "fileUuid", "fileTypeVersion", "rows", "projStartDate", "myStartDate", "projPlanningEndDate",
    "holidayMap", "dayOnMap"};

enum TaskKey : std::size_t { No, Uuid, Task, Days, StartDate, PlanningStartDate,
                             PlanningStartTime, Resource, PrevTasks, Children, ActualStartDate,
                             ActualEndDate, ActualStartTime, ActualEndTime, TaskKeyCount };
constexpr std::array<std::string_view, TaskKeyCount> taskKeys = {
    "no", "uuid", "task", "days", "startDate", "planningStartDate", "planningStartTime",
    "resource", "prevTasks", "children", "actualStartDate", "actualEndDate", "actualStartTime",
    "actualEndTime"};

constexpr std::size_t unknownKey = std::size_t(-1);

template <std::size_t count>
std::size_t keyIndex(const std::array<std::string_view, count>& keys, std::string_view name)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i] == name)
            return i;
    }
    return unknownKey;
}

std::optional<std::string> identity(std::optional<std::string> text)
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

// A task whose object is being read: its keys as they came, and the tasks of its "children".
struct TaskFrame {
    std::array<FieldValue, TaskKeyCount> fields;
    TaskList children;

    void clear()
    {
        for (FieldValue& field : fields)
            field.clear();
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
    std::optional<Error> rootTypeError;
    std::array<FieldValue, RootKeyCount> rootFields;
    TaskList rows;
    std::array<DayMapEntries, 2> dayMaps;   // holidayMap, dayOnMap

    void null() override { scalar(Type::Null); }
    void boolean(bool) override { scalar(Type::Boolean); }
    void number(const JsonNumber& value) override
    {
        if (FieldValue* field = scalar(Type::Number)) {
            field->number = value.value;
            field->integer = value.integer;
        }
    }
    void text(std::string_view value) override
    {
        if (FieldValue* field = scalar(Type::Text))
            field->text.assign(value);
    }
    void key(std::string_view name) override
    {
        switch (m_stack.back().kind) {
        case Kind::Root:
            m_key = keyIndex(rootKeys, name);
            break;
        case Kind::Task:
            m_key = keyIndex(taskKeys, name);
            break;
        case Kind::DayMap:
            m_day.assign(name);
            break;
        case Kind::List:
        case Kind::Skip:
            break;
        }
    }
    void startObject() override { begin(Type::Object); }
    void startArray() override { begin(Type::Array); }
    void endObject() override { end(); }
    void endArray() override { end(); }

private:
    enum class Kind { Root, List, Task, DayMap, Skip };
    struct Frame {
        Kind kind;
        std::size_t open = 1;   // Skip: its containers still open
    };
    std::vector<Frame> m_stack;
    std::vector<TaskFrame> m_tasks;    // by depth, reused by the next task at that depth
    std::size_t m_depth = 0;           // tasks open
    std::size_t m_key = unknownKey;    // the key of the value that comes next
    std::string m_day;                 // the day of a day map's next value
    std::size_t m_dayMap = 0;          // the day map being read

    // The array of tasks at `depth`: the top level, or a task's children.
    TaskList& list(std::size_t depth) { return depth == 0 ? rows : m_tasks[depth - 1].children; }

    void rootIsNot(Type type)
    {
        rootTypeError = Error{Error::Code::WrongType,
                              translated("项目文件应为 JSON 对象，实为{0}", {typeName(type)})};
    }

    FieldValue* scalar(Type type)
    {
        if (m_stack.empty()) {
            rootIsNot(type);
            return nullptr;
        }
        switch (m_stack.back().kind) {
        case Kind::List:
            startsTask(type);
            return nullptr;
        case Kind::Skip:
            return nullptr;
        default:
            return field(type);
        }
    }

    void begin(Type type)
    {
        if (m_stack.empty()) {
            if (type != Type::Object)
                rootIsNot(type);
            m_stack.push_back({type == Type::Object ? Kind::Root : Kind::Skip});
            return;
        }
        Frame& top = m_stack.back();
        const Kind owner = top.kind;
        const std::size_t key = m_key;
        if (owner == Kind::Skip) {
            ++top.open;
            return;
        }
        if (owner == Kind::List) {
            m_stack.push_back({startsTask(type) ? Kind::Task : Kind::Skip});
            return;
        }
        field(type);
        if (type == Type::Array
            && ((owner == Kind::Root && key == Rows) || (owner == Kind::Task && key == Children))) {
            m_stack.push_back({Kind::List});
        } else if (type == Type::Object && owner == Kind::Root
                   && (key == HolidayMap || key == DayOnMap)) {
            m_dayMap = key - HolidayMap;
            m_stack.push_back({Kind::DayMap});
        } else {
            m_stack.push_back({Kind::Skip});
        }
    }

    void end()
    {
        Frame& top = m_stack.back();
        if (top.kind == Kind::Skip && --top.open > 0)
            return;
        if (top.kind == Kind::Task)
            endTask();
        m_stack.pop_back();
    }

    // The field of the root, a task or a day map that this value fills, cleared and typed; none
    // for an unknown key.
    FieldValue* field(Type type)
    {
        const std::size_t key = std::exchange(m_key, unknownKey);
        FieldValue* found = nullptr;
        if (m_stack.back().kind == Kind::DayMap) {
            found = &dayMaps[m_dayMap].emplace_back(std::move(m_day), FieldValue{}).second;
        } else if (key == unknownKey) {
            return nullptr;
        } else if (m_stack.back().kind == Kind::Root) {
            if (key == Rows)
                rows.clear();
            if (key == HolidayMap || key == DayOnMap)
                dayMaps[key - HolidayMap].clear();
            found = &rootFields[key];
        } else {
            TaskFrame& task = m_tasks[m_depth - 1];
            if (key == Children)
                task.children.clear();
            found = &task.fields[key];
        }
        found->clear();
        found->type = type;
        return found;
    }

    // A value in an array of tasks: true when it is a task, which then opens. Anything else is an
    // error of the array.
    bool startsTask(Type type)
    {
        TaskList& tasks = list(m_depth);
        ++tasks.elements;
        // Below the deepest level read only whether there are tasks counts.
        if (m_depth == maxTaskLevels)
            return false;
        if (type != Type::Object) {
            if (!tasks.error)
                tasks.error = Error{Error::Code::WrongType, translated("{0} 应为任务对象，实为{1}",
                                                                       {path(m_depth + 1), typeName(type)})};
            return false;
        }
        if (m_tasks.size() == m_depth)
            m_tasks.emplace_back();
        m_tasks[m_depth++].clear();
        return true;
    }

    // Where the last value begun in the arrays of the first `levels` depths stands:
    // "rows[0].children[1]".
    std::string path(std::size_t levels)
    {
        std::string text = "rows";
        for (std::size_t depth = 0; depth < levels; ++depth)
            text += (depth > 0 ? ".children[" : "[") + std::to_string(list(depth).elements - 1) + "]";
        return text;
    }

    // The task of the innermost open object, complete with its children, or its first error,
    // handed to the array that holds it.
    void endTask()
    {
        TaskFrame& frame = m_tasks[m_depth - 1];
        auto row = std::make_unique<Row>();
        std::optional<std::int64_t> number;
        FieldReader fields{frame.fields, taskKeys, [&] {
                               const std::string where = path(m_depth);
                               return number ? translated("任务 {0}（{1}）", {std::to_string(*number), where})
                                             : translated("任务（{0}）", {where});
                           }};
        row->no = fields.integer(No);
        if (!fields.error)
            number = row->no;
        row->uuid = identity(fields.optionalText(Uuid));
        row->task = fields.text(Task);
        row->days = fields.number(Days);
        row->startDate = fields.optionalNumber(StartDate);
        row->planningStartDate = fields.optionalText(PlanningStartDate);
        row->planningStartTime = fields.optionalNumber(PlanningStartTime);
        row->resource = fields.text(Resource);
        row->prevTasks = fields.text(PrevTasks);
        fields.array(Children);
        row->actualStartDate = fields.optionalText(ActualStartDate);
        row->actualEndDate = fields.optionalText(ActualEndDate);
        row->actualStartTime = fields.optionalNumber(ActualStartTime);
        row->actualEndTime = fields.optionalNumber(ActualEndTime);

        std::optional<Error> error = std::move(fields.error);
        if (!error && frame.children.elements > 0 && m_depth == maxTaskLevels)
            error = Error{Error::Code::TooDeep,
                          translated("任务的嵌套超过 {0} 层（在 rows[{1}] 之下），无法读取",
                                     {std::to_string(maxTaskLevels), std::to_string(rows.elements - 1)})};
        if (!error)
            error = std::move(frame.children.error);
        row->children = std::move(frame.children.rows);
        --m_depth;
        TaskList& holder = list(m_depth);
        if (holder.error)
            return;
        if (error)
            holder.error = std::move(error);
        else
            holder.rows.push_back(std::move(row));
    }
};

std::expected<DayMap, Error> readDayMap(DayMapEntries& entries, std::string_view key)
{
    DayMap map;
    for (auto& [day, value] : entries) {
        if (value.type != Type::Text)
            return std::unexpected(
                Error{Error::Code::WrongType,
                      translated("项目文件的键“{0}”中“{1}”的值应为文本，实为{2}",
                                 {key, day, typeName(value.type)})});
        if (!isValidUtf8(day) || !isValidUtf8(value.text))
            return std::unexpected(
                Error{Error::Code::BadValue,
                      translated("项目文件的键“{0}”中有无效的 Unicode 字符", {key})});
        // A later duplicate day wins, as for every key.
        map[std::move(day)] = std::move(value.text);
    }
    return map;
}

// The root record from what a whole text handed over.
std::expected<StorageObject, Error> storageObjectOf(ProjectFileEvents& events)
{
    if (events.rootTypeError)
        return std::unexpected(*events.rootTypeError);

    StorageObject storage;
    FieldReader fields{events.rootFields, rootKeys, [] { return translated("项目文件"); }};
    storage.fileUuid = identity(fields.optionalText(FileUuid));
    storage.fileTypeVersion = fields.text(FileTypeVersion);
    fields.array(Rows);
    storage.projStartDate = fields.text(ProjStartDate);
    storage.myStartDate = fields.text(MyStartDate);
    storage.projPlanningEndDate = fields.optionalText(ProjPlanningEndDate);
    fields.object(HolidayMap);
    fields.object(DayOnMap);
    if (fields.error)
        return std::unexpected(*fields.error);

    if (events.rows.error)
        return std::unexpected(*events.rows.error);
    storage.rows = std::move(events.rows.rows);
    auto holidays = readDayMap(events.dayMaps[0], "holidayMap");
    if (!holidays)
        return std::unexpected(holidays.error());
    auto dayOns = readDayMap(events.dayMaps[1], "dayOnMap");
    if (!dayOns)
        return std::unexpected(dayOns.error());
    storage.holidayMap = std::move(*holidays);
    storage.dayOnMap = std::move(*dayOns);
    return storage;
}

} // namespace

std::expected<StorageObject, Error> readStorageObject(std::string_view bytes)
{
    ProjectFileEvents events;
    if (auto parsed = parseJson(bytes, events); !parsed)
        return std::unexpected(parsed.error());
    return storageObjectOf(events);
}

std::expected<StorageObject, Error> readProjectFile(const std::filesystem::path& path,
                                                   const std::function<bool(double done)>& progress)
{
    auto file = FileReader::open(path);
    if (!file)
        return std::unexpected(file.error());
    ProjectFileEvents events;
    bool readFailed = false;
    bool cancelled = false;
    std::size_t bytesRead = 0;
    std::size_t bytesTold = 0;
    const double size = double(std::max<std::size_t>(file->sizeWhenOpened(), 1));
    const bool isJson = parseJsonPieces(
        [&](std::span<char> buffer) -> std::size_t {
            if (progress && bytesRead - bytesTold >= (1u << 20)) {
                bytesTold = bytesRead;
                cancelled = !progress(std::min(double(bytesRead) / size, 1.0));
                if (cancelled)
                    return 0;
            }
            const auto count = file->read(buffer);
            readFailed = readFailed || !count;
            bytesRead += count.value_or(0);
            return count.value_or(0);
        },
        events);
    if (cancelled)
        return std::unexpected(Error{Error::Code::Cancelled, {}});
    if (isJson && !readFailed)
        return storageObjectOf(events);
    // Read again whole: that says what is wrong and where, in the words of every other reading.
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    return readStorageObject(*bytes);
}

} // namespace tarnel
