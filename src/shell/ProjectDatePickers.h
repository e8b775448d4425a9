// The top bar: the three project dates, and the diagram's check boxes beside them.
#pragma once

#include "document/ProjectDate.h"

#include <QWidget>

namespace tarnel {

class Clock;
class EmptyableDateEdit;
class ProjectChanges;
struct ProjectDocument;

// A date confirmed in a picker goes through the change road. The bar wraps onto a second line on a
// narrow screen rather than widen the window.
class ProjectDatePickers : public QWidget {
    Q_OBJECT

public:
    ProjectDatePickers(const ProjectDocument& document, ProjectChanges& changes, const Clock& clock,
                       QWidget* diagramControls, QWidget* parent = nullptr);

    EmptyableDateEdit& projStartDateEdit() { return *m_dpProjStartDate; }
    EmptyableDateEdit& myStartDateEdit() { return *m_dpMyStartDate; }
    EmptyableDateEdit& projPlanningEndDateEdit() { return *m_dpProjPlanningEndDate; }

    // Shows the project's dates; what the user is typing stays until it is confirmed or taken back.
    void showProjectDates();

private:
    const ProjectDocument& m_document;
    ProjectChanges& m_changes;
    const Clock& m_clock;
    EmptyableDateEdit* m_dpProjStartDate;
    EmptyableDateEdit* m_dpMyStartDate;
    EmptyableDateEdit* m_dpProjPlanningEndDate;

    void addPicker(const QString& caption, EmptyableDateEdit* picker, ProjectDate which);
};

} // namespace tarnel
