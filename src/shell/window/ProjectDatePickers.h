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

    EmptyableDateEdit& projStartDateEdit() { return *m_projStartDateEdit; }
    EmptyableDateEdit& myStartDateEdit() { return *m_myStartDateEdit; }
    EmptyableDateEdit& projPlanningEndDateEdit() { return *m_projPlanningEndDateEdit; }

    // Shows the project's dates; what the user is typing stays until it is confirmed or taken back.
    void showProjectDates();

private:
    const ProjectDocument& m_document;
    ProjectChanges& m_changes;
    const Clock& m_clock;
    EmptyableDateEdit* m_projStartDateEdit;
    EmptyableDateEdit* m_myStartDateEdit;
    EmptyableDateEdit* m_projPlanningEndDateEdit;

    void addPicker(const QString& caption, EmptyableDateEdit* picker, ProjectDate which);
};

} // namespace tarnel
