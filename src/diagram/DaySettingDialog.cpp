// The day dialog.
#include "diagram/DaySettingDialog.h"

#include "diagram/LunarDate.h"
#include "document/editing/ProjectChanges.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace tarnel {

namespace {

// Null means the day has no entry, which differs from an entry with an empty memo. The pointer
// leads into the map itself, so it holds only while that entry exists.
const std::string* memoOf(const DayMap& map, const std::string& day)
{
    const auto found = map.find(day);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

// The project is read only to fill the fields; edits go through m_changes once a button is
// clicked.
DaySettingDialog::DaySettingDialog(const std::string& day, const Project& project,
                                     ProjectChanges& changes, QWidget* parent)
    : QDialog(parent)
    , m_day(day)
    , m_changes(changes)
    , m_dateLabel(new QLabel(QString::fromStdString(day)))
    , m_onOffTypeBox(new QComboBox)
    , m_memoEdit(new QLineEdit)
    , m_lunarDateLabel(new QLabel)
{
    setWindowTitle(tr("设置工作日或休息日"));
    m_dateLabel->setTextFormat(Qt::PlainText);
    m_lunarDateLabel->setTextFormat(Qt::PlainText);
    // The order matters: index 0 is a working day and 1 a day off, both for the preselection below
    // and in setDayClicked.
    m_onOffTypeBox->addItems({tr("工作日"), tr("休息日")});
    m_onOffTypeBox->setAccessibleName(tr("这一天"));
    m_memoEdit->setAccessibleName(tr("备注"));

    // An entry in holidayMap wins even when its memo is empty, since only a null pointer leads on
    // to dayOnMap.
    const std::string* memo = memoOf(project.holidayMap, day);
    if (!memo)
        memo = memoOf(project.dayOnMap, day);
    m_memoEdit->setText(memo ? QString::fromStdString(*memo) : QString());
    const auto date = dateOf(day);
    const WorkCalendar calendar(project.holidayMap, project.dayOnMap);
    // The calendar decides the preselection, so a day without a setting shows what it currently
    // counts as; a string that is no date falls back to working day.
    m_onOffTypeBox->setCurrentIndex(date && calendar.isDayOff(*date) ? 1 : 0);
    // The lunar date is for readers of Chinese.
    if (date && QLocale().language() == QLocale::Chinese)
        m_lunarDateLabel->setText(tr("农历") + lunarDateText(*date));

    auto* buttons = new QDialogButtonBox;
    QPushButton* set = buttons->addButton(tr("设置"), QDialogButtonBox::AcceptRole);
    QPushButton* clear = buttons->addButton(tr("清除设置"), QDialogButtonBox::DestructiveRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    // The button box emits no accepted or rejected signal for a destructive button, so both
    // actions are wired to the buttons themselves, and each slot closes the dialog.
    connect(set, &QPushButton::clicked, this, &DaySettingDialog::setDayClicked);
    connect(clear, &QPushButton::clicked, this, &DaySettingDialog::clearDayClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The layout makes the widgets created without a parent children of the dialog, which then
    // deletes them.
    auto* form = new QFormLayout(this);
    form->addRow(tr("日期"), m_dateLabel);
    form->addRow(QString(), m_lunarDateLabel);
    form->addRow(tr("这一天"), m_onOffTypeBox);
    form->addRow(tr("备注"), m_memoEdit);
    form->addRow(buttons);
}

QString DaySettingDialog::lunarDate() const
{
    return m_lunarDateLabel->text();
}

void DaySettingDialog::setDayClicked()
{
    m_changes.setDayOnOff(m_day, m_onOffTypeBox->currentIndex() == 0, m_memoEdit->text().toStdString());
    accept();
}

void DaySettingDialog::clearDayClicked()
{
    // Clearing also ends in accept(), so the dialog's result alone does not tell it from setting a
    // day.
    m_changes.clearDaySetting(m_day);
    accept();
}

} // namespace tarnel
