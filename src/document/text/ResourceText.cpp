// Reading and writing a task's resource text.
#include "document/text/ResourceText.h"

namespace tarnel {

// Splits a resource text at commas and joins names back; nothing is escaped, so only non-empty
// names without a comma survive the round trip.
std::vector<std::string> resourceNames(std::string_view text)
{
    std::vector<std::string> names;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto name = text.substr(0, comma);
        if (!name.empty())
            names.emplace_back(name);
        // The last piece has no comma after it; going on would wrap npos + 1 to 0, remove nothing
        // and loop forever.
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return names;
}

std::string resourceText(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names) {
        if (!text.empty())
            text += ',';
        text += name;
    }
    return text;
}

} // namespace tarnel
