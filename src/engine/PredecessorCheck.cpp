// The tree-wide predecessor check in near-linear time.
//
// Tasks are visited as the check walks them (a parent before its children, siblings from the last to
// the first); each task's list is checked, then inherited by the tasks below it. Three facts make
// this fast without changing a single result:
// - A task's list at its check is its own list, the lists of its ancestors below the top level
//   (handed down before those ancestors were checked) and its parent's final list. The parent's
//   final numbers have already passed the check in an ancestor's place and always pass again.
// - "Depends on" (a task on its parent and on the tasks it lists) only loses reach during the check:
//   what a task inherits it already reached through its parent. So a predecessor that would close
//   a loop lies in the same strongly connected part of the initial graph as the task; every other
//   predecessor is kept without a search.
// - Inside such a part one search answers each question; the part is split again after each task
//   that needed a search, so a broken loop costs no further searches.
#include "engine/CheckedLinks.h"
#include "engine/PredecessorLists.h"
#include "engine/TaskIndex.h"

#include <algorithm>
#include <cassert>
#include <span>

namespace tarnel {

namespace {

using Number = std::int64_t;
using Numbers = std::vector<Number>;

class TreeCheck {
public:
    TreeCheck(const TaskIndex& index, ReplacedLists* replaced)
        : m_index(index)
        , m_replaced(replaced)
        , m_count(index.count())
        , m_originalBegin(std::size_t(m_count + 2), 0)
        , m_finalAt(std::size_t(m_count + 1))
        , m_wasCanonical(std::size_t(m_count + 1), false)
        , m_visited(std::size_t(m_count + 1), false)
        , m_links(index)
    {
        assert(index.hasDepthFirstNumbers());
        m_originalNumbers.reserve(index.prevNumberCount());
        m_finalNumbers.reserve(index.prevNumberCount());
        for (Number n = 1; n <= m_count; ++n) {
            const auto i = std::size_t(n);
            const auto listed = index.prevNumbers(n);
            for (const Number q : listed)
                m_mayLoop = m_mayLoop || (q > n && isTask(q));
            m_wasCanonical[i] = isCanonicalPrevText(index.prevTextLength(n), listed);
            const auto begin = m_originalNumbers.size();
            m_originalNumbers.insert(m_originalNumbers.end(), listed.begin(), listed.end());
            std::sort(m_originalNumbers.begin() + std::ptrdiff_t(begin), m_originalNumbers.end());
            m_originalNumbers.erase(std::unique(m_originalNumbers.begin() + std::ptrdiff_t(begin), m_originalNumbers.end()),
                                    m_originalNumbers.end());
            m_originalBegin[i + 1] = m_originalNumbers.size();
        }
        // When every dependency points to an earlier task (a parent, or an earlier task in a list),
        // there is no loop: no task needs a search, and nothing below is needed.
        if (!m_mayLoop)
            return;
        m_top.assign(std::size_t(m_count + 1), 0);
        for (Number n = 1; n <= m_count; ++n)
            m_top[std::size_t(n)] = index.parent(n) ? m_top[std::size_t(index.parent(n))] : n;
        m_component.assign(std::size_t(m_count + 1), 0);
        m_seen.assign(std::size_t(m_count + 1), 0);
        m_position.assign(std::size_t(m_count + 1), 0);
        m_members.reserve(std::size_t(m_count) + 1);   // most tasks are a component of their own
        m_members.emplace_back();
        Numbers all(static_cast<std::size_t>(m_count));
        for (Number n = 1; n <= m_count; ++n)
            all[std::size_t(n - 1)] = n;
        split(all);
    }

