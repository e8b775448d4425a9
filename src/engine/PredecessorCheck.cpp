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
#include "engine/PredecessorLists.h"

#include <algorithm>
#include <cassert>

namespace tarnel {

namespace {

using Number = std::int64_t;
using Numbers = std::vector<Number>;

Numbers sortedUnique(Numbers numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

class TreeCheck {
public:
    explicit TreeCheck(Project& project)
        : m_count(Number(countRows(project.rows)))
        , m_task(std::size_t(m_count + 1))
        , m_parent(std::size_t(m_count + 1), 0)
        , m_top(std::size_t(m_count + 1), 0)
        , m_subtreeEnd(std::size_t(m_count + 1), 0)
        , m_original(std::size_t(m_count + 1))
        , m_final(std::size_t(m_count + 1))
        , m_visited(std::size_t(m_count + 1), false)
        , m_component(std::size_t(m_count + 1), 0)
        , m_seen(std::size_t(m_count + 1), 0)
        , m_position(std::size_t(m_count + 1), 0)
    {
        forEachDepthFirst(project.rows, [this](Row& row) {
            assert(row.no >= 1 && row.no <= m_count && !m_task[std::size_t(row.no)]);
            const auto n = std::size_t(row.no);
            m_task[n] = &row;
            m_parent[n] = row.parent ? row.parent->no : 0;
            m_top[n] = row.parent ? m_top[std::size_t(m_parent[n])] : row.no;
            m_original[n] = sortedUnique(readPrevNumbers(row.prevTasks));
        });
        // Numbers run depth-first, so a subtree is a run of numbers.
        for (Number n = m_count; n >= 1; --n) {
            auto& end = m_subtreeEnd[std::size_t(n)];
            end = std::max(end, n);
            if (const Number p = m_parent[std::size_t(n)])
                m_subtreeEnd[std::size_t(p)] = std::max(m_subtreeEnd[std::size_t(p)], end);
        }
        Numbers all(static_cast<std::size_t>(m_count));
        for (Number n = 1; n <= m_count; ++n)
            all[std::size_t(n - 1)] = n;
        m_members.emplace_back();
        split(all);
    }

    void run(RowList& rows)
    {
        std::vector<Row*> stack;
        for (auto& row : rows)
            stack.push_back(row.get());
        while (!stack.empty()) {
            Row* row = stack.back();
            stack.pop_back();
            visit(row->no);
            for (auto& child : row->children)
                stack.push_back(child.get());
        }
    }

private:
    Number m_count;
    std::vector<Row*> m_task;
    Numbers m_parent;        // 0 at the top level
    Numbers m_top;           // the top-level task above (or the task itself)
    Numbers m_subtreeEnd;
    std::vector<Numbers> m_original;   // each list as it was before the check
    std::vector<Numbers> m_final;      // each list once checked
    std::vector<char> m_visited;
    Numbers m_component;
    std::vector<Numbers> m_members;    // component id to its tasks
    // Scratch for searches and splits, stamped so they need no clearing.
    std::vector<Number> m_seen;
    Number m_stamp = 0;
    Numbers m_position;

    bool isTask(Number n) const { return n >= 1 && n <= m_count; }
    bool isAncestor(Number a, Number n) const { return a < n && n <= m_subtreeEnd[std::size_t(a)]; }

    // What task y depends on right now: its parent and the numbers in its list. An unchecked task
    // whose top-level task has been checked also holds what its ancestors below the top handed down.
    template <typename Visit>
    void forEachEdge(Number y, Visit&& visit) const
    {
        const auto i = std::size_t(y);
        if (m_parent[i])
            visit(m_parent[i]);
        const auto listed = [&](const Numbers& numbers) {
            for (Number q : numbers)
                if (isTask(q))
                    visit(q);
        };
        if (m_visited[i]) {
            listed(m_final[i]);
            return;
        }
        listed(m_original[i]);
        if (!m_visited[std::size_t(m_top[i])])
            return;
        for (Number b = m_parent[i]; b && m_parent[std::size_t(b)]; b = m_parent[std::size_t(b)])
            listed(m_original[std::size_t(b)]);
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
        std::vector<Numbers> adjacent(nodes.size());
        ++m_stamp;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            m_seen[std::size_t(nodes[k])] = m_stamp;
            m_position[std::size_t(nodes[k])] = Number(k);
        }
        for (std::size_t k = 0; k < nodes.size(); ++k)
            forEachEdge(nodes[k], [&](Number next) {
                if (m_seen[std::size_t(next)] == m_stamp && m_component[std::size_t(next)] == oldComponent)
                    adjacent[k].push_back(m_position[std::size_t(next)]);
            });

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
                if (edge < adjacent[vi].size()) {
                    const auto w = std::size_t(adjacent[vi][edge++]);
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
        const Number parent = m_parent[i];
        const Numbers* parentFinal = parent ? &m_final[std::size_t(parent)] : nullptr;

        Numbers candidates = m_original[i];
        for (Number b = parent; b && m_parent[std::size_t(b)]; b = m_parent[std::size_t(b)])
            candidates.insert(candidates.end(), m_original[std::size_t(b)].begin(),
                              m_original[std::size_t(b)].end());
        if (parentFinal)
            candidates.insert(candidates.end(), parentFinal->begin(), parentFinal->end());
        candidates = sortedUnique(std::move(candidates));

        Numbers kept;
        bool searched = false;
        for (Number q : candidates) {
            if (parentFinal && std::binary_search(parentFinal->begin(), parentFinal->end(), q)) {
                kept.push_back(q);
                continue;
            }
            if (!isTask(q) || q == x || isAncestor(q, x))
                continue;
            if (m_component[std::size_t(q)] == m_component[i]) {
                searched = true;
                if (reaches(q, x))
                    continue;
            }
            kept.push_back(q);
        }
        m_task[i]->prevTasks = joinPrevNumbers(std::set<Number>(kept.begin(), kept.end()));
        m_final[i] = std::move(kept);
        m_visited[i] = true;
        if (searched) {
            const Numbers members = std::move(m_members[std::size_t(m_component[i])]);
            split(members);
        }
    }
};

} // namespace

void checkPrevTasks(Project& project)
{
    rebuildNoToRowMap(project);
    project.tracedRowNoToPrevMap.clear();
    TreeCheck(project).run(project.rows);
}

} // namespace tarnel
