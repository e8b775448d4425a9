// Predecessor lists, as the renumbering and the recalculation use them.
#include "engine/PredecessorLists.h"

#include "engine/Diagnostics.h"

#include <algorithm>
#include <limits>

namespace tarnel {

namespace {

std::int64_t readPiece(std::string_view piece)
{
    bool negative = false;
    if (piece.front() == '+' || piece.front() == '-') {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty())
        return 0;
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

std::set<std::int64_t> readPrevSet(std::string_view text)
{
    const auto numbers = readPrevNumbers(text);
    return {numbers.begin(), numbers.end()};
}

bool isAncestorNumber(const Row& row, std::int64_t number)
{
    for (const Row* ancestor = row.parent; ancestor; ancestor = ancestor->parent)
        if (ancestor->no == number)
            return true;
    return false;
}

} // namespace

std::vector<std::int64_t> readPrevNumbers(std::string_view text)
{
    std::vector<std::int64_t> numbers;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto piece = text.substr(0, comma);
        if (!piece.empty())
            numbers.push_back(readPiece(piece));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return numbers;
}

std::string joinPrevNumbers(const std::set<std::int64_t>& numbers)
{
    std::string text;
    for (auto number : numbers) {
        if (!text.empty())
            text += ',';
        text += std::to_string(number);
    }
    return text;
}

void rewritePrevTasks(RowList& list, const NoToRowMap& oldMap, const RowToNoMap& newMap)
{
    forEachDepthFirst(list, [&](Row& row) {
        std::set<std::int64_t> renumbered;
        for (auto n : readPrevSet(row.prevTasks)) {
            const auto old = oldMap.find(n);
            if (old == oldMap.end())
                continue;
            const auto now = newMap.find(old->second);
            if (now != newMap.end())
                renumbered.insert(now->second);
        }
        row.prevTasks = joinPrevNumbers(renumbered);
    });
}

std::set<std::int64_t> trace(Project& project, std::int64_t n)
{
    auto& memo = project.tracedRowNoToPrevMap;
    if (const auto found = memo.find(n); found != memo.end())
        return found->second;
    if (n > std::int64_t(project.noToRowMap.size()))
        return {};
    memo[n] = {};   // in progress: a loop back to n contributes nothing
    const auto task = project.noToRowMap.find(n);
    if (task == project.noToRowMap.end())
        return {};
    std::set<std::int64_t> result;
    for (const Row* seed = task->second; seed; seed = seed->parent) {
        const auto m = seed->no;
        const auto seedTask = project.noToRowMap.find(m);
        if (seedTask == project.noToRowMap.end())
            continue;
        const std::string& prevTasks = seedTask->second->prevTasks;
        if (diagnosticsEnabled())
            diag("seed.prevTasks:::" + prevTasks);
        if (!prevTasks.empty())
            for (auto q : readPrevNumbers(prevTasks)) {
                const auto traced = trace(project, q);
                result.insert(traced.begin(), traced.end());
            }
        result.insert(m);
    }
    memo[n] = result;
    return result;
}

std::set<std::int64_t> predecessorClosure(Project& project, std::int64_t n)
{
    auto& memo = project.tracedRowNoToPrevMap;
    if (const auto found = memo.find(n); found != memo.end())
        return found->second;
    if (n > std::int64_t(project.noToRowMap.size()))
        return {};
    memo[n] = {};
    std::set<std::int64_t> result;
    const auto task = project.noToRowMap.find(n);
    if (task != project.noToRowMap.end() && !task->second->prevTasks.empty()) {
        for (auto p : readPrevNumbers(task->second->prevTasks)) {
            if (p == 0)
                continue;
            result.insert(p);
            const auto reached = predecessorClosure(project, p);
            result.insert(reached.begin(), reached.end());
        }
    }
    memo[n] = result;
    return result;
}

void checkOneTask(Project& project, Row& row)
{
    std::set<std::int64_t> kept;
    for (auto p : readPrevNumbers(row.prevTasks)) {
        project.tracedRowNoToPrevMap.clear();
        const auto highest = rebuildNoToRowMap(project);
        if (trace(project, p).contains(row.no))
            continue;
        if (p <= 0 || p > highest || isAncestorNumber(row, p))
            continue;
        kept.insert(p);
    }
    row.prevTasks = joinPrevNumbers(kept);
}

void inheritPrevTasks(Row& row)
{
    auto numbers = readPrevSet(row.prevTasks);
    for (const Row* ancestor = row.parent; ancestor; ancestor = ancestor->parent) {
        const auto inherited = readPrevNumbers(ancestor->prevTasks);
        numbers.insert(inherited.begin(), inherited.end());
    }
    numbers.erase(0);
    row.prevTasks = joinPrevNumbers(numbers);

    forEachDepthFirst(row.children, [](Row& child) {
        auto merged = readPrevSet(child.parent->prevTasks);
        const auto own = readPrevNumbers(child.prevTasks);
        merged.insert(own.begin(), own.end());
        merged.erase(0);
        child.prevTasks = joinPrevNumbers(merged);
    });
}

void checkPrevTasks(Project& project, RowList& list)
{
    for (auto index = list.size(); index-- > 0;) {
        Row& row = *list[index];
        checkOneTask(project, row);
        inheritPrevTasks(row);
        checkPrevTasks(project, row.children);
    }
}

NoToRowMap numberMapOf(const RowList& list)
{
    NoToRowMap map;
    std::int64_t highest = 0;
    buildNumberMap(list, map, highest);
    return map;
}

void renumberingPass(Project& project, const NoToRowMap& oldMap)
{
    std::int64_t counter = 1;
    renumber(project.rows, counter);
    RowToNoMap newMap;
    buildTaskNumberMap(project.rows, newMap);
    rebuildNoToRowMap(project);
    project.tracedRowNoToPrevMap.clear();
    rewritePrevTasks(project.rows, oldMap, newMap);
    checkPrevTasks(project, project.rows);
}

void shortRenumberingPass(Project& project)
{
    std::int64_t counter = 1;
    renumber(project.rows, counter);
    rebuildNoToRowMap(project);
}

} // namespace tarnel
