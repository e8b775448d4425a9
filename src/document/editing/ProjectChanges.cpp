// Cell commits and project date changes, each ending in the unsaved mark and a recalculation.
#include "document/editing/ProjectChanges.h"

#include "document/editing/ChangeRecorder.h"
#include "document/text/MessageText.h"
#include "document/text/NumberText.h"
#include "engine/DayString.h"
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace tarnel {

namespace {

// The typed number, or `fallback` when the text is no number. A number too large for a double
// leaves the field as it was: an infinite value could not be saved.
template <typename Field>
void writeNumber(Field& field, std::string_view text, double fallback)
{
    // With a fallback of 1, a text that is no number turns a field of 5 into 1, while an infinite
    // number leaves the 5.
    const double value = readNumber(text).value_or(fallback);
    if (std::isfinite(value))
        field = value;
}

// A typed % complete, whole and from 0 to 100; none for a text that is no number.
std::uint8_t percentOf(std::string_view text)
{
    const auto value = readNumber(text);
    // An infinite number clears the percentage here, whereas writeNumber would keep the old value.
    if (!value || !std::isfinite(*value))
        return noPercentComplete;
    // Clamping comes first so that the rounded result fits the byte. 120 gives 100, -3 gives 0,
    // and 49.5 rounds away from zero to 50.
    return std::uint8_t(std::lround(std::clamp(*value, 0.0, 100.0)));
}

// The name of a cell's change in the undo history.
std::string cellChangeName(ColumnCode code)
{
    // Codes without a case of their own share the general name at the end.
    switch (code) {
    case ColumnCode::Task:
        return translated("修改任务名称");
    case ColumnCode::Days:
        return translated("修改计划天数");
    case ColumnCode::PrevTasks:
        return translated("修改前置任务");
    case ColumnCode::PlanningStartDate:
        return translated("修改计划开始日期");
    case ColumnCode::PlanningStartTime:
        return translated("修改计划开始时间");
    case ColumnCode::ActualStartDate:
        return translated("修改实际开始日期");
    case ColumnCode::ActualStartTime:
        return translated("修改实际开始时间");
    case ColumnCode::ActualEndDate:
        return translated("修改实际结束日期");
    case ColumnCode::ActualEndTime:
        return translated("修改实际结束时间");
    case ColumnCode::PercentComplete:
        return translated("修改完成百分比");
    default:
        return translated("修改任务");
    }
}

// Why a typed predecessor list was not taken, naming the piece.
std::string refusalText(const PrevTasksRefusal& refusal)
{
    using Reason = PrevTasksRefusal::Reason;
    // A view into the refusal, which must live until the text has been built.
    const std::string_view piece = refusal.piece;
    switch (refusal.reason) {
    case Reason::NotATaskNumber:
        return translated(
            "“{0}”不是前置任务。前置任务是用逗号分隔的任务序号，每个序号后可带连接类型 FS、SS、FF 或 SF 和以工作日计的间隔，如 3,5SS+2,7FF-1,12FS+0.5。",
            {piece});
    case Reason::NoSuchTask:
        return translated("任务 {0} 不存在。", {piece});
    case Reason::Itself:
        return translated("任务 {0} 就是这个任务，任务不能排在自己之后。", {piece});
    case Reason::Ancestor:
        return translated("任务 {0} 是这个任务的上级任务，任务不能排在自己的上级任务之后。", {piece});
    case Reason::Subtask:
        return translated("任务 {0} 是这个任务的子任务，任务不能排在自己的子任务之后。", {piece});
    case Reason::Loop:
        return translated("任务 {0} 已经排在这个任务之后，再连接会形成循环。", {piece});
    }
    // The switch has no default, so a new Reason needs its own case: running on to here is
    // undefined behaviour.
    std::unreachable();
}

std::string projectDateChangeName(ProjectDate which)
{
    switch (which) {
    case ProjectDate::ProjStart:
        return translated("修改项目开始日期");
    case ProjectDate::MyStart:
        return translated("修改我的开始日期");
    case ProjectDate::ProjPlanningEnd:
        return translated("修改计划结束日期");
    }
    // As in refusalText, a new ProjectDate must get a case above.
    std::unreachable();
}

} // namespace

ProjectChanges::ProjectChanges(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer)
    : m_document(document)
    , m_ui(ui)
    , m_observer(observer)
{
}

// Writes a typed cell text into the task and returns what the cell should show. That is the typed
// text, except for a predecessor list, which comes back as stored or, when refused, as it was.
std::string ProjectChanges::commitText(Row& row, ColumnCode code, std::string_view text)
{
    ChangeRecorder recorder(m_document, m_observer);
    std::string shown(text);
    std::optional<PrevTasksRefusal> refusal;
    {
        std::lock_guard guard(m_document.lock);
        // A list is recorded as it is replaced, here and in the subtree it passes on to.
        if (code != ColumnCode::PrevTasks)
            recorder.watchValues(row);
        switch (code) {
        case ColumnCode::Task:
            row.task = text;
            break;
        case ColumnCode::Days:
            // A text that is no number gives one day.
            writeNumber(row.days, text, 1);
            // Keeps the flag in step with the days: 0 makes a childless task a milestone, 3 ends
            // it. A task with children never becomes one.
            row.milestone = row.children.empty() && row.days == 0;
            break;
        case ColumnCode::PercentComplete:
            row.percentComplete = percentOf(text);
            break;
        case ColumnCode::PrevTasks: {
            // The typed list is checked against the whole project before anything is written, so a
            // refusal leaves the task as it was.
            auto checked = checkTypedPrevTasks(m_document.project, row, text);
            if (!checked) {
                // Kept for after the locked block, because the message must not be shown while the
                // lock is held.
                refusal = std::move(checked.error());
                break;
            }
            // The cell shows the list as it was understood, not as it was typed.
            shown = predecessorCellText(checked->prevTasks, checked->prevLinks);
            // The task's own list must be replaced first, since the next call passes it on to the
            // subtree. Both note the replaced lists in the recorder.
            replacePredecessors(row, checked->prevTasks, checked->prevLinks, recorder.lists());
            inheritPrevTasks(row, recorder.lists());
            break;
        }
        case ColumnCode::PlanningStartTime:
            writeNumber(row.planningStartTime, text, 0);
            break;
        case ColumnCode::ActualStartTime:
            writeNumber(row.actualStartTime, text, 0);
            break;
        case ColumnCode::ActualEndTime:
            // A text that is no number gives 1 for an end time, but 0 for the two start times
            // above.
            writeNumber(row.actualEndTime, text, 1);
            break;
        default:
            // Dates have their own commit; computed columns keep what the recalculation gives them.
            break;
        }
    }
    // A list that cannot be taken changes nothing: the cell keeps its list, and the user learns why.
    // Read before the message: whatever runs while it is up may replace the plan.
    if (refusal) {
        // Returning from here skips recordChange, so a refused list adds nothing to the undo
        // history.
        std::string kept = predecessorCellText(row.prevTasks, row.prevLinks);
        m_ui.alert(prompt("前置任务没有修改："), refusalText(*refusal));
        return kept;
    }
    recordChange(m_observer, recorder.finish(cellChangeName(code), &row));
    return shown;
}

// Switches a childless task between milestone and ordinary task, keeping the same tie between flag
// and days as a typed days value.
void ProjectChanges::toggleMilestone(Row& row)
{
    if (!row.children.empty()) {
        m_ui.alert(prompt("汇总任务不能是里程碑。"));
        return;
    }
    ChangeRecorder recorder(m_document, m_observer);
    // Read before the flag changes, since the days and the step's name depend on the new state.
    const bool becomes = !row.milestone;
    {
        std::lock_guard guard(m_document.lock);
        recorder.watchValues(row);
        row.milestone = becomes;
        // The former length is not remembered: a task of 5 days goes to 0 and, switched again, to
        // 1. Only undo brings back the 5.
        row.days = becomes ? 0 : 1;
    }
    recordChange(m_observer, recorder.finish(becomes ? translated("设为里程碑") : translated("取消里程碑"), &row),
                 &row);
}

void ProjectChanges::commitDate(Row& row, ColumnCode code, std::optional<Day> day)
{
    // The field is chosen before anything is recorded, so a column that is not one of these three
    // dates returns without a change.
    OptionalText* field = nullptr;
    switch (code) {
    case ColumnCode::PlanningStartDate:
        field = &row.planningStartDate;
        break;
    case ColumnCode::ActualStartDate:
        field = &row.actualStartDate;
        break;
    case ColumnCode::ActualEndDate:
        field = &row.actualEndDate;
        break;
    default:
        return;
    }
    ChangeRecorder recorder(m_document, m_observer);
    {
        std::lock_guard guard(m_document.lock);
        // Has to precede the write, so that the recorder sees the old date.
        recorder.watchValues(row);
        *field = dayString(day);
    }
    recordChange(m_observer, recorder.finish(cellChangeName(code), &row));
}

void ProjectChanges::setProjectDate(ProjectDate which, std::optional<Day> day)
{
    std::optional<Day>& date = projectDate(m_document.project, which);
    // Choosing the same date again, or none where there is none, makes no step and asks for no
    // recalculation.
    if (date == day)
        return;
    ChangeRecorder recorder(m_document, m_observer);
    {
        std::lock_guard guard(m_document.lock);
        // The exchange writes the new date and puts the old one in the edit, which is the side
        // that undo trades back.
        recorder.add(ProjectDateEdit{which, std::exchange(date, day)});
    }
    recordChange(m_observer, recorder.finish(projectDateChangeName(which), nullptr));
}

// An unchanged text makes no undo step, but still asks for a recalculation, and the table is
// reloaded either way.
void ProjectChanges::commitResources(Row& row, std::string_view text)
{
    if (row.resource != text) {
        ChangeRecorder recorder(m_document, m_observer);
        {
            std::lock_guard guard(m_document.lock);
            recorder.watchValues(row);
            row.resource = text;
        }
        recordChange(m_observer, recorder.finish(translated("修改资源"), &row));
    } else {
        m_observer.requestRecalculation(std::nullopt, nullptr);
    }
    m_observer.reloadTable();
}

// Only the map that receives the memo differs between the two settings; changeDay removes the day
// from the other.
void ProjectChanges::setDayOnOff(const std::string& day, bool isWorkingDay, const std::string& memo)
{
    Project& project = m_document.project;
    changeDay(day, isWorkingDay ? &project.dayOnMap : &project.holidayMap, memo,
              isWorkingDay ? translated("设为工作日") : translated("设为休息日"));
}

void ProjectChanges::clearDaySetting(const std::string& day)
{
    // With no map to write to, the day is just removed from both.
    changeDay(day, nullptr, {}, translated("清除日期设置"));
}

// Takes the day out of both maps, enters it in the given one if there is one, and records a step
// only if the outcome differs from before.
void ProjectChanges::changeDay(const std::string& day, DayMap* into, const std::string& memo,
                               std::string changeName)
{
    Project& project = m_document.project;
    // No entry and an entry with an empty memo are different results, so adding a day without a
    // memo still counts as a change.
    const auto memoIn = [&day](const DayMap& map) {
        const auto found = map.find(day);
        return found == map.end() ? std::nullopt : std::optional(found->second);
    };
    ChangeRecorder recorder(m_document, m_observer);
    // Both memos must be copied before the erasing below, as they are needed for the comparison
    // and for undo.
    auto before = std::make_unique<DayMemos>(day, memoIn(project.holidayMap), memoIn(project.dayOnMap));
    {
        std::lock_guard guard(m_document.lock);
        // A day is never left in both maps.
        project.holidayMap.erase(day);
        project.dayOnMap.erase(day);
        if (into)
            (*into)[day] = memo;
    }
    // Setting a holiday with memo A to a holiday with memo A again ends here without a step.
    // Making it a working day removes the holiday entry, so the comparison fails and a step is
    // recorded.
    if (memoIn(project.holidayMap) == before->holiday && memoIn(project.dayOnMap) == before->dayOn) {
        m_observer.requestRecalculation(std::nullopt, nullptr);
        return;
    }
    // The edit takes over the old memos, so this must come after the comparison that reads them.
    recorder.add(DayEdit{std::move(before)});
    recordChange(m_observer, recorder.finish(std::move(changeName), nullptr));
}

} // namespace tarnel
