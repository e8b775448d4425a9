// Task number to task, the lookup behind every predecessor list.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tarnel {

struct Row;

// Non-owning; stale after any change of tree shape until it is rebuilt. The numbers 1, 2, 3, ...
// that every renumbered tree has are held in a plain array; other numbers (a file written
// elsewhere) in a hash map.
class NoToRowMap {
public:
    // The task with number n, or null.
    Row* find(std::int64_t n) const
    {
        if (n >= 1 && std::uint64_t(n) <= m_dense.size())
            return m_dense[std::size_t(n - 1)];
        const auto found = m_sparse.find(n);
        return found == m_sparse.end() ? nullptr : found->second;
    }
    // Maps n to the task; a later task with the same number replaces an earlier one.
    void set(std::int64_t n, Row* row)
    {
        if (n >= 1 && std::uint64_t(n) <= m_dense.size()) {
            m_dense[std::size_t(n - 1)] = row;
            return;
        }
        // The next number joins the array, unless it is already among the others.
        if (std::uint64_t(n) == m_dense.size() + 1 && !m_sparse.contains(n)) {
            m_dense.push_back(row);
            return;
        }
        m_sparse[n] = row;
    }
    // Number of entries.
    std::size_t size() const { return m_dense.size() + m_sparse.size(); }
    bool empty() const { return size() == 0; }
    void clear()
    {
        m_dense.clear();
        m_sparse.clear();
    }
    void reserve(std::size_t count) { m_dense.reserve(count); }

private:
    std::vector<Row*> m_dense;                          // numbers 1 .. m_dense.size()
    std::unordered_map<std::int64_t, Row*> m_sparse;    // every other number, all above those
};

} // namespace tarnel
