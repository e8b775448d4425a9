// Predecessor lists, as the renumbering and the recalculation use them.
#include "engine/PredecessorLists.h"

#include "engine/PredecessorLinks.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <unordered_map>

namespace tarnel {

namespace {

bool isAncestorNumber(const Row& row, std::int64_t number)
{
    for (const Row* ancestor = row.parent; ancestor; ancestor = ancestor->parent)
        if (ancestor->no == number)
            return true;
    return false;
}

} // namespace

std::int64_t readPrevPiece(std::string_view piece)
{
    bool negative = false;
    if (piece.front() == '+' || piece.front() == '-') {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty())
        return 0;
    // Up to 18 digits cannot leave 64 bits: no overflow test per digit.
    if (piece.size() <= 18) {
        std::int64_t value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9')
                return 0;
            value = value * 10 + (c - '0');
        }
        return negative ? -value : value;
    }
    // Accumulate as a negative number so that the lowest 64-bit value still fits.
    std::int64_t value = 0;
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    for (char c : piece) {
        if (c < '0' || c > '9')
            return 0;
        const int digit = c - '0';
        if (value < (lowest + digit) / 10)
            return 0;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == lowest)
            return 0;
        value = -value;
    }
    return value;
}

std::vector<std::int64_t> readPrevNumbers(std::string_view text)
{
    std::vector<std::int64_t> numbers;
    forEachPrevNumber(text, [&numbers](std::int64_t n) { numbers.push_back(n); });
    return numbers;
}

void writePrevNumbers(std::span<const std::int64_t> numbers, std::string& text)
{
    text.clear();
    for (auto number : numbers) {
        if (!text.empty())
            text += ',';
        char digits[24];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }
}

bool isCanonicalPrevText(std::size_t textLength, std::span<const std::int64_t> numbers)
{
    std::size_t length = numbers.empty() ? 0 : numbers.size() - 1;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        if (numbers[k] < 1 || (k > 0 && numbers[k] <= numbers[k - 1]))
            return false;
        for (std::int64_t rest = numbers[k]; rest > 0; rest /= 10)
            ++length;
    }
    // Any sign, leading zero or empty piece would make the text longer.
    return textLength == length;
}

std::string joinPrevNumbers(const std::set<std::int64_t>& numbers)
{
    const std::vector<std::int64_t> ascending(numbers.begin(), numbers.end());
    std::string text;
    writePrevNumbers(ascending, text);
    return text;
}

namespace {

// Whether `target` is among the numbers that number `from` depends on, directly or through other
// tasks: a task depends on itself, its ancestors and the tasks listed by any of them.
bool dependsOn(const NoToRowMap& map, std::int64_t from, std::int64_t target)
{
    const auto size = std::int64_t(map.size());
    // Only numbers 1 to size are expanded: a search over a whole large project allocates nothing
    // per task.
    std::vector<bool> expanded(std::size_t(size) + 1);
    std::vector<std::int64_t> pending{from};
    while (!pending.empty()) {
        const auto n = pending.back();
        pending.pop_back();
        const Row* task = map.find(n);
        if (n > size || !task || expanded[std::size_t(n)])
            continue;
        expanded[std::size_t(n)] = true;
        for (const Row* seed = task; seed; seed = seed->parent) {
            const Row* seedTask = map.find(seed->no);
            if (!seedTask)
                continue;
            if (seed->no == target)
                return true;
            forEachPrevNumber(seedTask->prevTasks,
                              [&pending](std::int64_t listed) { pending.push_back(listed); });
        }
    }
    return false;
}

} // namespace

void checkOneTask(Project& project, Row& row)
{
    const auto highest = rebuildNoToRowMap(project);
    project.tracedRowNoToPrevMap.clear();
    std::set<std::int64_t> kept;
    for (auto p : readPrevNumbers(row.prevTasks)) {
        if (p <= 0 || p > highest || isAncestorNumber(row, p) || dependsOn(project.noToRowMap, p, row.no))
            continue;
        kept.insert(p);
    }
    replacePrevTasks(row, joinPrevNumbers(kept), nullptr);
}

namespace {

std::string_view withoutSpaces(std::string_view piece)
{
    while (!piece.empty() && piece.front() == ' ')
        piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ')
        piece.remove_suffix(1);
    return piece;
}

bool isAncestor(const Row* ancestor, const Row& row)
{
    for (const Row* above = row.parent; above; above = above->parent)
        if (above == ancestor)
            return true;
    return false;
}

} // namespace

std::expected<TypedPredecessors, PrevTasksRefusal> checkTypedPrevTasks(Project& project, const Row& row,
                                                                       std::string_view text)
{
    using Reason = PrevTasksRefusal::Reason;
    // Nothing changes the tree between two numbers, so one map serves them all.
    const auto highest = rebuildNoToRowMap(project);
    std::map<std::int64_t, PrevLink> kept;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view piece = withoutSpaces(text.substr(0, comma));
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        if (piece.empty())
            continue;
        const auto link = readLinkPiece(piece);
        if (!link)
            return std::unexpected(PrevTasksRefusal{Reason::NotATaskNumber, std::string(piece)});
        // The task is named by its digits as typed, whatever link the piece gives it.
        const auto refused = [&](Reason reason) {
            const auto digits = std::find_if(piece.begin(), piece.end(), [](char c) { return c < '0' || c > '9'; });
            return std::unexpected(PrevTasksRefusal{reason, std::string(piece.begin(), digits)});
        };
        const std::int64_t p = link->no;
        const Row* named = p >= 1 && p <= highest ? project.noToRowMap.find(p) : nullptr;
        if (!named)
            return refused(Reason::NoSuchTask);
        if (named == &row)
            return refused(Reason::Itself);
        if (isAncestor(named, row))
            return refused(Reason::Ancestor);
        if (isAncestor(&row, *named))
            return refused(Reason::Subtask);
        if (dependsOn(project.noToRowMap, p, row.no))
            return refused(Reason::Loop);
        kept[p] = *link;
    }
    std::vector<std::int64_t> numbers;
    std::vector<PrevLink> links;
    for (const auto& [p, link] : kept) {
        numbers.push_back(p);
        links.push_back(link);
    }
    TypedPredecessors typed;
    writePrevNumbers(numbers, typed.prevTasks);
    typed.prevLinks = prevLinksText(links);
    return typed;
}

