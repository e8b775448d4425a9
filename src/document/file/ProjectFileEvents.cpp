// Parse events turned into tasks and the root's keys: a stack of what is open (the root, arrays of
// tasks, tasks, day maps and values nobody reads), and one frame of keys per depth of tasks.
#include "document/file/ProjectFileEvents.h"

#include "document/file/StorageObject.h"
#include "document/text/MessageText.h"
#include "engine/PredecessorLists.h"

#include <algorithm>
#include <cmath>

namespace tarnel {

using namespace fileKeys;

namespace {

// The position returned doubles as the enum value, because each key array lists its names in the
// order of its enum; a name that is in none of its places gives unknownKey.
template <std::size_t count>
std::size_t keyIndex(const std::array<std::string_view, count>& keys, std::string_view name)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i] == name)
            return i;
    }
    return unknownKey;
}

} // namespace

void ProjectFileEvents::number(const JsonNumber& value)
{
    // A null field means the value is dropped: it stands under an unknown key, in skipped content,
    // or where no scalar belongs, in which case scalar() has already noted the problem.
    if (FieldValue* field = scalar(Type::Number)) {
        field->number = value.value;
        field->integer = value.integer;
    }
}

void ProjectFileEvents::boolean(bool value)
{
    if (FieldValue* field = scalar(Type::Boolean))
        field->boolean = value;
}

void ProjectFileEvents::text(std::string_view value)
{
    if (FieldValue* field = scalar(Type::Text))
        field->text.assign(value);
}

void ProjectFileEvents::key(std::string_view name)
{
    // What is open decides which key table applies. A day map has no fixed keys, so its name is
    // kept as the day itself, copied because the view ends with the call.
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
    case Kind::Link:
        m_key = keyIndex(linkKeys, name);
        break;
    case Kind::Links:
    case Kind::List:
    case Kind::Skip:
        break;
    }
}

void ProjectFileEvents::rootIsNot(Type type)
{
    rootTypeError = Error{Error::Code::WrongType,
                          translated("项目文件应为 JSON 对象，实为{0}", {typeName(type)})};
}

FieldValue* ProjectFileEvents::scalar(Type type)
{
    // With nothing open, the scalar is the whole document, so only the root's type error is left
    // to record.
    if (m_stack.empty()) {
        rootIsNot(type);
        return nullptr;
    }
    switch (m_stack.back().kind) {
    case Kind::List:
        startsTask(type);
        return nullptr;
    case Kind::Links:
        // Counted before badLink(), which records the current count as the entry's number from 1.
        ++m_linkEntries;
        badLink();
        return nullptr;
    case Kind::Skip:
        return nullptr;
    default:
        return field(type);
    }
}

void ProjectFileEvents::begin(Type type)
{
    if (m_stack.empty()) {
        if (type != Type::Object)
            rootIsNot(type);
        // A root array still gets a frame, so that its contents are passed over and its end event
        // finds something to pop.
        m_stack.push_back({type == Type::Object ? Kind::Root : Kind::Skip});
        return;
    }
    Frame& top = m_stack.back();
    // Copied first, since pushing a frame may move the stack and leave `top` dangling, and field()
    // resets m_key.
    const Kind owner = top.kind;
    const std::size_t key = m_key;
    if (owner == Kind::Skip) {
        // Skipped containers share one frame and a counter: for an unread [[1],{}] `open` goes 1,
        // 2, 1, 2, 1, 0, and the frame is popped at 0.
        ++top.open;
        return;
    }
    if (owner == Kind::List) {
        m_stack.push_back({startsTask(type) ? Kind::Task : Kind::Skip});
        return;
    }
    if (owner == Kind::Links) {
        ++m_linkEntries;
        // Emptied for each entry, or one without "lag" would take over the lag of the entry before
        // it.
        for (FieldValue& field : m_link)
            field.clear();
        if (type != Type::Object)
            badLink();
        m_stack.push_back({type == Type::Object ? Kind::Link : Kind::Skip});
        return;
    }
    if (owner == Kind::Link) {
        if (field(type))
            badLink();   // no key of a link holds an object or an array
        m_stack.push_back({Kind::Skip});
        return;
    }
    // Records the container's type and empties what an earlier value of the same key left, before
    // the frame for its contents is opened.
    field(type);
    if (type == Type::Array
        && ((owner == Kind::Root && key == Rows) || (owner == Kind::Task && key == Children))) {
        m_stack.push_back({Kind::List});
    } else if (type == Type::Array && owner == Kind::Task && key == PrevLinks) {
        m_linkEntries = 0;
        m_tasks[m_depth - 1].links.clear();
        m_tasks[m_depth - 1].badLink.reset();
        m_stack.push_back({Kind::Links});
    } else if (type == Type::Object && owner == Kind::Root
               && (key == HolidayMap || key == DayOnMap)) {
        // The two day map keys are neighbours in RootKey, so this gives 0 for holidayMap and 1 for
        // dayOnMap, the indexes of dayMaps.
        m_dayMap = key - HolidayMap;
        m_stack.push_back({Kind::DayMap});
    } else {
        m_stack.push_back({Kind::Skip});
    }
}

