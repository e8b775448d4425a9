// The date field that can be empty.
#include "platform/EmptyableDateEdit.h"

#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(EmptyableDateEdit, HoldsADayOrNothing)
{
    EmptyableDateEdit edit;
    QSignalSpy changed(&edit, &EmptyableDateEdit::dateChanged);
    EXPECT_FALSE(edit.date());
    edit.setDate(QDate(2024, 3, 5));
    EXPECT_EQ(edit.date(), QDate(2024, 3, 5));
    EXPECT_EQ(changed.count(), 0);   // only the user's changes are announced

    edit.findChild<QToolButton*>()->click();
    EXPECT_FALSE(edit.date());
    EXPECT_EQ(changed.count(), 1);
}

TEST(EmptyableDateEdit, ThatMayNotBeEmptyAlwaysHoldsADay)
{
    EmptyableDateEdit edit;
    edit.setAllowEmpty(false);
    edit.setDate(std::nullopt);
    EXPECT_TRUE(edit.date());
    EXPECT_TRUE(edit.findChild<QToolButton*>()->isHidden());
}

} // namespace
} // namespace tarnel
