// Cutting a long text down to what a line can show.
#include "platform/ShownText.h"

namespace tarnel {

QString shownText(std::string_view text)
{
    if (text.size() <= shownTextBytes)
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    std::size_t end = shownTextBytes;
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(text.data(), qsizetype(end)) + QChar(0x2026);
}

} // namespace tarnel
