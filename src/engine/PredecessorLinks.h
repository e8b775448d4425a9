// Links of a kind other than finish-to-start, or with a lag (`prevLinks`): reading and writing their
// text, and the predecessor cell that shows them with the plain numbers.
//
// A task's `prevTasks` keeps every number it waits for, so that a reader that knows nothing of
// link types still sees each dependency. `prevLinks` holds only the links that are not a plain
// finish-to-start without lag, in the cell's own form ("5SS+2,7FF-1,9SF"), ascending by number.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// What of the predecessor a task's start is measured from, and what of the task it gives.
enum class LinkType : std::uint8_t {
    FinishToStart,
    StartToStart,
    FinishToFinish,
    StartToFinish,
};

struct PrevLink {
    std::int64_t no = 0;
    LinkType type = LinkType::FinishToStart;
    double lag = 0;   // working days; negative for a lead

    bool isPlain() const { return type == LinkType::FinishToStart && lag == 0; }
    friend bool operator==(const PrevLink&, const PrevLink&) = default;
};

// A lag beyond this many working days either way is refused when typed: the calendar spans about
// 2.6 million working days, and a larger lag could only push a task off it.
inline constexpr double maxLagDays = 1e6;

// "FS", "SS", "FF", "SF".
std::string_view linkTypeCode(LinkType type);
std::optional<LinkType> linkTypeOf(std::string_view code);

// One piece of a typed list: a task number, optionally followed by a type (letters in either
// case) and a lag in working days with an optional "d": "5", "5ss", "7FF-1", "12FS+0.5d". Spaces
// may stand between the parts. None when the piece is not of that form or the lag is not finite
// or beyond maxLagDays.
std::optional<PrevLink> readLinkPiece(std::string_view piece);

// The piece in canonical form: the bare number for a plain link, else "5SS", "7FF-1", "12FS+0.5".
void appendLinkText(const PrevLink& link, std::string& text);

// The links of a `prevLinks` text, in text order. Pieces that do not read as links are skipped.
template <typename Use>
void forEachPrevLink(std::string_view text, Use&& use);
std::vector<PrevLink> readPrevLinks(std::string_view text);
// The `prevLinks` text of links ascending by number, each once: the plain ones are left out.
std::string prevLinksText(std::span<const PrevLink> links);

// The link to `no` in a `prevLinks` text; a plain one when the text has none.
PrevLink linkTo(std::string_view prevLinks, std::int64_t no);

// What the predecessor cell shows: each number of the list, in its order, with its link.
std::string predecessorCellText(std::string_view prevTasks, std::string_view prevLinks);

// The `prevLinks` text without the links to numbers that `prevTasks` does not hold, and in
// canonical form.
std::string linksWithin(std::string_view prevLinks, std::string_view prevTasks);

template <typename Use>
void forEachPrevLink(std::string_view text, Use&& use)
{
    while (!text.empty()) {
        const auto comma = text.find(',');
        if (comma != 0)
            if (const auto link = readLinkPiece(text.substr(0, comma)))
                use(*link);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
}

} // namespace tarnel
