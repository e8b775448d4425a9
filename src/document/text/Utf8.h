// Decoding UTF-8 one code point at a time, strictly: no overlong forms, surrogates or values
// beyond U+10FFFF.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnel {

struct CodePoint {
    char32_t value;
    std::size_t length;   // bytes taken; 0 when the bytes at the start are not valid UTF-8
};

// The code point at the start of a non-empty text.
CodePoint decodeUtf8(std::string_view text);

bool isValidUtf8(std::string_view text);

} // namespace tarnel
