// Long texts cut down to what a line shows, on a whole character.
#include "platform/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnel {
namespace {

TEST(ShownText, KeepsWhatFitsAndCutsTheRestOnAWholeCharacter)
{
    EXPECT_EQ(shownText("设计 design"), QStringLiteral("设计 design"));
    const std::string exactly(shownTextBytes, 'x');
    EXPECT_EQ(shownText(exactly), QString::fromStdString(exactly));

    const std::string longer = exactly + "y";
    EXPECT_EQ(shownText(longer), QString::fromStdString(exactly) + QChar(0x2026));

    // "名" takes three bytes: one that would be cut in two is left out whole.
    std::string chinese(shownTextBytes - 1, 'x');
    chinese += "名称";
    const QString shown = shownText(chinese);
    EXPECT_EQ(shown, QString(int(shownTextBytes - 1), QLatin1Char('x')) + QChar(0x2026));
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
}

} // namespace
} // namespace tarnel
