// The day dialog: one day of the calendar made a working day or a day off with a memo, or given
// back to the weekday rule.
#pragma once

#include "engine/Project.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarnel {

class ProjectChanges;

class DaySettingDialog : public QDialog {
    Q_OBJECT

public:
    // For the day string `day`, filled from the project's maps as they are now.
    DaySettingDialog(const std::string& day, const Project& project, ProjectChanges& changes,
                      QWidget* parent = nullptr);

    void setDayClicked();
    void clearDayClicked();

    QComboBox& onOffTypeBox() { return *m_onOffTypeBox; }
    QLineEdit& memoEdit() { return *m_memoEdit; }
    QString lunarDate() const;

private:
    std::string m_day;
    ProjectChanges& m_changes;
    QLabel* m_dateLabel;
    QComboBox* m_onOffTypeBox;
    QLineEdit* m_memoEdit;
    QLabel* m_lunarDateLabel;
};

} // namespace tarnel
