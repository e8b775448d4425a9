// Reads the project file's JSON text into its root record, checking every key a file must have.
#include "document/StorageObject.h"

#include "document/FileIo.h"
#include "document/JsonParse.h"
#include "document/MessageText.h"
#include "document/Utf8.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

namespace tarnel {

namespace {

using rapidjson::Value;

std::string typeName(const Value& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType:
        return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        return translated("布尔值");
    case rapidjson::kObjectType:
        return translated("对象");
    case rapidjson::kArrayType:
        return translated("数组");
    case rapidjson::kStringType:
        return translated("文本");
    case rapidjson::kNumberType:
        return translated("数字");
    }
    return translated("未知的值");
}

std::string numberText(double value)
{
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

std::string textOf(const Value& value) { return {value.GetString(), value.GetStringLength()}; }

// Reads the keys of one JSON object with their presence and type rules. The first problem is
// kept in `error` and the values read after it are defaults; the caller checks `error` once.
class FieldReader {
public:
    // owner names the object in messages: "项目文件", "任务 3（rows[0].children[1]）"; every
    // message template takes it as {0}.
    FieldReader(const Value& object, std::function<std::string()> owner)
        : m_object(object), m_owner(std::move(owner))
    {
    }

    std::optional<Error> error;

    std::string text(std::string_view key) { return optionalText(key, true).value_or(""); }
    std::optional<std::string> optionalText(std::string_view key, bool required = false)
    {
        const Value* value = typed(key, required, &Value::IsString, "文本");
        if (!value)
            return std::nullopt;
        std::string text = textOf(*value);
        // A lone \uDC00-style escape passes the JSON parser but is no character.
        if (!isValidUtf8(text)) {
            fail(Error::Code::BadValue,
                 translated("{0}的键“{1}”中有无效的 Unicode 字符", {m_owner(), key}));
            return std::nullopt;
        }
        return text;
    }

    double number(std::string_view key) { return optionalNumber(key, true).value_or(0); }
    std::optional<double> optionalNumber(std::string_view key, bool required = false)
    {
        const Value* value = typed(key, required, &Value::IsNumber, "数字");
        if (!value)
            return std::nullopt;
        return value->GetDouble();
    }

    std::int64_t integer(std::string_view key)
    {
        const Value* value = typed(key, true, &Value::IsNumber, "整数");
        if (!value)
            return 0;
        if (value->IsInt64())
            return value->GetInt64();
        // 3.0 is the same number as 3; 2^63 and beyond do not fit.
        const double number = value->GetDouble();
        if (number == std::trunc(number) && number >= -0x1p63 && number < 0x1p63)
            return std::int64_t(number);
        fail(Error::Code::BadValue,
             translated("{0}的键“{1}”应为整数，实为 {2}", {m_owner(), key, numberText(number)}));
        return 0;
    }

    const Value* array(std::string_view key) { return typed(key, true, &Value::IsArray, "数组"); }
    const Value* object(std::string_view key) { return typed(key, true, &Value::IsObject, "对象"); }

private:
    const Value& m_object;
    std::function<std::string()> m_owner;

    // Keeps the first problem. Nothing is read after it (typed() stops), so a caller builds its
    // message, owner included, only for the first.
    void fail(Error::Code code, std::string message)
    {
        if (!error)
            error = Error{code, std::move(message)};
    }

    // The member when it has the wanted type. None when it is absent or null and optional, when
    // it is missing or null and required (an error), or when it has another type (an error).
    const Value* typed(std::string_view key, bool required, bool (Value::*hasType)() const,
                       const char* typeWanted)
    {
        if (error)
            return nullptr;
        const Value* found = nullptr;
        for (const auto& member : m_object.GetObject()) {
            // A later duplicate key wins.
            if (std::string_view(member.name.GetString(), member.name.GetStringLength()) == key)
                found = &member.value;
        }
        if (!found) {
            if (required)
                fail(Error::Code::MissingKey, translated("{0}缺少键“{1}”", {m_owner(), key}));
            return nullptr;
        }
        if (found->IsNull() && !required)
            return nullptr;
        if (!(found->*hasType)()) {
            fail(Error::Code::WrongType,
                 translated("{0}的键“{1}”应为{2}，实为{3}",
                            {m_owner(), key, translated(typeWanted), typeName(*found)}));
            return nullptr;
        }
        return found;
    }
};

std::optional<std::string> identity(std::optional<std::string> text)
{
    if (text && text->empty())
        return std::nullopt;
    return text;
}

struct TaskRead {
    std::unique_ptr<Row> row;
    const Value* children;
};

// One task without its children; path names where it stands in the file ("rows[0].children[1]").
std::expected<TaskRead, Error> readTask(const Value& value,
                                        const std::function<std::string()>& path)
{
    if (!value.IsObject())
        return std::unexpected(Error{Error::Code::WrongType,
                                     translated("{0} 应为任务对象，实为{1}", {path(), typeName(value)})});
    auto row = std::make_unique<Row>();
    std::optional<std::int64_t> number;
    FieldReader fields{value, [&] {
                           return number ? translated("任务 {0}（{1}）", {std::to_string(*number), path()})
                                         : translated("任务（{0}）", {path()});
                       }};
    row->no = fields.integer("no");
    if (!fields.error)
        number = row->no;
    row->uuid = identity(fields.optionalText("uuid"));
    row->task = fields.text("task");
    row->days = fields.number("days");
    row->startDate = fields.optionalNumber("startDate");
    row->planningStartDate = fields.optionalText("planningStartDate");
    row->planningStartTime = fields.optionalNumber("planningStartTime");
    row->resource = fields.text("resource");
    row->prevTasks = fields.text("prevTasks");
    const Value* children = fields.array("children");
    row->actualStartDate = fields.optionalText("actualStartDate");
    row->actualEndDate = fields.optionalText("actualEndDate");
    row->actualStartTime = fields.optionalNumber("actualStartTime");
    row->actualEndTime = fields.optionalNumber("actualEndTime");
    if (fields.error)
        return std::unexpected(*fields.error);
    return TaskRead{std::move(row), children};
}

// The task tree, depth-first with an explicit stack: a file can nest far deeper than the call
// stack allows.
std::expected<void, Error> readTasks(const Value& rows, RowList& target)
{
    struct Frame {
        const Value* array;
        rapidjson::SizeType next;
        RowList* target;
    };
    std::vector<Frame> stack{{&rows, 0, &target}};
    const std::function<std::string()> path = [&stack] {
        std::string text = "rows";
        for (std::size_t i = 0; i < stack.size(); ++i)
            text += (i > 0 ? ".children[" : "[") + std::to_string(stack[i].next - 1) + "]";
        return text;
    };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.array->Size()) {
            stack.pop_back();
            continue;
        }
        auto task = readTask((*frame.array)[frame.next++], path);
        if (!task)
            return std::unexpected(task.error());
        RowList& children = task->row->children;
        frame.target->push_back(std::move(task->row));
        if (task->children->Empty())
            continue;
        if (stack.size() == maxTaskLevels)
            return std::unexpected(
                Error{Error::Code::TooDeep,
                      translated("任务的嵌套超过 {0} 层（在 rows[{1}] 之下），无法读取",
                                 {std::to_string(maxTaskLevels),
                                  std::to_string(stack.front().next - 1)})});
        stack.push_back({task->children, 0, &children});
    }
    return {};
}

