// The one road every change of project data takes. Each operation is one user action: it changes
// the data, marks the document unsaved, hands the undo history the action's step and requests the
// recalculation, so no caller can forget any of them.
#pragma once

#include "document/ColumnCode.h"
#include "document/DocumentObserver.h"
#include "document/DocumentUi.h"
#include "document/ProjectDate.h"
#include "document/ProjectDocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

class ProjectChanges {
public:
    ProjectChanges(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer);

    // The end of a text cell's edit. `row` must be a task of the tree; `text` is the cell's text as
    // its formatter shows it. Returns the text the cell shows at once: the checked list for the
    // predecessor column, `text` otherwise. A predecessor list that cannot be taken is refused with
    // the reason, and changes nothing. 0 days make a task without subtasks a milestone, any other
    // number makes a milestone a task again; an empty % complete is none.
    std::string commitText(Row& row, ColumnCode code, std::string_view text);
    // Makes a task without subtasks a milestone of 0 days, or a milestone a task of one day again. A
    // task with subtasks cannot be one: the user is told, and nothing changes.
    void toggleMilestone(Row& row);
    // A date cell's change (planned start, actual start, actual end); none makes the field absent.
    void commitDate(Row& row, ColumnCode code, std::optional<Day> day);
    // A project date picker's change. A date that stays the same changes, marks and requests nothing.
    void setProjectDate(ProjectDate which, std::optional<Day> day);
    // The resource chooser's confirmation: a changed text marks the document; the table and the
    // schedule are brought up to date either way.
    void commitResources(Row& row, std::string_view text);
    // The day dialog: `day` (a day string) becomes a working day or a day off with the memo, or,
    // cleared, follows the weekday rule again. Only a change of a map marks the document.
    void setDayOnOff(const std::string& day, bool isWorkingDay, const std::string& memo);
    void clearDaySetting(const std::string& day);

private:
    ProjectDocument& m_document;
    DocumentUi& m_ui;
    DocumentObserver& m_observer;
    // Takes the day out of both maps and puts it into `into` (none: neither) with the memo.
    void changeDay(const std::string& day, DayMap* into, const std::string& memo,
                   std::string changeName);
};

} // namespace tarnel
