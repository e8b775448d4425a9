// The project dates' pickers.
#include "shell/window/ProjectDatePickers.h"

#include "document/Clock.h"
#include "document/editing/ProjectChanges.h"
#include "platform/EmptyableDateEdit.h"
#include "platform/FlowLayout.h"
#include "platform/QtDay.h"

#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace tarnel {

namespace {

// The picker's date of a project date that may be absent.
std::optional<QDate> pickerDate(const std::optional<Day>& day)
{
    return day ? std::optional(qDateOf(*day)) : std::nullopt;
}

} // namespace

// The flow layout is installed on this widget before the first addPicker call, because addPicker
// appends to whatever layout() returns. The pickers are made without a parent and get one when
// they are laid out.
ProjectDatePickers::ProjectDatePickers(const ProjectDocument& document, ProjectChanges& changes,
                                       const Clock& clock, QWidget* diagramControls, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_changes(changes)
    , m_clock(clock)
    , m_projStartDateEdit(new EmptyableDateEdit)
    , m_myStartDateEdit(new EmptyableDateEdit)
    , m_projPlanningEndDateEdit(new EmptyableDateEdit)
{
    auto* layout = new FlowLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only the two start dates are told to refuse an empty value; the planning end date keeps the
    // picker's own default.
    m_projStartDateEdit->setAllowEmpty(false);
    m_myStartDateEdit->setAllowEmpty(false);
    addPicker(tr("项目开始日期"), m_projStartDateEdit, ProjectDate::ProjStart);
    addPicker(tr("我的开始日期"), m_myStartDateEdit, ProjectDate::MyStart);
    addPicker(tr("计划结束日期"), m_projPlanningEndDateEdit, ProjectDate::ProjPlanningEnd);
    layout->addWidget(diagramControls);
}

// Builds one captioned group, so that the wrapping bar keeps a label and its picker together, and
// ties the picker to the project date named by which.
void ProjectDatePickers::addPicker(const QString& caption, EmptyableDateEdit* picker, ProjectDate which)
{
    auto* group = new QWidget;
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 12, 0);
    auto* label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(picker);
    picker->setAccessibleName(caption);
    // Room for a date and the field's two buttons.
    picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00"))
                            + 3 * picker->sizeHint().height());
    groupLayout->addWidget(label);
    groupLayout->addWidget(picker);
    layout()->addWidget(group);
    // A picker without a date passes an invalid QDate through dayOf, so clearing a date takes the
    // same path as setting one.
    connect(picker, &EmptyableDateEdit::dateChanged, this, [this, picker, which] {
        m_changes.setProjectDate(which, dayOf(picker->date().value_or(QDate())));
    });
}

void ProjectDatePickers::showProjectDates()
{
    const Project& project = m_document.project;
    const QDate today = qDateOf(m_clock.now().day);
    for (auto [picker, date] : {std::pair{m_projStartDateEdit, project.projStartDate},
                                {m_myStartDateEdit, project.myStartDate},
                                {m_projPlanningEndDateEdit, project.projPlanningEndDate}}) {
        // A field with unconfirmed typing is skipped, so a redraw in the middle of an entry does
        // not overwrite it.
        if (!picker->isModified())
            picker->setDate(pickerDate(date));
        // Updated even for a field being edited. The first value is the project start, or today
        // when the project has none.
        picker->setEmptyStart(pickerDate(project.projStartDate).value_or(today), today);
    }
}

} // namespace tarnel
