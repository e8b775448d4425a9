// Links among the shown rows.
#include "diagram/LinkGraph.h"

#include "engine/PredecessorLists.h"
#include "engine/Row.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace tarnel {

// Links are gathered successor by successor, so those into one row lie side by side in m_links and
// an offset per row is enough to find them. Those out of a row are scattered, so a counting sort
// lists their positions by predecessor.
LinkGraph::LinkGraph(std::span<const Row* const> rows)
{
    const int count = int(rows.size());
    std::unordered_map<std::int64_t, int> shownRowOfNo;
    shownRowOfNo.reserve(rows.size());
    // If a number occurs twice, emplace keeps the first row that has it.
    for (int i = 0; i < count; ++i)
        shownRowOfNo.emplace(rows[std::size_t(i)]->no, i);

    std::vector<std::vector<std::int64_t>> numbers(rows.size());
    for (int i = 0; i < count; ++i)
        numbers[std::size_t(i)] = readPrevNumbers(rows[std::size_t(i)]->prevTasks);
    // True when the direct parent lists the same predecessor, in which case the link is left to
    // the parent. A shown parent's list is already read; a parent that is not shown has its list
    // read here.
    const auto parentLists = [&](const Row& row, std::int64_t no) {
        if (!row.parent)
            return false;
        const auto parent = shownRowOfNo.find(row.parent->no);
        const std::vector<std::int64_t> own = parent == shownRowOfNo.end()
                                                  ? readPrevNumbers(row.parent->prevTasks)
                                                  : std::vector<std::int64_t>{};
        const auto& list = parent == shownRowOfNo.end() ? own : numbers[std::size_t(parent->second)];
        return std::find(list.begin(), list.end(), no) != list.end();
    };

    m_intoStart.assign(rows.size() + 1, 0);
    for (int to = 0; to < count; ++to) {
        m_intoStart[std::size_t(to)] = int(m_links.size());
        const Row& successor = *rows[std::size_t(to)];
        for (std::int64_t no : numbers[std::size_t(to)]) {
            const auto from = shownRowOfNo.find(no);
            // A predecessor that is not among the shown rows gives no link.
            if (from != shownRowOfNo.end() && !parentLists(successor, no))
                m_links.push_back({from->second, to,
                                   successor.prevLinks.empty() ? LinkType::FinishToStart
                                                               : linkTo(successor.prevLinks, no).type});
        }
    }
    // The closing offset lets the last row's range end like the others.
    m_intoStart.back() = int(m_links.size());
    m_ordered.resize(m_links.size());
    // Lets into() return a span of positions, as outOf() does, though its links are already
    // contiguous.
    std::iota(m_ordered.begin(), m_ordered.end(), 0);

    m_outOfStart.assign(rows.size() + 1, 0);
    // Counted one slot late, then summed into starts: links from rows 0, 0 and 2 of three give 0,
    // 2, 0, 1 and then 0, 2, 2, 3.
    for (const Link& link : m_links)
        ++m_outOfStart[std::size_t(link.from) + 1];
    std::partial_sum(m_outOfStart.begin(), m_outOfStart.end(), m_outOfStart.begin());
    m_outOf.resize(m_links.size());
    std::vector<int> next(m_outOfStart.begin(), m_outOfStart.end() - 1);
    // Going through the links in order keeps each row's outgoing links in drawing order.
    for (int i = 0; i < int(m_links.size()); ++i)
        m_outOf[std::size_t(next[std::size_t(m_links[std::size_t(i)].from)]++)] = i;
}

std::span<const int> LinkGraph::into(int row) const
{
    // One is added to the row instead of taken from the size, which is 0 in a default-made graph
    // and would wrap around.
    if (row < 0 || std::size_t(row) + 1 >= m_intoStart.size())
        return {};
    const auto begin = m_ordered.begin() + m_intoStart[std::size_t(row)];
    return {begin, begin + (m_intoStart[std::size_t(row) + 1] - m_intoStart[std::size_t(row)])};
}

// The span points into this graph's own storage, so it must not outlive the graph or its
// reassignment.
std::span<const int> LinkGraph::outOf(int row) const
{
    if (row < 0 || std::size_t(row) + 1 >= m_outOfStart.size())
        return {};
    const auto begin = m_outOf.begin() + m_outOfStart[std::size_t(row)];
    return {begin, begin + (m_outOfStart[std::size_t(row) + 1] - m_outOfStart[std::size_t(row)])};
}

} // namespace tarnel
