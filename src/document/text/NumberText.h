// Numbers as the task table reads and shows them: always in the C locale, whatever the user's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The whole text read as a decimal number, as the C library reads one in the C locale: no leading
// blank, nothing left over ("0.", ".5", "2" and "2.50" read; "", "." and " 2" do not). A number
// too large for a double reads as infinity, as the C library reads it.
std::optional<double> readNumber(std::string_view text);

// Fixed-point with exactly two decimals, as "%.2f" writes it in the C locale.
std::string twoDecimals(double value);

} // namespace tarnel
