// The day dialog and the lunar date it shows.
#include "diagram/DaySettingDialog.h"

#include "diagram/LunarDate.h"
#include "document/FakeDocumentUi.h"
#include "document/TestSupport.h"
#include "document/editing/ProjectChanges.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

struct Dialog {
    test::FakeDocumentUi ui;
    ProjectDocument document;
    ProjectChanges changes{document, ui, ui};

    Dialog() { ui.document = &document; }
};

TEST(DaySettingDialog, ShowsTheDaysStateAndSetsOrClearsIt)
{
    Dialog d;
    DayMap& holidays = d.document.project.holidayMap;
    DayMap& dayOn = d.document.project.dayOnMap;
    holidays["2024/03/06"] = "spring";   // a Wednesday

    DaySettingDialog saturday("2024/03/09", d.document.project, d.changes);
    EXPECT_EQ(saturday.onOffTypeBox().currentIndex(), 1);   // off by the weekday rule
    EXPECT_TRUE(saturday.memoEdit().text().isEmpty());
    saturday.onOffTypeBox().setCurrentIndex(0);
    saturday.memoEdit().setText("make-up day");
    saturday.setDayClicked();
    EXPECT_EQ(dayOn.at("2024/03/09"), "make-up day");
    EXPECT_EQ(saturday.result(), QDialog::Accepted);
    EXPECT_TRUE(d.document.unsavedChanges);
    EXPECT_EQ(d.ui.recalculationRequests.size(), 1u);

    DaySettingDialog wednesday("2024/03/06", d.document.project, d.changes);
    EXPECT_EQ(wednesday.onOffTypeBox().currentIndex(), 1);
    EXPECT_EQ(wednesday.memoEdit().text(), "spring");
    wednesday.clearDayClicked();
    EXPECT_FALSE(holidays.contains("2024/03/06"));
}

TEST(DaySettingDialog, ShowsTheLunarDateOnlyInChinese)
{
    Dialog d;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(DaySettingDialog("2024/02/10", d.document.project, d.changes).lunarDate().isEmpty());
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_TRUE(DaySettingDialog("2024/02/10", d.document.project, d.changes).lunarDate().startsWith("农历"));
    QLocale::setDefault(QLocale::system());
}

TEST(LunarDate, NamesTheYearMonthAndDayOfTheChineseCalendar)
{
    // Parts, not whole texts: ICU's wording of the rest may change between its versions.
    const struct {
        const char* day;
        std::vector<const char*> parts;
    } cases[] = {
        {"2024/02/09", {"癸卯", "腊月", "三十"}},     // the last day of the year of the rabbit
        {"2024/02/10", {"甲辰", "正月", "初一"}},     // New Year
        {"2023/03/22", {"癸卯", "闰二月", "初一"}},   // the first day of a leap month
        {"2023/04/19", {"闰二月", "廿九"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        const QString text = lunarDateText(test::day(c.day));
        for (const char* part : c.parts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << text.toStdString();
    }
}

} // namespace
} // namespace tarnel