std::expected<DayMap, Error> readDayMap(const Value& object, std::string_view key)
{
    DayMap map;
    for (const auto& member : object.GetObject()) {
        std::string day = textOf(member.name);
        if (!member.value.IsString())
            return std::unexpected(
                Error{Error::Code::WrongType,
                      translated("项目文件的键“{0}”中“{1}”的值应为文本，实为{2}",
                                 {key, day, typeName(member.value)})});
        std::string memo = textOf(member.value);
        if (!isValidUtf8(day) || !isValidUtf8(memo))
            return std::unexpected(
                Error{Error::Code::BadValue,
                      translated("项目文件的键“{0}”中有无效的 Unicode 字符", {key})});
        // A later duplicate day wins, as for every key.
        map[std::move(day)] = std::move(memo);
    }
    return map;
}

} // namespace

std::expected<StorageObject, Error> readStorageObject(std::string_view bytes)
{
    const auto document = parseJson(bytes);
    if (!document)
        return std::unexpected(document.error());
    if (!document->IsObject())
        return std::unexpected(Error{Error::Code::WrongType,
                                     translated("项目文件应为 JSON 对象，实为{0}", {typeName(*document)})});

    StorageObject storage;
    FieldReader fields{*document, [] { return translated("项目文件"); }};
    storage.fileUuid = identity(fields.optionalText("fileUuid"));
    storage.fileTypeVersion = fields.text("fileTypeVersion");
    const Value* rows = fields.array("rows");
    storage.projStartDate = fields.text("projStartDate");
    storage.myStartDate = fields.text("myStartDate");
    storage.projPlanningEndDate = fields.optionalText("projPlanningEndDate");
    const Value* holidayMap = fields.object("holidayMap");
    const Value* dayOnMap = fields.object("dayOnMap");
    if (fields.error)
        return std::unexpected(*fields.error);

    if (auto read = readTasks(*rows, storage.rows); !read)
        return std::unexpected(read.error());
    auto holidays = readDayMap(*holidayMap, "holidayMap");
    if (!holidays)
        return std::unexpected(holidays.error());
    auto dayOns = readDayMap(*dayOnMap, "dayOnMap");
    if (!dayOns)
        return std::unexpected(dayOns.error());
    storage.holidayMap = std::move(*holidays);
    storage.dayOnMap = std::move(*dayOns);
    return storage;
}

std::expected<StorageObject, Error> readProjectFile(const std::filesystem::path& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    return readStorageObject(*bytes);
}

} // namespace tarnel