    void run()
    {
        // A parent before its children, siblings from the last to the first.
        Numbers stack;
        m_index.forEachChild(0, [&](Number top) { stack.push_back(top); });
        while (!stack.empty()) {
            const Number n = stack.back();
            stack.pop_back();
            visit(n);
            m_index.forEachChild(n, [&](Number child) { stack.push_back(child); });
        }
    }

private:
    const TaskIndex& m_index;
    ReplacedLists* m_replaced;
    Number m_count;
    bool m_mayLoop = false;  // some list names a later task
    // Each list as it was before the check, task n's at [m_originalBegin[n], m_originalBegin[n + 1]).
    Numbers m_originalNumbers;
    std::vector<std::size_t> m_originalBegin;
    // Each list once checked: offset and length in m_finalNumbers.
    Numbers m_finalNumbers;
    std::vector<std::pair<std::size_t, std::size_t>> m_finalAt;
    std::vector<char> m_wasCanonical;   // a list's text before the check was in canonical form
    // Scratch of one task's check.
    Numbers m_candidates;
    Numbers m_kept;
    std::string m_text;
    std::vector<char> m_visited;
    CheckedLinks m_links;
    // Only when a loop may exist: the top-level task above each task (or the task itself), the
    // components, and scratch for searches and splits, stamped so they need no clearing.
    Numbers m_top;
    Numbers m_component;
    std::vector<Numbers> m_members;    // component id to its tasks
    std::vector<Number> m_seen;
    Number m_stamp = 0;
    Numbers m_position;

    bool isTask(Number n) const { return n >= 1 && n <= m_count; }
    std::span<const Number> original(Number n) const
    {
        const auto i = std::size_t(n);
        return {m_originalNumbers.data() + m_originalBegin[i], m_originalBegin[i + 1] - m_originalBegin[i]};
    }
    std::span<const Number> final(Number n) const
    {
        const auto [offset, length] = m_finalAt[std::size_t(n)];
        return {m_finalNumbers.data() + offset, length};
    }
    bool isAncestor(Number a, Number n) const { return a < n && n <= m_index.subtreeEnd(a); }
    Number parentOf(Number n) const { return m_index.parent(n); }

    // What task y depends on right now: its parent and the numbers in its list. An unchecked task
    // whose top-level task has been checked also holds what its ancestors below the top handed down.
    template <typename Visit>
    void forEachEdge(Number y, Visit&& visit) const
    {
        const auto i = std::size_t(y);
        if (parentOf(y))
            visit(parentOf(y));
        const auto listed = [&](std::span<const Number> numbers) {
            for (Number q : numbers)
                if (isTask(q))
                    visit(q);
        };
        if (m_visited[i]) {
            listed(final(y));
            return;
        }
        listed(original(y));
        if (!m_visited[std::size_t(m_top[i])])
            return;
        for (Number b = parentOf(y); b && parentOf(b); b = parentOf(b))
            listed(original(b));
    }

    bool reaches(Number from, Number target)
    {
        const Number component = m_component[std::size_t(target)];
        ++m_stamp;
        Numbers queue{from};
        m_seen[std::size_t(from)] = m_stamp;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            bool found = false;
            forEachEdge(queue[head], [&](Number next) {
                const auto i = std::size_t(next);
                if (found || m_seen[i] == m_stamp || m_component[i] != component)
                    return;
                found = next == target;
                m_seen[i] = m_stamp;
                queue.push_back(next);
            });
            if (found)
                return true;
        }
        return false;
    }

    // Splits the given tasks, which share one component, into the strongly connected components of
    // the graph as it is now (Tarjan's algorithm without recursion).
    void split(const Numbers& nodes)
    {
        if (nodes.empty())
            return;
        const Number oldComponent = m_component[std::size_t(nodes.front())];
        ++m_stamp;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            m_seen[std::size_t(nodes[k])] = m_stamp;
            m_position[std::size_t(nodes[k])] = Number(k);
        }
        // The edges inside the component, by position: node k's at [edgeBegin[k], edgeBegin[k + 1]).
        Numbers edges;
        std::vector<std::size_t> edgeBegin(nodes.size() + 1, 0);
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            forEachEdge(nodes[k], [&](Number next) {
                if (m_seen[std::size_t(next)] == m_stamp && m_component[std::size_t(next)] == oldComponent)
                    edges.push_back(m_position[std::size_t(next)]);
            });
            edgeBegin[k + 1] = edges.size();
        }

