// Reading the paper exports' arguments.
#include "document/commandline/PaperRequest.h"

#include <charconv>

namespace tarnel {

namespace {

// Turns the paper exports' arguments into a PaperRequest, or into nothing when any part is wrong.
// The option and two paths have fixed places; the layout options after them may come in any order,
// each at most once.
constexpr std::string_view pdfOption = "--export-pdf";
constexpr std::string_view pngOption = "--export-png";

std::optional<int> pagesWide(const std::string& text)
{
    int value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: `3x` stops before its end, `0` and `51` are out of range,
    // and an empty text or one too large for an int fails in from_chars.
    if (failed != std::errc{} || end != text.data() + text.size() || value < 1 || value > maxPagesWide)
        return std::nullopt;
    return value;
}

std::optional<PaperSize> paperSize(const std::string& text)
{
    // The match is exact, so `a4` gives none.
    if (text == "A4")
        return PaperSize::A4;
    if (text == "A3")
        return PaperSize::A3;
    if (text == "Letter")
        return PaperSize::Letter;
    return std::nullopt;
}

} // namespace

bool isPaperRequest(std::span<const std::string> args)
{
    return !args.empty() && (args[0] == pdfOption || args[0] == pngOption);
}

std::optional<PaperRequest> readPaperRequest(std::span<const std::string> args)
{
    if (!isPaperRequest(args) || args.size() < 3 || args[1].starts_with('-') || args[2].starts_with('-'))
        return std::nullopt;
    PaperRequest request;
    request.pdf = args[0] == pdfOption;
    request.outPath = args[1];
    request.projectPath = args[2];
    // pagesWide starts at 1, which can also be asked for, so a repeat needs this flag; portrait
    // and paper show by themselves that they were set.
    bool pagesGiven = false;
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& option = args[i];
        // An option lacking its value, like a repeated or unknown one, ends in the last branch.
        const bool hasValue = i + 1 < args.size();
        if (option == "--portrait" && !request.portrait) {
            request.portrait = true;
        } else if (option == "--pages-wide" && hasValue && !pagesGiven) {
            const auto pages = pagesWide(args[++i]);
            if (!pages)
                return std::nullopt;
            request.pagesWide = *pages;
            pagesGiven = true;
        } else if (option == "--paper" && hasValue && !request.paper) {
            request.paper = paperSize(args[++i]);
            if (!request.paper)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return request;
}

} // namespace tarnel
