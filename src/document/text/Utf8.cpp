// Strict UTF-8 decoding.
#include "document/text/Utf8.h"

namespace tarnel {

// Turns the bytes at the start of a text into one code point, and checks a whole text by decoding
// and stepping on by each returned length. A length of 0 signals failure, so a caller must test it
// before advancing.
CodePoint decodeUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;   // below this the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot lead.
        return {0, 0};
    }
    if (text.size() < length)
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {0, 0};
    return {value, length};
}

bool isValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const auto codePoint = decodeUtf8(text);
        if (codePoint.length == 0)
            return false;
        text.remove_prefix(codePoint.length);
    }
    return true;
}

} // namespace tarnel
