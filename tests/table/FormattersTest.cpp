// What the cell formatters let through while typing, and the texts they show.
#include "table/Formatters.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnel {
namespace {

// Checks the cell formatters from two sides, with tables of cases. One test asks whether a
// half-typed text may stand in the cell, the other which text is shown for a stored value. Both go
// through the common formatter interface, so one loop serves every column.
struct TypingCase {
    const char* name;
    // Only a reference: the formatters must be declared before the table and outlive it.
    const CellFormatter& formatter;
    std::vector<QString> accepted;
    std::vector<QString> rejected;
};

TEST(Formatters, AcceptWhatTheirPatternsAllowWhileTyping)
{
    const StartTimeFormatter start;
    const EndTimeFormatter end;
    const DaysFormatter days;
    const PrevTasksFormatter prev;
    // Days may run to 400 digits, but a leading zero before another digit or a third decimal is
    // refused. Start time stays below 1, while end time may reach 1.00 and no further.
    const std::vector<TypingCase> cases = {
        {"start time", start, {"", "0", "0.", "0.5", "0.99", ".", ".25"}, {"1", "0.999", "00", "a"}},
        {"end time", end, {"", "1", "1.", "1.0", "1.00", "0.75"}, {"1.5", "1.000", "2"}},
        {"days", days, {"", "0", "12", "12.5", "12.50", ".5", QString(400, u'9')},
         {"00", "012", "1.234", "-1", "1e5"}},
        // Predecessors take any typing; the commit says what it cannot use.
        {"predecessors", prev, {"", "1,2,3", ",,", "12,", "1，2", "0", "20SS", "20+2", "1 2"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& text : c.accepted)
            EXPECT_TRUE(c.formatter.isPartialStringValid(text)) << text.toStdString();
        for (const auto& text : c.rejected)
            EXPECT_FALSE(c.formatter.isPartialStringValid(text)) << text.toStdString();
    }
}

TEST(Formatters, ShowTheirTexts)
{
    const StartTimeFormatter start;
    const EndTimeFormatter end;
    const DaysFormatter days;
    const PrevTasksFormatter prev;
    // Numbers are padded to two decimals, so 3 shows as 3.00. Zero is replaced: an end of 0 shows
    // as 1.00 and days of 0.00 as 0.01, yet days without any digit show as 0.0.
    const struct {
        const CellFormatter& formatter;
        QString value;
        QString shown;
    } cases[] = {
        {start, "0.50", "0.50"},  {start, "", ""},
        {end, "0", "1.00"},       {end, "0.00", "1.00"},   {end, "0.50", "0.50"},
        {days, "0.00", "0.01"},   {days, "3", "3.00"},     {days, ".", "0.0"},
        {days, "", "0.0"},        {days, "2.5", "2.50"},   {prev, "1，2", "1,2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.formatter.stringForObjectValue(c.value), c.shown) << c.value.toStdString();
}

} // namespace
} // namespace tarnel
