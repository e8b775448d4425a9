// Numbers as the task table reads and shows them, in the C locale.
#include "document/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace tarnel {

namespace {

// Whether a decimal text (digits with an optional point, then an optional exponent; no sign) that a
// double cannot hold is too large rather than too small: whether its leading digit stands at or
// above the units. Such a text always has a digit other than 0.
bool isTooLarge(std::string_view text)
{
    const auto exponentAt = std::min(text.find_first_of("eE"), text.size());
    const auto mantissa = text.substr(0, exponentAt);
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto lead = mantissa.find_first_not_of("0.");
    // The power of ten of the leading digit before the exponent.
    const auto power = lead < point ? std::int64_t(point - lead - 1) : -std::int64_t(lead - point);
    if (exponentAt == text.size())
        return power >= 0;
    auto exponentText = text.substr(exponentAt + 1);
    const bool negative = exponentText.front() == '-';
    if (exponentText.front() == '+' || negative)
        exponentText.remove_prefix(1);
    std::int64_t exponent = 0;
    if (std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent).ec
        != std::errc{})
        return !negative;   // an exponent beyond 64 bits outweighs any mantissa
    // power ± exponent >= 0, without overflowing.
    return negative ? exponent <= power : exponent >= -power;
}

} // namespace

std::optional<double> readNumber(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || negative))
        text.remove_prefix(1);
    // Only digits and a point may start a decimal number: no blank, second sign, "inf" or "nan".
    if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() || error == std::errc::invalid_argument)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        value = isTooLarge(text) ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

std::string twoDecimals(double value)
{
    // The largest double has 309 digits before the point.
    char digits[320];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    return {digits, end};
}

} // namespace tarnel
