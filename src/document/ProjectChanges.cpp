// Cell commits and project date changes, each ending in the unsaved mark and a recalculation.
#include "document/ProjectChanges.h"

#include "document/NumberText.h"
#include "engine/DayString.h"
#include "engine/PredecessorLists.h"

#include <cmath>
#include <utility>

namespace tarnel {

namespace {

// The typed number, or `fallback` when the text is no number. A number too large for a double
// leaves the field as it was: an infinite value could not be saved.
template <typename Field>
void writeNumber(Field& field, std::string_view text, double fallback)
{
    // Text that is no number gives the caller's fallback, so emptying a field this way still
    // stores a definite value. An infinite result skips the assignment below, and the old value
    // stays.
    const double value = readNumber(text).value_or(fallback);
    if (std::isfinite(value))
        field = value;
}

std::optional<Day>& projectDate(Project& project, ProjectDate which)
{
    switch (which) {
    case ProjectDate::ProjStart:
        return project.projStartDate;
    case ProjectDate::MyStart:
        return project.myStartDate;
    case ProjectDate::ProjPlanningEnd:
        return project.projPlanningEndDate;
    }
    std::unreachable();
}

} // namespace

ProjectChanges::ProjectChanges(ProjectDocument& document, DocumentUi& ui)
    : m_document(document)
    , m_ui(ui)
{
}

// Stores the typed text in the one field that `code` names and returns what the cell should show.
// That is the text as typed, except for predecessors, whose checked list is both stored and
// returned. A column without a case changes no field but still marks the project unsaved and
// recalculates.
std::string ProjectChanges::commitText(Row& row, ColumnCode code, std::string_view text)
{
    std::string shown(text);
    switch (code) {
    case ColumnCode::Task:
        row.task = text;
        break;
    case ColumnCode::Days:
        writeNumber(row.days, text, 1);
        break;
    case ColumnCode::PrevTasks:
        // The check needs the row and the project, and runs before the list is stored.
        // `inheritPrevTasks` comes last because it works from the row, which must hold the new
        // list by then.
        shown = checkTypedPrevTasks(m_document.project, row, text);
        row.prevTasks = shown;
        inheritPrevTasks(row);
        break;
    case ColumnCode::PlanningStartTime:
        writeNumber(row.planningStartTime, text, 0);
        break;
    case ColumnCode::ActualStartTime:
        writeNumber(row.actualStartTime, text, 0);
        break;
    case ColumnCode::ActualEndTime:
        // The fallback is 1 here and 0 for the two start times, so an end without a usable number
        // does not fall back to the same value as a start.
        writeNumber(row.actualEndTime, text, 1);
        break;
    default:
        // Dates have their own commit; computed columns keep what the recalculation gives them.
        break;
    }
    changed();
    return shown;
}

// Picks the field first and writes once after the switch. A column that is not one of these three
// dates returns early, with no unsaved mark and no recalculation.
void ProjectChanges::commitDate(Row& row, ColumnCode code, std::optional<Day> day)
{
    std::optional<std::string>* field = nullptr;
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
    *field = dayString(day);
    changed();
}

void ProjectChanges::setProjectDate(ProjectDate which, std::optional<Day> day)
{
    std::optional<Day>& date = projectDate(m_document.project, which);
    // Two empty dates also compare equal, so clearing a date that is already empty does nothing.
    if (date == day)
        return;
    date = day;
    changed();
}

void ProjectChanges::commitResources(Row& row, std::string_view text)
{
    // Only a different text sets the unsaved mark, which is why this does not go through
    // `changed()`. The table reload and the recalculation below run either way.
    if (row.resource != text) {
        row.resource = text;
        markUnsaved(m_document, m_ui);
    }
    m_ui.reloadTable();
    m_ui.requestRecalculation(std::nullopt, nullptr);
}

void ProjectChanges::setDayOnOff(const std::string& day, bool isWorkingDay, const std::string& memo)
{
    Project& project = m_document.project;
    changeDay(day, isWorkingDay ? &project.dayOnMap : &project.holidayMap, memo);
}

void ProjectChanges::clearDaySetting(const std::string& day)
{
    changeDay(day, nullptr, {});
}

// Moves `day` into the map `into`, or out of both maps when `into` is null.
void ProjectChanges::changeDay(const std::string& day, DayMap* into, const std::string& memo)
{
    Project& project = m_document.project;
    // Copies from before the edit, since the erasing below would hide whether anything changed.
    // Setting a holiday again with the same memo erases and reinserts it, the maps compare equal,
    // and the project is not marked unsaved.
    const DayMap holidaysBefore = project.holidayMap;
    const DayMap dayOnBefore = project.dayOnMap;
    // A day is never left in both maps.
    project.holidayMap.erase(day);
    project.dayOnMap.erase(day);
    if (into)
        (*into)[day] = memo;
    if (project.holidayMap != holidaysBefore || project.dayOnMap != dayOnBefore)
        markUnsaved(m_document, m_ui);
    m_ui.requestRecalculation(std::nullopt, nullptr);
}

void ProjectChanges::changed()
{
    markUnsaved(m_document, m_ui);
    m_ui.requestRecalculation(std::nullopt, nullptr);
}

} // namespace tarnel
