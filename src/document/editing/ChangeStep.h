// One user action's changes of the project, kept so that the action can be taken back and done
// again exactly. Each edit holds the other side of what it changed and trades places with the
// project when applied, so the same edits undo the action in reverse order and redo it in order.
#pragma once

#include "document/ProjectDate.h"
#include "document/editing/MergeMarkers.h"
#include "engine/Row.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace tarnel {

struct ProjectDocument;
class DocumentObserver;

// What the user enters in a task's cells: everything stored but its place, number and identity.
struct TaskValues {
    CompactText task;
    double days = 0;
    CompactText resource;
    CompactText prevTasks;
    CompactText prevLinks;
    bool milestone = false;
    std::uint8_t percentComplete = noPercentComplete;
    OptionalText planningStartDate;
    OptionalNumber planningStartTime;
    OptionalText actualStartDate;
    OptionalNumber actualStartTime;
    OptionalText actualEndDate;
    OptionalNumber actualEndTime;
};

// The fields of TaskValues, in a task or in TaskValues, as references in one order.
template <typename Values>
auto valueFields(Values& values)
{
    return std::tie(values.task, values.days, values.resource, values.prevTasks, values.prevLinks,
                    values.milestone, values.percentComplete, values.planningStartDate, values.planningStartTime, values.actualStartDate,
                    values.actualStartTime, values.actualEndDate, values.actualEndTime);
}

inline TaskValues valuesOf(const Row& task)
{
    return std::apply([](const auto&... field) { return TaskValues{field...}; }, valueFields(task));
}

// The task's values trade with these. A step may keep tens of thousands of edits, so the large
// ones keep their contents apart.
struct ValuesEdit {
    Row* task;
    std::unique_ptr<TaskValues> values;
};

// The entered values a recalculation may write over: a parent's days stretched over its children,
// a start time filled in where a start day has none.
struct RecalculatedValues {
    double days = 0;
    OptionalNumber planningStartTime;
    OptionalNumber actualStartTime;
};

template <typename Values>
auto recalculatedFields(Values& values)
{
    return std::tie(values.days, values.planningStartTime, values.actualStartTime);
}

// The task's values trade with these.
struct RecalculatedEdit {
    Row* task;
    std::unique_ptr<RecalculatedValues> values;
};

// The task's predecessor list and links trade with these: the lists a renumbering or a check
// rewrote.
struct ListEdit {
    Row* task;
    CompactText prevTasks;
    CompactText prevLinks;
};

// The task with its subtree enters the tree at the place while it is held here, and leaves it,
// to be held here, while it is in the tree.
struct PresenceEdit {
    Row* task;
    Row* parent;                 // none for the top level
    std::size_t position;
    std::unique_ptr<Row> held;
    std::unique_ptr<MarkedRows> markedRows;   // the subtree's merge markers while it is held
};

// The task with its subtree moves to the place, which becomes the place it left.
struct MoveEdit {
    Row* task;
    Row* parent;                 // none for the top level
    std::size_t position;
};

struct ProjectDateEdit {
    ProjectDate which;
    std::optional<Day> day;
};

// A day's memos in the two day maps; none where the map has no entry for the day.
struct DayMemos {
    std::string day;
    std::optional<std::string> holiday;
    std::optional<std::string> dayOn;
};

struct DayEdit {
    std::unique_ptr<DayMemos> memos;
};

// All merge markers at once: a merge replaces them.
struct MarkersEdit {
    std::unique_ptr<MergeMarkers> markers;
    int clearings = 0;   // the document's markerClearings when the markers were taken
};

using Edit = std::variant<ValuesEdit, RecalculatedEdit, ListEdit, PresenceEdit, MoveEdit,
                          ProjectDateEdit, DayEdit, MarkersEdit>;
static_assert(sizeof(Edit) <= 48, "a step keeps one edit per changed list: keep edits small");

struct ChangeStep {
    std::string text;            // the action's name in the user's language, e.g. "删除任务"
    std::vector<Edit> edits;     // in the order they were made
    Row* task = nullptr;         // the task the action was about; none for the whole project
};

// Takes the step back, or does it again after it was taken back: the project becomes exactly what
// it was before, or after, the action; the table follows and the recalculation is requested.
// Returns the step's task when the tree holds it afterwards, else none.
Row* undoStep(ProjectDocument& document, DocumentObserver& observer, ChangeStep& step);
Row* redoStep(ProjectDocument& document, DocumentObserver& observer, ChangeStep& step);

} // namespace tarnel