void replacePrevTasks(Row& row, std::string_view text, ReplacedLists* replaced)
{
    if (row.prevTasks == text)
        return;
    const std::string links = linksWithin(row.prevLinks, text);
    replacePredecessors(row, text, links, replaced);
}

void replacePredecessors(Row& row, std::string_view prevTasks, std::string_view prevLinks,
                         ReplacedLists* replaced)
{
    if (row.prevTasks == prevTasks && row.prevLinks == prevLinks)
        return;
    CompactText oldTasks = std::exchange(row.prevTasks, CompactText(prevTasks));
    CompactText oldLinks = std::exchange(row.prevLinks, CompactText(prevLinks));
    if (replaced)
        replaced->push_back({&row, std::move(oldTasks), std::move(oldLinks)});
}

NoToRowMap numberMapOf(const RowList& list)
{
    NoToRowMap map;
    std::int64_t highest = 0;
    buildNumberMap(list, map, highest);
    return map;
}

namespace {

// Each old number's new number, for the tasks of the old map that are still in the tree.
class NewNumbers {
public:
    // Old numbers 1 .. expected are held in a plain array, others in a hash map.
    explicit NewNumbers(std::size_t expected) : m_dense(expected + 1, 0) {}

    void set(std::int64_t old, std::int64_t now)
    {
        if (old >= 1 && std::uint64_t(old) < m_dense.size())
            m_dense[std::size_t(old)] = now;
        else
            m_sparse[old] = now;
    }
    // 0 when the number named no task, or a task that left the tree.
    std::int64_t find(std::int64_t old) const
    {
        if (old >= 1 && std::uint64_t(old) < m_dense.size())
            return m_dense[std::size_t(old)];
        const auto found = m_sparse.find(old);
        return found == m_sparse.end() ? 0 : found->second;
    }

private:
    std::vector<std::int64_t> m_dense;
    std::unordered_map<std::int64_t, std::int64_t> m_sparse;
};

// Every list rewritten to the new numbers, in canonical form. One buffer for every list and one
// for every text, each taking turns with the lists it replaces: a large project's change of shape
// would otherwise spend its time allocating.
void rewritePrevTasks(RowList& list, const NewNumbers& newNumbers, ReplacedLists* replaced)
{
    std::vector<std::int64_t> renumbered;
    std::string text;
    forEachDepthFirst(list, [&](Row& row) {
        if (row.prevTasks.empty())
            return;
        renumbered.clear();
        forEachPrevNumber(row.prevTasks, [&](std::int64_t n) {
            if (const auto now = newNumbers.find(n))
                renumbered.push_back(now);
        });
        std::sort(renumbered.begin(), renumbered.end());
        renumbered.erase(std::unique(renumbered.begin(), renumbered.end()), renumbered.end());
        writePrevNumbers(renumbered, text);
        if (row.prevLinks.empty()) {
            replacePrevTasks(row, text, replaced);
            return;
        }
        // The links follow their tasks to the new numbers.
        std::vector<PrevLink> links = readPrevLinks(row.prevLinks);
        std::erase_if(links, [&](PrevLink& link) {
            link.no = newNumbers.find(link.no);
            return link.no == 0;
        });
        std::sort(links.begin(), links.end(), [](const PrevLink& a, const PrevLink& b) { return a.no < b.no; });
        replacePredecessors(row, text, linksWithin(prevLinksText(links), text), replaced);
    });
}

} // namespace

void renumberAndRewrite(Project& project, const NoToRowMap& oldMap, ReplacedLists* replaced)
{
    // One walk numbers the tasks, rebuilds noToRowMap and finds each old number's new one; a
    // second rewrites the lists: on a large project every walk costs memory traffic. A task still
    // carries the number the old map knows it by, so the old map's task for a number is in the
    // tree exactly when the walk meets it under that number.
    NewNumbers newNumbers(oldMap.size());
    project.noToRowMap.clear();
    project.noToRowMap.reserve(oldMap.size());
    std::int64_t counter = 1;
    forEachDepthFirst(project.rows, [&](Row& row) {
        if (oldMap.find(row.no) == &row)
            newNumbers.set(row.no, counter);
        row.no = counter++;
        project.noToRowMap.set(row.no, &row);
    });
    project.tracedRowNoToPrevMap.clear();
    rewritePrevTasks(project.rows, newNumbers, replaced);
}

void renumberingPass(Project& project, const NoToRowMap& oldMap, ReplacedLists* replaced)
{
    renumberAndRewrite(project, oldMap, replaced);
    checkPrevTasks(project, replaced);
}

void shortRenumberingPass(Project& project)
{
    std::int64_t counter = 1;
    renumber(project.rows, counter);
    rebuildNoToRowMap(project);
}

} // namespace tarnel
