// Plain predecessor rewrite and checks: memoised recursive traces, the memo emptied for every
// predecessor.
#include "reference/ReferencePredecessorLists.h"

#include "engine/Diagnostics.h"
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"

#include <algorithm>

namespace tarnel::reference {

// Keyed by the task's address, which stays the same when its number changes. Filled after a
// renumbering, it serves as newMap below.
void buildTaskNumberMap(const RowList& list, RowToNoMap& map)
{
    forEachDepthFirst(list, [&map](Row& row) { map[&row] = row.no; });
}

// Each entry goes from old number to task through oldMap, then to the new number through newMap.
// If task 1 was removed, "1,3" becomes "2": 1 has no new number and is dropped, and the old 3 is
// now 2.
void rewritePrevTasks(RowList& list, const NoToRowMap& oldMap, const RowToNoMap& newMap)
{
    forEachDepthFirst(list, [&](Row& row) {
        std::set<std::int64_t> renumbered;
        for (auto n : readPrevNumbers(row.prevTasks)) {
            const Row* old = oldMap.find(n);
            if (!old)
                continue;
            const auto now = newMap.find(old);
            if (now != newMap.end())
                renumbered.insert(now->second);
        }
        row.prevTasks = joinPrevNumbers(renumbered);
        std::vector<PrevLink> links;
        for (PrevLink link : readPrevLinks(row.prevLinks)) {
            const Row* old = oldMap.find(link.no);
            const auto now = old ? newMap.find(old) : newMap.end();
            if (now == newMap.end())
                continue;
            link.no = now->second;
            links.push_back(link);
        }
        // The new numbers may stand in another order than the old ones, so the links are sorted
        // again.
        std::sort(links.begin(), links.end(), [](const PrevLink& a, const PrevLink& b) { return a.no < b.no; });
        row.prevLinks = prevLinksText(links);
    });
}

// Collects n and all that it waits for, directly or through others. Predecessors of its parents
// count too, since a subtask also waits for those.
std::set<std::int64_t> trace(Project& project, std::int64_t n)
{
    auto& memo = project.tracedRowNoToPrevMap;
    if (const auto found = memo.find(n); found != memo.end())
        return found->second;
    if (n > std::int64_t(project.noToRowMap.size()))
        return {};
    // The empty entry ends the recursion when a loop leads back to n. Results inside a loop can
    // then be incomplete: with 1 and 2 waiting for each other, tracing 1 gives {1, 2} but leaves
    // {2} in the memo for 2.
    memo[n] = {};
    const Row* task = project.noToRowMap.find(n);
    if (!task)
        return {};
    std::set<std::int64_t> result;
    for (const Row* seed = task; seed; seed = seed->parent) {
        const auto m = seed->no;
        const Row* seedTask = project.noToRowMap.find(m);
        if (!seedTask)
            continue;
        const std::string prevTasks = seedTask->prevTasks.str();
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

void checkOneTask(Project& project, Row& row)
{
    std::set<std::int64_t> kept;
    for (auto p : readPrevNumbers(row.prevTasks)) {
        // An entry left by another trace may be incomplete or come from lists corrected since, so
        // each predecessor starts with an empty memo.
        project.tracedRowNoToPrevMap.clear();
        const auto highest = rebuildNoToRowMap(project);
        // If p already waits for this task, keeping p would close a loop. This also drops the
        // task's own number.
        if (trace(project, p).contains(row.no))
            continue;
        bool isAncestor = false;
        for (const Row* ancestor = row.parent; ancestor; ancestor = ancestor->parent)
            isAncestor = isAncestor || ancestor->no == p;
        if (p <= 0 || p > highest || isAncestor)
            continue;
        kept.insert(p);
    }
    // Written only after the loop, so each predecessor is judged against the list as it was.
    row.prevTasks = joinPrevNumbers(kept);
    std::vector<PrevLink> links = readPrevLinks(row.prevLinks);
    std::erase_if(links, [&](const PrevLink& link) { return !kept.contains(link.no); });
    row.prevLinks = prevLinksText(links);
}

void checkPrevTasks(Project& project, RowList& list)
{
    // Going from last to first decides which link of a loop is lost: if 1 and 2 name each other, 2
    // is checked first and loses its entry, and 1 keeps its own.
    for (auto index = list.size(); index-- > 0;) {
        Row& row = *list[index];
        reference::checkOneTask(project, row);
        inheritPrevTasks(row);
        checkPrevTasks(project, row.children);
    }
}

} // namespace tarnel::reference
