// Reading the tree into the index.
#include "engine/TaskIndex.h"

#include "engine/PredecessorLists.h"
#include "engine/TaskTree.h"

#include <algorithm>

namespace tarnel {

TaskIndex::TaskIndex(const RowList& rows, std::size_t expectedCount)
{
    for (auto* array : {&m_parent, &m_subtreeEnd})
        array->reserve(expectedCount + 1);
    m_rows.reserve(expectedCount + 1);
    m_prevBegin.reserve(expectedCount + 2);
    m_prevTextLength.reserve(expectedCount + 1);
    forEachDepthFirst(rows, [this](Row& row) { add(row); });
    // A subtree's last number is the greatest last number below it; children come after parents.
    for (Number n = count(); n >= 1; --n) {
        auto& end = m_subtreeEnd[std::size_t(n)];
        end = std::max(end, std::uint32_t(n));
        auto& parentEnd = m_subtreeEnd[std::size_t(parent(n))];
        parentEnd = std::max(parentEnd, end);
    }
}

void TaskIndex::add(Row& row)
{
    m_inOrder = m_inOrder && row.no == Number(m_rows.size());
    m_hasProgress = m_hasProgress || row.percentComplete != noPercentComplete;
    m_rows.push_back(&row);
    // Out of order, a parent's number may lie anywhere: nothing but the flag is used then.
    m_parent.push_back(m_inOrder && row.parent ? std::uint32_t(row.parent->no) : 0);
    m_subtreeEnd.push_back(0);
    const std::size_t begin = m_prevNumbers.size();
    forEachPrevNumber(row.prevTasks, [this](Number p) { m_prevNumbers.push_back(p); });
    if (!row.prevLinks.empty() || m_anyLinkText) {
        m_anyLinkText = true;
        m_links.resize(m_prevNumbers.size());
        m_linkTextLength.resize(m_rows.size(), 0);
        m_linkTextLength.back() = std::uint32_t(row.prevLinks.size());
        // Each typed link on the numbers it names; the last of two to one task stands.
        forEachPrevLink(row.prevLinks, [&](const PrevLink& link) {
            for (std::size_t k = begin; k < m_prevNumbers.size(); ++k)
                if (m_prevNumbers[k] == link.no)
                    m_links[k] = link;
        });
    }
    m_prevBegin.push_back(m_prevNumbers.size());
    m_prevTextLength.push_back(row.prevTasks.size());
}

NoToRowMap TaskIndex::numberMap() const
{
    NoToRowMap map;
    map.reserve(std::size_t(count()));
    for (Number n = 1; n <= count(); ++n)
        map.set(n, m_rows[std::size_t(n)]);
    return map;
}

} // namespace tarnel
