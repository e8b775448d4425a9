// Escaped XML character data.
#include "document/exchange/XmlText.h"

#include "document/text/Utf8.h"

namespace tarnel {

// Turns UTF-8 text into XML character data: appendXmlText() copies runs of plain ASCII whole and
// decodes the rest one character at a time, with isXmlCharacter() deciding which of those stay.
bool isXmlCharacter(char32_t c)
{
    // Excludes the other control characters below 0x20, the surrogates, and U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendXmlText(std::string& out, std::string_view text)
{
    const auto isPlain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x80 && c != '&' && c != '<' && c != '>') || c == '\t'
               || c == '\n' || c == '\r';
    };
    while (!text.empty()) {
        // Plain ASCII needs neither decoding nor escaping: copy it in runs.
        std::size_t run = 0;
        while (run < text.size() && isPlain(text[run]))
            ++run;
        out.append(text.substr(0, run));
        text.remove_prefix(run);
        if (text.empty())
            break;
        const CodePoint c = decodeUtf8(text);
        // A length of 0 marks bytes that cannot be decoded; stepping over one byte drops it and
        // keeps the loop from standing still.
        const std::size_t length = c.length == 0 ? 1 : c.length;
        if (c.value == '&')
            out += "&amp;";
        else if (c.value == '<')
            out += "&lt;";
        else if (c.value == '>')
            out += "&gt;";
        else if (c.length != 0 && isXmlCharacter(c.value))
            out += text.substr(0, length);
        text.remove_prefix(length);
    }
}

} // namespace tarnel
