// The text of typed links, and the predecessor cell.
#include "engine/PredecessorLinks.h"

#include "engine/PredecessorLists.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarnel {

namespace {

// Converts link text to PrevLink values and back. A piece is read from front to back, cutting off
// the view what has been understood, and anything left at the end makes the piece invalid. The two
// texts of a task complete each other: prevTasks says which numbers exist, prevLinks only how some
// of them are linked. So a links text drops plain links, while a cell still shows their bare
// numbers.
constexpr std::string_view linkTypeCodes[] = {"FS", "SS", "FF", "SF"};

void skipSpaces(std::string_view& text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
}

std::size_t digitsAtFront(std::string_view text)
{
    std::size_t count = 0;
    while (count < text.size() && text[count] >= '0' && text[count] <= '9')
        ++count;
    return count;
}

// An unsigned decimal number with an optional fraction: "2", "0.5", ".5", "2.".
std::optional<double> readLagNumber(std::string_view& text)
{
    const std::size_t whole = digitsAtFront(text);
    std::size_t length = whole;
    if (length < text.size() && text[length] == '.')
        length += 1 + digitsAtFront(text.substr(length + 1));
    // A lone "." has length 1 and no whole digits, so it is no number. On failure the caller's
    // view stays as it was, because the prefix is removed only after the conversion has succeeded.
    if (length == 0 || (length == 1 && whole == 0))
        return std::nullopt;
    // from_chars takes no "2." or ".5": read the digits around the point apart.
    std::string digits(text.substr(0, length));
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    if (digits.back() == '.')
        digits.pop_back();
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    text.remove_prefix(length);
    return value;
}

} // namespace

std::string_view linkTypeCode(LinkType type)
{
    // The table stands in the order of LinkType's values, so the value is the index. linkTypeOf
    // relies on the same order to turn an index back into a type.
    return linkTypeCodes[std::size_t(type)];
}

std::optional<LinkType> linkTypeOf(std::string_view code)
{
    // A code cut short, such as the single S of "5S", ends here, before code[1] is read.
    if (code.size() != 2)
        return std::nullopt;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const char letters[] = {upper(code[0]), upper(code[1])};
    for (std::size_t k = 0; k < std::size(linkTypeCodes); ++k)
        if (linkTypeCodes[k] == std::string_view(letters, 2))
            return LinkType(k);
    return std::nullopt;
}

std::optional<PrevLink> readLinkPiece(std::string_view piece)
{
    skipSpaces(piece);
    const std::size_t digits = digitsAtFront(piece);
    if (digits == 0)
        return std::nullopt;
    PrevLink link;
    link.no = readPrevPiece(piece.substr(0, digits));
    piece.remove_prefix(digits);
    skipSpaces(piece);
    if (piece.empty())
        return link;
    const auto type = linkTypeOf(piece.substr(0, 2));
    if (!type)
        return std::nullopt;   // a lag needs a type before it
    link.type = *type;
    piece.remove_prefix(2);
    skipSpaces(piece);
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        const bool lead = piece.front() == '-';
        piece.remove_prefix(1);
        skipSpaces(piece);
        const auto lag = readLagNumber(piece);
        if (!lag || !std::isfinite(*lag) || *lag > maxLagDays)
            return std::nullopt;
        link.lag = lead ? -*lag : *lag;
        if (link.lag == 0)
            link.lag = 0;   // no "-0" lag
        skipSpaces(piece);
        if (!piece.empty() && (piece.front() == 'd' || piece.front() == 'D'))
            piece.remove_prefix(1);
        skipSpaces(piece);
    }
    // Leftovers refuse the whole piece: "5SS2" has no sign before the 2, and "5SSd" has a d
    // without a lag.
    if (!piece.empty())
        return std::nullopt;
    return link;
}

void appendLinkText(const PrevLink& link, std::string& text)
{
    // Fixed notation can be long: 5e-324 takes 326 characters. The buffer has room for that, so
    // the end pointers are used without checking for an error.
    char buffer[400];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, link.no).ptr);
    if (link.isPlain())
        return;
    text += linkTypeCode(link.type);
    if (link.lag == 0)
        return;
    // The sign is written apart from the magnitude because to_chars puts no plus before a number,
    // and readLinkPiece accepts a lag only after a sign.
    text += link.lag < 0 ? '-' : '+';
    // The shortest digits that read back as the same lag, without an exponent the cell cannot read.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(link.lag), std::chars_format::fixed);
    text.append(buffer, end.ptr);
}

std::vector<PrevLink> readPrevLinks(std::string_view text)
{
    std::vector<PrevLink> links;
    forEachPrevLink(text, [&links](const PrevLink& link) { links.push_back(link); });
    return links;
}

std::string prevLinksText(std::span<const PrevLink> links)
{
    std::string text;
    for (const PrevLink& link : links) {
        if (link.isPlain())
            continue;
        // Testing the text instead of the position keeps the commas right when plain links are
        // skipped: a plain 5 followed by 7FF-1 gives "7FF-1", with no comma in front.
        if (!text.empty())
            text += ',';
        appendLinkText(link, text);
    }
    return text;
}

PrevLink linkTo(std::string_view prevLinks, std::int64_t no)
{
    PrevLink found{no};
    // Each match overwrites the one before, so "5SS,5FF" yields 5FF for number 5.
    forEachPrevLink(prevLinks, [&](const PrevLink& link) {
        if (link.no == no)
            found = link;
    });
    return found;
}

std::string predecessorCellText(std::string_view prevTasks, std::string_view prevLinks)
{
    // Without links the list is returned exactly as it stands. Otherwise it is rebuilt number by
    // number: "3,5,7" with "5SS+2" becomes "3,5SS+2,7", and a link to a number outside the list is
    // not shown.
    if (prevLinks.empty())
        return std::string(prevTasks);
    const std::vector<PrevLink> links = readPrevLinks(prevLinks);
    std::string text;
    forEachPrevNumber(prevTasks, [&](std::int64_t no) {
        if (!text.empty())
            text += ',';
        const auto typed = std::find_if(links.begin(), links.end(),
                                        [no](const PrevLink& link) { return link.no == no; });
        appendLinkText(typed == links.end() ? PrevLink{no} : *typed, text);
    });
    return text;
}

std::string linksWithin(std::string_view prevLinks, std::string_view prevTasks)
{
    if (prevLinks.empty())
        return {};
    const std::vector<std::int64_t> numbers = readPrevNumbers(prevTasks);
    std::vector<PrevLink> kept;
    // A later link to the same number replaces an earlier one, as a later key does in a file.
    forEachPrevLink(prevLinks, [&](const PrevLink& link) {
        if (std::find(numbers.begin(), numbers.end(), link.no) == numbers.end())
            return;
        // Erasing first leaves one link per number, as prevLinksText expects. With
        // "7FF-1,5SS,5FF,9SF" and the list "5,7", 5FF replaces 5SS, 9SF is dropped, and sorting
        // gives "5FF,7FF-1". A later plain "5" would also remove 5SS and then be left out of the
        // text itself.
        std::erase_if(kept, [&](const PrevLink& earlier) { return earlier.no == link.no; });
        kept.push_back(link);
    });
    std::sort(kept.begin(), kept.end(), [](const PrevLink& a, const PrevLink& b) { return a.no < b.no; });
    return prevLinksText(kept);
}

} // namespace tarnel
