// Subtasks inheriting their ancestors' predecessors, with the links they have there.
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"

#include <algorithm>

namespace tarnel {

namespace {

// Merges the predecessor numbers of a task and of its ancestors into one ascending set without
// duplicates, writes it back to the task, then passes it down the subtree level by level. Each
// child reads only its parent's stored list, so a parent has to be rewritten before its children
// are visited. Numbers and links are kept as two texts and handed to replacePredecessors together.
std::set<std::int64_t> prevSetOf(std::string_view text)
{
    const auto numbers = readPrevNumbers(text);
    return {numbers.begin(), numbers.end()};
}

} // namespace

void inheritPrevTasks(Row& row, ReplacedLists* replaced)
{
    // The links of each number: the task's own, else the nearest ancestor's that names it.
    const auto linksOf = [](const Row& task, const std::set<std::int64_t>& numbers) {
        std::vector<PrevLink> links;
        for (const std::int64_t n : numbers) {
            PrevLink link{n};
            // The search starts at the task itself, and a holder counts as soon as its prevTasks
            // names the number, even with no entry for it in prevLinks.
            for (const Row* holder = &task; holder; holder = holder->parent) {
                const auto listed = readPrevNumbers(holder->prevTasks);
                if (std::find(listed.begin(), listed.end(), n) != listed.end()) {
                    link = linkTo(holder->prevLinks, n);
                    break;
                }
            }
            links.push_back(link);
        }
        return prevLinksText(links);
    };
    const auto hasLinksAbove = [](const Row& task) {
        for (const Row* holder = &task; holder; holder = holder->parent)
            if (!holder->prevLinks.empty())
                return true;
        return false;
    };

    auto numbers = prevSetOf(row.prevTasks);
    for (const Row* ancestor = row.parent; ancestor; ancestor = ancestor->parent) {
        const auto inherited = readPrevNumbers(ancestor->prevTasks);
        numbers.insert(inherited.begin(), inherited.end());
    }
    numbers.erase(0);
    // With no links text on the task or above it, every link is plain, so the search up the tree
    // is skipped and an empty text is written.
    const bool typed = hasLinksAbove(row);
    replacePredecessors(row, joinPrevNumbers(numbers), typed ? linksOf(row, numbers) : std::string(),
                        replaced);

    forEachDepthFirst(row.children, [&](Row& child) {
        auto merged = prevSetOf(child.parent->prevTasks);
        const auto own = readPrevNumbers(child.prevTasks);
        merged.insert(own.begin(), own.end());
        merged.erase(0);
        // The parent's list now holds everything above it, with its links.
        std::string links;
        if (!child.prevLinks.empty() || !child.parent->prevLinks.empty()) {
            std::vector<PrevLink> kept;
            // prevLinks leaves plain links out, so the child's own number list decides whose link
            // counts. A child listing a plain 5 under a parent with 5SS stays plain; a child not
            // listing 5 gets 5SS.
            for (const std::int64_t n : merged)
                kept.push_back(std::find(own.begin(), own.end(), n) != own.end() ? linkTo(child.prevLinks, n)
                                                                                  : linkTo(child.parent->prevLinks, n));
            links = prevLinksText(kept);
        }
        replacePredecessors(child, joinPrevNumbers(merged), links, replaced);
    });
}

} // namespace tarnel
