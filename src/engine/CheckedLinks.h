// The typed links the tree-wide predecessor check leaves each task, inherited as the lists are.
#pragma once

#include "engine/PredecessorLinks.h"
#include "engine/TaskIndex.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tarnel {

// Follows the check task by task, a parent before its children. Only when some task has a text of
// typed links; a task without typed links of its own or above it is left plain at no cost.
class CheckedLinks {
public:
    using Number = TaskIndex::Number;

    explicit CheckedLinks(const TaskIndex& index);

    bool active() const { return !m_keptAt.empty(); }
    // The links of x's checked numbers `kept`: x's own when its list names the task, else the one
    // its parent's checked list (`parentKept`) has, else that of the nearest ancestor below the
    // top whose list names it.
    void keep(Number x, std::span<const Number> kept, std::span<const Number> parentKept);
    // The text of the typed ones among them.
    const std::string& text() const { return m_text; }
    // Whether x's text is that already: without typed links above it or any of its own, or with
    // the very links it was read with, written as long, it is; else its text is read.
    bool stand(Number x) const;

private:
    const TaskIndex& m_index;
    // Each checked list's typed links, by number ascending: offset and length in m_kept.
    std::vector<PrevLink> m_kept;
    std::vector<std::pair<std::size_t, std::size_t>> m_keptAt;
    // Whether a task or anything above it had a typed link at the start.
    std::vector<char> m_typedAbove;
    std::string m_text;

    std::optional<PrevLink> ownLink(Number holder, Number q) const;
    std::span<const PrevLink> keptOf(Number x) const;
};

} // namespace tarnel
