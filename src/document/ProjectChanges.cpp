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
        writeNumber(row.actualEndTime, text, 1);
        break;
    default:
        // Dates have their own commit; computed columns keep what the recalculation gives them.
        break;
    }
    changed();
    return shown;
}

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
    if (date == day)
        return;
    date = day;
    changed();
}

void ProjectChanges::changed()
{
    markUnsaved(m_document, m_ui);
    m_ui.requestRecalculation(std::nullopt, nullptr);
}

} // namespace tarnel
