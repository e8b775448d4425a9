// Templates through the process's translator, then their placeholders filled in.
#include "document/text/MessageText.h"

#include <cstddef>

namespace tarnel {

namespace {

MessageTranslator currentTranslator = nullptr;

} // namespace

void setMessageTranslator(MessageTranslator translator) { currentTranslator = translator; }

std::string translated(const char* text, std::initializer_list<std::string_view> args)
{
    const std::string pattern = currentTranslator ? currentTranslator(text) : std::string(text);
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // "{n}" names argument n, 0 to 9; any other brace is text, as in "右花括号“}”".
        const bool isPlaceholder = pattern[i] == '{' && i + 2 < pattern.size()
                                   && pattern[i + 2] == '}' && pattern[i + 1] >= '0'
                                   && std::size_t(pattern[i + 1] - '0') < args.size();
        if (isPlaceholder) {
            result += args.begin()[pattern[i + 1] - '0'];
            i += 2;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

} // namespace tarnel
