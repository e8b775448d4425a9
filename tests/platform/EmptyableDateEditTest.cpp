// The date field that can be empty: the forms a date may be typed in, what is refused on the
// spot, confirming, taking typing back, the calendar and emptying.
#include "platform/EmptyableDateEdit.h"

#include "platform/TypedDate.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QToolTip>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

// Checks reading and refusing typed dates on plain text first, then the field itself in a shown
// window driven by key presses. The field tests share a fixture that gives the field the focus and
// offers a second field to move it to, and they count dateChanged signals to tell confirmed
// changes from mere typing. The current day is fixed here, so that short forms like "1/4" give the
// same result whenever the tests run.
const QDate today(2026, 12, 15);

TEST(TypedDate, ReadsTheFormsPeopleType)
{
    struct Case {
        const char* typed;
        QDate base;
        std::optional<QDate> expected;
    };
    // In another year than today on purpose: "1/4" must take its year from today, 2026, while "+3"
    // must count from this base and give 7 January 2027.
    const QDate base(2027, 1, 4);
    const Case cases[] = {
        {"2027/01/04", base, QDate(2027, 1, 4)},
        {"2027-1-4", base, QDate(2027, 1, 4)},
        {"2027.1.4", base, QDate(2027, 1, 4)},
        {"20270104", base, QDate(2027, 1, 4)},
        {" 2027/1/4 ", base, QDate(2027, 1, 4)},
        {"1/4", base, QDate(2026, 1, 4)},              // this year
        {"12-31", base, QDate(2026, 12, 31)},
        {"+3", base, QDate(2027, 1, 7)},
        {"-2", base, QDate(2027, 1, 2)},
        {"+0", base, base},
        {"0001/01/01", base, QDate(1, 1, 1)},
        {"1/1/1", base, QDate(1, 1, 1)},
        {"9999/12/31", base, QDate(9999, 12, 31)},
        {"2024/02/29", base, QDate(2024, 2, 29)},
        // No such days, or no date at all.
        {"2027/02/30", base, std::nullopt},
        {"2023/02/29", base, std::nullopt},
        {"0000/01/01", base, std::nullopt},
        {"2027/13/01", base, std::nullopt},
        {"13/1", base, std::nullopt},
        {"2027/1", base, std::nullopt},               // a month of 2027? a day of January? neither
        {"202701", base, std::nullopt},
        {"", base, std::nullopt},
        {"+", base, std::nullopt},
        {"abc", base, std::nullopt},
        {"+1", QDate(9999, 12, 31), std::nullopt},      // past the last day
        {"-1", QDate(1, 1, 1), std::nullopt},
        {"+9999999", base, std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the typed text in a failure, since the expectation sits in a loop.
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(readTypedDate(QString::fromUtf8(c.typed), c.base, today), c.expected);
    }
}

TEST(TypedDate, RefusesOnTheSpotWhatCannotBecomeADate)
{
    // These need not be dates yet, only beginnings of one: "2027.1" is allowed here although
    // readTypedDate gives nothing for a year and month alone.
    for (const char* allowed : {"", "2", "2027", "2027/", "2027/0", "2027/01/", "2027/01/04", "1/4",
                                "20270104", "+", "+3", "-", "-12", "2027-1-", "2027.1"})
        EXPECT_TRUE(mayBecomeTypedDate(QString::fromUtf8(allowed))) << allowed;
    // Each has gone past what further typing could mend, such as a third separator, a ninth digit
    // or a five-digit year. A lone space is refused as well, although the reader accepts spaces
    // around a whole date.
    for (const char* refused : {"年", "a", "2027/01/04/", "202701045", "2027//", "/", "+3/", "2027/123",
                                "12345/1/1", " ", "+-1", "2027年"})
        EXPECT_FALSE(mayBecomeTypedDate(QString::fromUtf8(refused))) << refused;
}

TEST(TypedDate, ShowsEveryYearWithItsFourDigits)
{
    // Padding keeps year 1 from looking like a short form.
    EXPECT_EQ(typedDateText(QDate(1, 1, 1)), "0001/01/01");
    EXPECT_EQ(typedDateText(QDate(99, 12, 31)), "0099/12/31");
    EXPECT_EQ(typedDateText(QDate(2027, 1, 4)), "2027/01/04");
}

// A shown field with the keyboard, as the user types into it.
struct DateEditTest : ::testing::Test {
    // Must stay the first member: the two fields are created with it as their parent, and it
    // deletes them.
    QWidget window;
    EmptyableDateEdit* edit = new EmptyableDateEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    DateEditTest()
    {
        other->move(0, 40);
        edit->setEmptyStart(QDate(2027, 3, 1), today);
        window.show();
        window.activateWindow();
        // Focus changes reach the fields only while the window is active. An EXPECT is used
        // because the ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    // Sends the keys one by one, so each passes through the field's own refusal, and the first one
    // accepted replaces a selection.
    void type(const char* keys) { QTest::keyClicks(edit, QString::fromUtf8(keys)); }
};

TEST_F(DateEditTest, AnEmptyFieldTakesATypedDateWhenConfirmed)
{
    QSignalSpy changed(edit, &EmptyableDateEdit::dateChanged);
    EXPECT_EQ(edit->text(), "");
    type("2027/01/04");
    EXPECT_EQ(edit->text(), "2027/01/04");
    EXPECT_FALSE(edit->date());            // not yet confirmed
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->date(), QDate(2027, 1, 4));
    EXPECT_EQ(changed.count(), 1);

    // A keystroke that cannot make a date is refused.
    edit->selectAll();
    // The refused "x" leaves the selection in place, so the "1" still replaces the whole old text.
    type("x1/7");
    EXPECT_EQ(edit->text(), "1/7");
    // Leaving the field confirms too; the field shows the date in full.
    other->setFocus();
    // The year is today's, 2026, not that of the date confirmed before, 2027.
    EXPECT_EQ(edit->date(), QDate(2026, 1, 7));
    EXPECT_EQ(edit->text(), "2026/01/07");
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DateEditTest, EscapeAndTextThatIsNoDateLeaveTheDateAsItWas)
{
    edit->setDate(QDate(2027, 1, 4));
    // Created after setDate, so it counts only what the typing causes.
    QSignalSpy changed(edit, &EmptyableDateEdit::dateChanged);
    edit->selectAll();
    type("2028/2/2");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "2027/01/04");
    EXPECT_EQ(edit->date(), QDate(2027, 1, 4));
    // Taking typing back is no mistake, so nothing is said about it.
    EXPECT_FALSE(QToolTip::isVisible());

    // A confirmed text that is no date is said to be so, not dropped without a word.
    for (const auto confirm : {+[](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); },
                               +[](QWidget* w) { w->parentWidget()->findChildren<QLineEdit*>().back()->setFocus(); }}) {
        // The second way of confirming has left the focus on the other field, and the first may be
        // followed by it, so each round takes the focus back.
        edit->setFocus();
        edit->selectAll();
        type("2027/02/30");
        confirm(edit);
        EXPECT_EQ(edit->text(), "2027/01/04");
        EXPECT_EQ(changed.count(), 0);
        // Waits, as the tip need not be up the moment the confirmation returns.
        QTRY_VERIFY(QToolTip::isVisible());
        EXPECT_TRUE(QToolTip::text().contains("2027/02/30")) << QToolTip::text().toStdString();
        // Otherwise the second round could pass on the tip of the first.
        QToolTip::hideText();
    }

    // Counting from the date shown.
    edit->selectAll();
    // The typed text has replaced the shown date, yet the count still starts at the confirmed 4
    // January and gives the 7th.
    type("+3");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->date(), QDate(2027, 1, 7));
}

