// The diagram's check boxes and clean-diagram button.
#include "diagram/DiagramOptionsBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace tarnel {

// Holds the switches that decide what the diagram shows and reports changes by how much work they
// need. Bar boxes and the key-route box ask for a full redraw, link boxes only for the curves.
// Listeners get no values with the signals and read the current state through options().
DiagramOptionsBar::DiagramOptionsBar(QWidget* parent)
    : QWidget(parent)
    , m_displayPlanningTasksBox(new QCheckBox(tr("计划任务")))
    , m_displayActualTasksBox(new QCheckBox(tr("预估任务")))
    , m_displayTaskLinkBox(new QCheckBox(tr("计划关联")))
    , m_displayActualTaskLinkBox(new QCheckBox(tr("预估关联")))
    , m_displayKeyRouteRowsBox(new QCheckBox(tr("关键路线")))
    , m_cleanDiagramButton(new QPushButton(tr("清理图表")))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* box : {m_displayPlanningTasksBox, m_displayActualTasksBox, m_displayTaskLinkBox,
                           m_displayActualTaskLinkBox, m_displayKeyRouteRowsBox}) {
        // Checked before the connections below are made, so construction emits nothing.
        box->setChecked(true);
        layout->addWidget(box);
    }
    layout->addWidget(m_cleanDiagramButton);

    const auto couple = [this](QCheckBox* bars, QCheckBox* links) {
        connect(bars, &QCheckBox::toggled, this, [this, links](bool on) {
            // If this changes the link box, linksToggled goes out first and redrawNeeded follows.
            links->setChecked(on);
            links->setEnabled(on);
            emit redrawNeeded();
        });
        connect(links, &QCheckBox::toggled, this, &DiagramOptionsBar::linksToggled);
    };
    couple(m_displayPlanningTasksBox, m_displayTaskLinkBox);
    couple(m_displayActualTasksBox, m_displayActualTaskLinkBox);
    connect(m_displayKeyRouteRowsBox, &QCheckBox::toggled, this, &DiagramOptionsBar::redrawNeeded);
    connect(m_cleanDiagramButton, &QPushButton::clicked, this, &DiagramOptionsBar::cleanDiagramClicked);
}

DiagramOptions DiagramOptionsBar::options() const
{
    // The values are given by position, so their order must match the fields of DiagramOptions.
    return {m_displayPlanningTasksBox->isChecked(), m_displayActualTasksBox->isChecked(),
            m_displayTaskLinkBox->isChecked(), m_displayActualTaskLinkBox->isChecked(),
            m_displayKeyRouteRowsBox->isChecked()};
}

} // namespace tarnel