        Numbers order(nodes.size(), -1);
        Numbers low(nodes.size(), 0);
        std::vector<char> onStack(nodes.size(), false);
        Numbers stack;
        std::vector<std::pair<Number, std::size_t>> frames;   // node position, next edge
        Number counter = 0;
        for (std::size_t root = 0; root < nodes.size(); ++root) {
            if (order[root] >= 0)
                continue;
            frames.emplace_back(Number(root), 0);
            order[root] = low[root] = counter++;
            stack.push_back(Number(root));
            onStack[root] = true;
            while (!frames.empty()) {
                auto& [v, edge] = frames.back();
                const auto vi = std::size_t(v);
                if (edgeBegin[vi] + edge < edgeBegin[vi + 1]) {
                    const auto w = std::size_t(edges[edgeBegin[vi] + edge++]);
                    if (order[w] < 0) {
                        order[w] = low[w] = counter++;
                        stack.push_back(Number(w));
                        onStack[w] = true;
                        frames.emplace_back(Number(w), 0);
                    } else if (onStack[w]) {
                        low[vi] = std::min(low[vi], order[w]);
                    }
                    continue;
                }
                if (low[vi] == order[vi]) {
                    const Number id = Number(m_members.size());
                    m_members.emplace_back();
                    Number w;
                    do {
                        w = stack.back();
                        stack.pop_back();
                        onStack[std::size_t(w)] = false;
                        m_component[std::size_t(nodes[std::size_t(w)])] = id;
                        m_members.back().push_back(nodes[std::size_t(w)]);
                    } while (w != v);
                }
                const Number finished = v;
                frames.pop_back();
                if (!frames.empty()) {
                    const auto parent = std::size_t(frames.back().first);
                    low[parent] = std::min(low[parent], low[std::size_t(finished)]);
                }
            }
        }
    }

    void visit(Number x)
    {
        const auto i = std::size_t(x);
        const Number parent = parentOf(x);
        const std::span<const Number> parentFinal = parent ? final(parent) : std::span<const Number>{};

        m_candidates.assign(original(x).begin(), original(x).end());
        for (Number b = parent; b && parentOf(b); b = parentOf(b))
            m_candidates.insert(m_candidates.end(), original(b).begin(), original(b).end());
        m_candidates.insert(m_candidates.end(), parentFinal.begin(), parentFinal.end());
        std::sort(m_candidates.begin(), m_candidates.end());
        m_candidates.erase(std::unique(m_candidates.begin(), m_candidates.end()), m_candidates.end());

        m_kept.clear();
        bool searched = false;
        for (Number q : m_candidates) {
            if (std::binary_search(parentFinal.begin(), parentFinal.end(), q)) {
                m_kept.push_back(q);
                continue;
            }
            if (!isTask(q) || q == x || isAncestor(q, x))
                continue;
            if (m_mayLoop && m_component[std::size_t(q)] == m_component[i]) {
                searched = true;
                if (reaches(q, x))
                    continue;
            }
            m_kept.push_back(q);
        }
        m_finalAt[i] = {m_finalNumbers.size(), m_kept.size()};
        m_finalNumbers.insert(m_finalNumbers.end(), m_kept.begin(), m_kept.end());
        m_visited[i] = true;

        const auto before = original(x);
        const bool numbersStand = m_wasCanonical[i] && std::equal(m_kept.begin(), m_kept.end(), before.begin(), before.end());
        if (m_links.active()) {
            m_links.keep(x, m_kept, parent ? final(parent) : std::span<const Number>{});
            if (!numbersStand || !m_links.stand(x)) {
                writePrevNumbers(m_kept, m_text);
                replacePredecessors(m_index.row(x), m_text, m_links.text(), m_replaced);
            }
        } else if (!numbersStand) {
            writePrevNumbers(m_kept, m_text);
            replacePrevTasks(m_index.row(x), m_text, m_replaced);
        }

        if (searched) {
            const Numbers members = std::move(m_members[std::size_t(m_component[i])]);
            split(members);
        }
    }
};

} // namespace

void checkPrevTasks(Project& project, ReplacedLists* replaced)
{
    // One walk gives both the index and the rebuilt map.
    const TaskIndex index(project.rows, project.noToRowMap.size());
    project.noToRowMap = index.numberMap();
    project.tracedRowNoToPrevMap.clear();
    checkPrevTasks(index, replaced);
}

void checkPrevTasks(const TaskIndex& index, ReplacedLists* replaced)
{
    TreeCheck(index, replaced).run();
}

} // namespace tarnel
