// The task tree read once into flat arrays by task number, so that the passes of a recalculation
// need not walk the tasks again: on a large project every walk over the tasks costs memory traffic.
#pragma once

#include "engine/NoToRowMap.h"
#include "engine/PredecessorLinks.h"
#include "engine/Row.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace tarnel {

// The shape and the predecessor lists of a tree numbered 1, 2, 3, ... depth-first, where each
// task's subtree is the run of numbers n .. subtreeEnd(n). Non-owning; stale after any change of
// shape or of a list.
class TaskIndex {
public:
    using Number = std::int64_t;

    // Reads the tree in one depth-first walk. The expected number of tasks, when known, saves
    // growing the arrays step by step.
    explicit TaskIndex(const RowList& rows, std::size_t expectedCount = 0);

    // Whether the tasks were numbered 1, 2, 3, ... depth-first. Nothing else holds when not.
    bool hasDepthFirstNumbers() const { return m_inOrder; }

    Number count() const { return Number(m_rows.size()) - 1; }
    Row& row(Number n) const { return *m_rows[std::size_t(n)]; }
    // 0 at the top level.
    Number parent(Number n) const { return m_parent[std::size_t(n)]; }
    // The last number in n's subtree: n itself when it has no subtasks, count() for 0.
    Number subtreeEnd(Number n) const { return m_subtreeEnd[std::size_t(n)]; }
    bool hasSubtasks(Number n) const { return subtreeEnd(n) > n; }
    // The numbers of n's list in text order, duplicates kept, as forEachPrevNumber reads them.
    std::span<const Number> prevNumbers(Number n) const
    {
        const auto i = std::size_t(n);
        return {m_prevNumbers.data() + m_prevBegin[i], m_prevBegin[i + 1] - m_prevBegin[i]};
    }
    // The length of task n's text of typed links.
    std::size_t linkTextLength(Number n) const
    {
        return std::size_t(n) < m_linkTextLength.size() ? m_linkTextLength[std::size_t(n)] : 0;
    }
    // Whether any task has a % complete.
    bool hasProgress() const { return m_hasProgress; }
    // Whether any task has a text of typed links, whatever tasks they name.
    bool hasTypedLinks() const { return m_anyLinkText; }
    // The link of each of n's numbers, in the same order; empty unless hasTypedLinks().
    std::span<const PrevLink> prevLinks(Number n) const
    {
        if (!m_anyLinkText)
            return {};
        const auto i = std::size_t(n);
        return {m_links.data() + m_prevBegin[i], m_prevBegin[i + 1] - m_prevBegin[i]};
    }
    std::size_t prevTextLength(Number n) const { return m_prevTextLength[std::size_t(n)]; }
    // How many numbers all the lists hold together.
    std::size_t prevNumberCount() const { return m_prevNumbers.size(); }

    // Calls visit with each child of n in order; n = 0 for the top-level tasks.
    template <typename Visit>
    void forEachChild(Number n, Visit&& visit) const
    {
        for (Number child = n + 1; child <= subtreeEnd(n); child = subtreeEnd(child) + 1)
            visit(child);
    }

    NoToRowMap numberMap() const;

    // Fetches task n (n >= 0) ahead of its turn in a walk in an order of its own; a number past
    // the last fetches the last task. Without a branch: the compiler drops a fetch under one.
    void prefetch(Number n) const { prefetchRow(m_rows[std::size_t(std::min(n, count()))]); }

private:
    std::vector<Row*> m_rows{nullptr};          // by number; 0 stands for the top level
    // Numbers of tasks in 32 bits: the arrays are read by every pass of a large recalculation.
    std::vector<std::uint32_t> m_parent{0};
    std::vector<std::uint32_t> m_subtreeEnd{0};
    std::vector<std::size_t> m_prevBegin{0, 0};
    std::vector<Number> m_prevNumbers;
    std::vector<std::size_t> m_prevTextLength{0};
    // Beside m_prevNumbers from the first task with a typed link on; a plan without any pays nothing.
    std::vector<PrevLink> m_links;
    bool m_anyLinkText = false;
    std::vector<std::uint32_t> m_linkTextLength;   // by number, from the same task on
    bool m_inOrder = true;
    bool m_hasProgress = false;

    void add(Row& row);
};

} // namespace tarnel