TEST_F(DateEditTest, EmptiesByTheClearButtonOrByDeletingTheText)
{
    edit->setDate(QDate(2027, 1, 4));
    QSignalSpy changed(edit, &EmptyableDateEdit::dateChanged);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Deleting the text is only typing; the date goes when it is confirmed.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->date());
    EXPECT_EQ(changed.count(), 1);

    // Setting the date from code sends no signal: the count goes from 1 to 2 over this call and
    // the clearing together.
    edit->setDate(QDate(2027, 1, 4));
    // Unlike deleting the text, this empties the date at once, without a Return.
    edit->actions().front()->trigger();   // the clear button
    EXPECT_FALSE(edit->date());
    EXPECT_EQ(changed.count(), 2);

    // "+3" in an empty field counts from today.
    type("+3");
    QTest::keyClick(edit, Qt::Key_Return);
    // 18 December 2026; the start given for an empty field, 1 March 2027, serves the calendar and
    // not the counting.
    EXPECT_EQ(edit->date(), today.addDays(3));
}

TEST_F(DateEditTest, AFieldThatMayNotBeEmptyKeepsItsDate)
{
    edit->setAllowEmpty(false);
    edit->setDate(QDate(1, 1, 1));
    EXPECT_EQ(edit->text(), "0001/01/01");
    // With emptying forbidden the button is hidden, which leaves deleting the text as the way to
    // try it.
    EXPECT_FALSE(edit->actions().front()->isVisible());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->date(), QDate(1, 1, 1));
    EXPECT_EQ(edit->text(), "0001/01/01");
    // The tip names the date that was kept, since there is no typed text to quote.
    QTRY_VERIFY(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("0001/01/01")) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

TEST_F(DateEditTest, TheCalendarOpensAtTheDateOrTheStartOfAnEmptyField)
{
    QSignalSpy changed(edit, &EmptyableDateEdit::dateChanged);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = edit->calendar();
    // Stops the test here, because the lines below use the pointer.
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    // The field is empty, so the calendar shows the month passed to setEmptyStart in the fixture.
    EXPECT_EQ(calendar->yearShown(), 2027);
    EXPECT_EQ(calendar->monthShown(), 3);
    // Stands in for the user choosing a day; it must close the calendar and confirm with a single
    // signal.
    emit calendar->activated(QDate(2027, 3, 9));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(edit->date(), QDate(2027, 3, 9));
    EXPECT_EQ(changed.count(), 1);

    edit->setDate(QDate(5, 6, 7));
    edit->showCalendar();
    // The same calendar is used again and must move to the new date; year 5 must stay 5 and not
    // become a year of some century.
    EXPECT_EQ(calendar->yearShown(), 5);
    EXPECT_EQ(calendar->selectedDate(), QDate(5, 6, 7));
    calendar->hide();
}

} // namespace
} // namespace tarnel
