// The predecessor links among the rows a redraw shows, found once per redraw.
#pragma once

#include "engine/PredecessorLinks.h"

#include <span>
#include <vector>

namespace tarnel {

struct Row;

// A link from the predecessor's shown row to the successor's.
struct Link {
    int from;
    int to;
    LinkType type = LinkType::FinishToStart;
};

// The links the diagram draws, in drawing order: successors in table order, each one's
// predecessors in the order of its list. A link a task inherits from its parent is drawn to the
// parent only. Rows are found through a number-to-row map, so building costs the number of links.
class LinkGraph {
public:
    LinkGraph() = default;
    explicit LinkGraph(std::span<const Row* const> rows);

    const std::vector<Link>& links() const { return m_links; }
    // Positions in links() of the links into and out of a shown row; none for a row outside.
    std::span<const int> into(int row) const;
    std::span<const int> outOf(int row) const;

private:
    std::vector<Link> m_links;
    std::vector<int> m_intoStart;     // per row + 1: links into row r are m_intoStart[r] ..
    std::vector<int> m_outOfStart;    // per row + 1, into m_outOf
    std::vector<int> m_outOf;
    std::vector<int> m_ordered;       // 0 .. links - 1, for into()
};

} // namespace tarnel
