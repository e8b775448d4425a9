// What a line on screen or on paper shows of a text that may be as long as a pasted book.
#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace tarnel {

// Bytes of a text that a line is ever measured or drawn with: far more than any window is wide,
// far less than takes a layout engine noticeable time.
inline constexpr std::size_t shownTextBytes = 4096;

// The text as it is when it fits; else its first shownTextBytes bytes (ending on a whole
// character) and "…". Where the whole text matters (the editor, the file) it is used as it is.
QString shownText(std::string_view text);

} // namespace tarnel