void ProjectFileEvents::end()
{
    Frame& top = m_stack.back();
    if (top.kind == Kind::Skip && --top.open > 0)
        return;
    // Both run while their frame is still open; endTask() also closes its level by lowering
    // m_depth.
    if (top.kind == Kind::Task)
        endTask();
    if (top.kind == Kind::Link)
        endLink();
    m_stack.pop_back();
}

FieldValue* ProjectFileEvents::field(Type type)
{
    // The key is used up by its value. In a day map m_key plays no part, as the day comes from
    // m_day.
    const std::size_t key = std::exchange(m_key, unknownKey);
    FieldValue* found = nullptr;
    if (m_stack.back().kind == Kind::DayMap) {
        // The pointer lasts only until the next entry is added, so callers fill the field at once.
        // Repeated days are each appended.
        found = &dayMaps[m_dayMap].emplace_back(std::move(m_day), FieldValue{}).second;
    } else if (key == unknownKey) {
        return nullptr;
    } else if (m_stack.back().kind == Kind::Link) {
        found = &m_link[key];
    } else if (m_stack.back().kind == Kind::Root) {
        // Cleared for a value of any type, so a second "rows" that is null also discards the tasks
        // and errors of the first.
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

void ProjectFileEvents::badLink()
{
    auto& first = m_tasks[m_depth - 1].badLink;
    if (!first)
        first = m_linkEntries;
}

void ProjectFileEvents::endLink()
{
    const FieldValue& no = m_link[LinkNo];
    const FieldValue& type = m_link[LinkType_];
    const FieldValue& lag = m_link[LinkLag];
    // The type as the file writes it, upper case: "SS".
    const auto linkType = type.type == Type::Text ? linkTypeOf(type.text) : std::nullopt;
    // The text must equal the code exactly, whatever other spellings linkTypeOf() may take. The
    // fallback type is never stored for a bad entry, as typeRead is then false.
    const bool typeRead = linkType && type.text == linkTypeCode(linkType.value_or(LinkType::FinishToStart));
    const bool lagRead = lag.type == Type::Absent || (lag.type == Type::Number && std::abs(lag.number) <= maxLagDays);
    // "no" needs its integer form, so 3 passes and 3.0 does not. A missing lag counts as 0, but a
    // null one makes the entry bad.
    if (no.type != Type::Number || !no.integer || !typeRead || !lagRead) {
        badLink();
        return;
    }
    m_tasks[m_depth - 1].links.push_back({no.integer.value_or(0), linkType.value_or(LinkType::FinishToStart),
                                          lag.type == Type::Number ? lag.number : 0.0});
}

bool ProjectFileEvents::startsTask(Type type)
{
    TaskList& tasks = list(m_depth);
    // Values that are no tasks count too, so that the indexes path() gives match the file.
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
    // Growing m_tasks may move the frames, and below the top level `tasks` lies inside one, so it
    // must not be used after this.
    if (m_tasks.size() == m_depth)
        m_tasks.emplace_back();
    m_tasks[m_depth++].clear();
    return true;
}

std::string ProjectFileEvents::path(std::size_t levels)
{
    // The last value begun at each depth has index elements - 1, so each level asked for must have
    // begun one. With 1 element in rows and 2 in its task's children, two levels give
    // "rows[0].children[1]".
    std::string text = "rows";
    for (std::size_t depth = 0; depth < levels; ++depth)
        text += (depth > 0 ? ".children[" : "[") + std::to_string(list(depth).elements - 1) + "]";
    return text;
}

void ProjectFileEvents::endTask()
{
    TaskFrame& frame = m_tasks[m_depth - 1];
    auto row = std::make_unique<Row>();
    std::optional<std::int64_t> number;
    // Stays empty until "no" has been read without error; until then messages name the task by its
    // path alone.
    FieldReader fields{frame.fields, taskKeys, [&] {
                           const std::string where = path(m_depth);
                           return number ? translated("任务 {0}（{1}）", {std::to_string(*number), where})
                                         : translated("任务（{0}）", {where});
                       }};
    row->no = fields.integer(No);
    if (!fields.error)
        number = row->no;
    row->uuid = identityOf(fields.optionalText(Uuid));
    row->task = fields.text(Task);
    row->days = fields.number(Days);
    row->startDate = fields.optionalNumber(StartDate);
    row->planningStartDate = fields.optionalText(PlanningStartDate);
    row->planningStartTime = fields.optionalNumber(PlanningStartTime);
    row->resource = fields.text(Resource);
    row->prevTasks = fields.text(PrevTasks);
    // Only the type is checked here; the entries were gathered in frame.links as they came.
    fields.optionalArray(PrevLinks);
    if (frame.badLink)
        fields.fail(Error::Code::BadValue,
                    translated("{0}的键“prevLinks”第 {1} 项应为含整数“no”、类型“type”（FS、SS、FF 或 SF）和数字“lag”的对象",
                               {fields.owner(), std::to_string(*frame.badLink)}));
    // Links to tasks the list does not name are dropped, as the list is what every reader follows;
    // of two to one task the later stands, as a later key does.
    if (!fields.error && !frame.links.empty()) {
        auto& links = frame.links;
        // Stability keeps file order among links to one task, which the next step relies on.
        std::stable_sort(links.begin(), links.end(), [](const PrevLink& a, const PrevLink& b) { return a.no < b.no; });
        // Walked from the end, the first of each task's links met is its last.
        const auto sameTask = [](const PrevLink& a, const PrevLink& b) { return a.no == b.no; };
        // Links to 3 (FS), 5 and 3 (SS) sort to 3 FS, 3 SS, 5. Going backwards, unique keeps 5 and
        // 3 SS at the back, and erasing the front leaves 3 SS, 5.
        links.erase(links.begin(), std::unique(links.rbegin(), links.rend(), sameTask).base());
        std::vector<std::int64_t> listed;
        forEachPrevNumber(row->prevTasks, [&listed](std::int64_t no) { listed.push_back(no); });
        std::erase_if(links, [&](const PrevLink& link) {
            return std::find(listed.begin(), listed.end(), link.no) == listed.end();
        });
        row->prevLinks = prevLinksText(links);
    }
    row->milestone = fields.optionalBoolean(Milestone).value_or(false);
    // Fractions are rounded, halves upwards: 42.5 becomes 43. The range asked for keeps the result
    // within a uint8.
    if (const auto percent = fields.optionalNumberIn(PercentComplete, 0, 100))
        row->percentComplete = std::uint8_t(std::lround(*percent));
    fields.array(Children);
    row->actualStartDate = fields.optionalText(ActualStartDate);
    row->actualEndDate = fields.optionalText(ActualEndDate);
    row->actualStartTime = fields.optionalNumber(ActualStartTime);
    row->actualEndTime = fields.optionalNumber(ActualEndTime);

    std::optional<Error> error = std::move(fields.error);
    // At the deepest level startsTask() only counts the children, so the count is what shows that
    // tasks would be lost.
    if (!error && frame.children.elements > 0 && m_depth == maxTaskLevels)
        error = Error{Error::Code::TooDeep,
                      translated("任务的嵌套超过 {0} 层（在 rows[{1}] 之下），无法读取",
                                 {std::to_string(maxTaskLevels), std::to_string(rows.elements - 1)})};
    if (!error)
        error = std::move(frame.children.error);
    row->children = std::move(frame.children.rows);
    // Must follow the messages above, whose paths use m_depth. Afterwards list(m_depth) is the
    // array holding this task, and `frame` stays valid because m_tasks never shrinks.
    --m_depth;
    TaskList& holder = list(m_depth);
    // The array's first error stands; this task and its own error are dropped.
    if (holder.error)
        return;
    if (error)
        holder.error = std::move(error);
    else
        holder.rows.push_back(std::move(row));
}

} // namespace tarnel
