// The diagram's check boxes and its clean-diagram button, in the row above table and diagram.
#pragma once

#include "diagram/RedrawPass.h"

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace tarnel {

// A bar box turned off turns its link box off with it and disables it; turned on, both come back.
class DiagramOptionsBar : public QWidget {
    Q_OBJECT

public:
    explicit DiagramOptionsBar(QWidget* parent = nullptr);

    DiagramOptions options() const;

    QCheckBox& displayPlanningTasksBox() const { return *m_displayPlanningTasksBox; }
    QCheckBox& displayActualTasksBox() const { return *m_displayActualTasksBox; }
    QCheckBox& displayTaskLinkBox() const { return *m_displayTaskLinkBox; }
    QCheckBox& displayActualTaskLinkBox() const { return *m_displayActualTaskLinkBox; }
    QCheckBox& displayKeyRouteRowsBox() const { return *m_displayKeyRouteRowsBox; }
    QPushButton& cleanDiagramButton() const { return *m_cleanDiagramButton; }

signals:
    // A bar box or the key-route box changed what the redraw builds.
    void redrawNeeded();
    // A link box changed: only the link curves are drawn again.
    void linksToggled();
    void cleanDiagramClicked();

private:
    QCheckBox* m_displayPlanningTasksBox;
    QCheckBox* m_displayActualTasksBox;
    QCheckBox* m_displayTaskLinkBox;
    QCheckBox* m_displayActualTaskLinkBox;
    QCheckBox* m_displayKeyRouteRowsBox;
    QPushButton* m_cleanDiagramButton;
};

} // namespace tarnel
