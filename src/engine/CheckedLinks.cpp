// Typed links through the predecessor check.
#include "engine/CheckedLinks.h"

#include <algorithm>

namespace tarnel {

// Gives each task's checked predecessor numbers their type and lag, gathers the typed links in one
// shared array and writes them as text. A parent must go through keep before its children, which
// read its stored links and flag. The text belongs to the latest keep, so stand must be asked
// about that same task before the next one.
CheckedLinks::CheckedLinks(const TaskIndex& index)
    : m_index(index)
    , m_keptAt(index.hasTypedLinks() ? std::size_t(index.count() + 1) : 0)
    , m_typedAbove(m_keptAt.size(), false)
{
}

std::optional<PrevLink> CheckedLinks::ownLink(Number holder, Number q) const
{
    const auto numbers = m_index.prevNumbers(holder);
    const auto links = m_index.prevLinks(holder);
    // No early exit: if the list names q twice, the last entry wins.
    std::optional<PrevLink> found;
    for (std::size_t k = 0; k < numbers.size(); ++k)
        if (numbers[k] == q)
            found = PrevLink{q, links[k].type, links[k].lag};
    return found;
}

std::span<const PrevLink> CheckedLinks::keptOf(Number x) const
{
    const auto [offset, length] = m_keptAt[std::size_t(x)];
    return std::span(m_kept).subspan(offset, length);
}

void CheckedLinks::keep(Number x, std::span<const Number> kept, std::span<const Number> parentKept)
{
    const Number parent = m_index.parent(x);
    const auto own = m_index.prevLinks(x);
    const bool typedHere = std::any_of(own.begin(), own.end(), [](const PrevLink& l) { return !l.isPlain(); });
    m_typedAbove[std::size_t(x)] = typedHere || (parent && m_typedAbove[std::size_t(parent)]);
    const std::size_t begin = m_kept.size();
    m_text.clear();
    if (m_typedAbove[std::size_t(x)]) {
        for (const Number q : kept) {
            std::optional<PrevLink> link = ownLink(x, q);
            if (!link && parent && std::binary_search(parentKept.begin(), parentKept.end(), q)) {
                const auto typed = keptOf(parent);
                const auto at = std::find_if(typed.begin(), typed.end(), [q](const PrevLink& l) { return l.no == q; });
                // A number the parent kept without a typed link is plain there, and that settles
                // it: the ancestors are not searched. The link is copied because a later push_back
                // may move m_kept under the span.
                link = at == typed.end() ? PrevLink{q} : *at;
            }
            // Nearest ancestor first; the loop ends before a task that has no parent, so a top
            // task's own list is not consulted.
            for (Number b = parent; !link && b && m_index.parent(b); b = m_index.parent(b))
                link = ownLink(b, q);
            if (link && !link->isPlain()) {
                if (!m_text.empty())
                    m_text += ',';
                appendLinkText(*link, m_text);
                m_kept.push_back(*link);
            }
        }
    }
    m_keptAt[std::size_t(x)] = {begin, m_kept.size() - begin};
}

bool CheckedLinks::stand(Number x) const
{
    const std::size_t length = m_index.linkTextLength(x);
    if (!m_typedAbove[std::size_t(x)] && length == 0)
        return true;
    // Equal lengths and equal typed links in the same order spare reading the row's text; plain
    // links are skipped because m_kept holds none.
    if (length == m_text.size()) {
        const auto kept = keptOf(x);
        const auto numbers = m_index.prevNumbers(x);
        const auto links = m_index.prevLinks(x);
        std::size_t k = 0;
        bool same = true;
        for (std::size_t n = 0; n < numbers.size() && same; ++n) {
            if (links[n].isPlain())
                continue;
            same = k < kept.size() && kept[k].no == numbers[n] && kept[k].type == links[n].type
                   && kept[k].lag == links[n].lag;
            ++k;
        }
        if (same && k == kept.size())
            return true;
    }
    return m_index.row(x).prevLinks == m_text;
}

} // namespace tarnel
