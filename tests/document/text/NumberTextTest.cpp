// Reading and showing numbers in the C locale.
#include "document/text/NumberText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace tarnel {
namespace {

// Compares readNumber and twoDecimals with literal values and with printf. Reading takes the
// complete text or nothing: spaces, a comma, a bare sign or a hexadecimal prefix give an empty
// result, while values too large or too small for a double still give a number.
TEST(NumberText, ReadsOnlyAWholeDecimalNumber)
{
    struct Case { const char* text; std::optional<double> number; };
    const Case cases[] = {
        {"0.", 0},       {".5", 0.5},     {"2", 2},         {"2.50", 2.5},   {"0.01", 0.01},
        {"-1.5", -1.5},  {"+2", 2},       {"1e3", 1000},    {"2.5E-1", 0.25}, {"007", 7},
        {"", {}},        {".", {}},       {" 2", {}},       {"2 ", {}},      {"2,5", {}},
        {"1e", {}},      {"+-2", {}},     {"-", {}},        {"inf", {}},     {"nan", {}},
        {"0x10", {}},    {"1.2.3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readNumber(c.text), c.number);
    }
}

TEST(NumberText, ReadsNumbersBeyondADoubleAsTheCLibraryDoes)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // 400 digits go well past the roughly 308 decimal places a double can span, so a one before
    // them overflows and a one behind them vanishes.
    const std::string zeros(400, '0');
    struct Case { const char* name; std::string text; double number; };
    // Neither digit count nor exponent decides alone: 0.00001e330 is 1e325 and overflows,
    // 100000e-330 is 1e-325 and becomes 0, and a zero mantissa stays 0 whatever the exponent.
    const Case cases[] = {
        {"many digits", "1" + zeros, infinity},
        {"many digits after leading zeros", "000" + ("1" + zeros), infinity},
        {"leading zeros alone", zeros + "1.5", 1.5},
        {"large exponent", "1e400", infinity},
        {"negative", "-1e400", -infinity},
        {"small mantissa, larger exponent", "0.00001e330", infinity},
        {"exponent beyond 64 bits", "1e99999999999999999999999", infinity},
        {"many decimals", "0." + zeros + "1", 0},
        {"small exponent", "1e-400", 0},
        {"large mantissa, smaller exponent", "100000e-330", 0},
        {"negative exponent beyond 64 bits", "1e-99999999999999999999999", 0},
        {"all zeros with a large exponent", "0e99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readNumber(c.text), c.number);
    }
}

TEST(NumberText, ShowsTwoDecimalsAsPrintfDoes)
{
    EXPECT_EQ(twoDecimals(3), "3.00");
    EXPECT_EQ(twoDecimals(0.01), "0.01");
    // Halves round to even only when they are exact; 2.675 is held as 2.67499...
    const double values[] = {0, -0.0, 0.005, 0.125, 0.375, 2.675, 1.005, 123456.785, -2.5,
                             1e21, std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity()};
    for (double value : values) {
        // The largest double prints 309 digits before the point, so with the decimals and the
        // terminator it needs 313 characters.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.2f", value);   // the test runs in the C locale
        SCOPED_TRACE(expected);
        EXPECT_EQ(twoDecimals(value), expected);
    }
}

} // namespace
} // namespace tarnel
