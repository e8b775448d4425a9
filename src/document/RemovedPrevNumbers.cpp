// Counting the numbers a recalculation removed from predecessor lists, and naming their tasks.
#include "document/RemovedPrevNumbers.h"

#include "document/text/MessageText.h"

#include <cstdint>
#include <set>
#include <unordered_set>

namespace tarnel {

std::string removedPrevNumbersText(const ReplacedLists& corrected)
{
    constexpr std::size_t namedTasks = 10;
    std::unordered_set<const Row*> seen;
    std::set<std::int64_t> tasks;   // by number, as the table shows them
    std::size_t removed = 0;
    for (const auto& [task, before, links] : corrected) {
        // A list replaced twice: what it had at first counts.
        if (!seen.insert(task).second)
            continue;
        const auto now = readPrevNumbers(task->prevTasks);
        const auto had = readPrevNumbers(before);
        const std::set<std::int64_t> gone = [&] {
            std::set<std::int64_t> numbers(had.begin(), had.end());
            for (const auto n : now)
                numbers.erase(n);
            return numbers;
        }();
        if (gone.empty())
            continue;
        removed += gone.size();
        tasks.insert(task->no);
    }
    if (removed == 0)
        return {};
    std::string named;
    std::size_t namedCount = 0;
    for (const auto n : tasks) {
        if (namedCount++ == namedTasks)
            break;
        named += (named.empty() ? "" : "、") + std::to_string(n);
    }
    if (tasks.size() > namedTasks)
        return translated("{0} 个序号，来自任务 {1} 等 {2} 个任务",
                          {std::to_string(removed), named, std::to_string(tasks.size())});
    return translated("{0} 个序号，来自任务 {1}", {std::to_string(removed), named});
}

} // namespace tarnel
