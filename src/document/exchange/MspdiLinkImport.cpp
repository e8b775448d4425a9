// Reading MSPDI predecessor links.
#include "document/exchange/MspdiLinkImport.h"

#include "document/text/MessageText.h"
#include "document/text/NumberText.h"
#include "document/exchange/MspdiFormat.h"
#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tarnel {

namespace {

// The link types by their number in the file: 0 FF, 1 FS, 2 SF, 3 SS.
std::optional<LinkType> linkTypeOfMspdi(long long type)
{
    // Other numbers give none, which importLinks reports and replaces with finish-to-start.
    switch (type) {
    case 0: return LinkType::FinishToFinish;
    case 1: return LinkType::FinishToStart;
    case 2: return LinkType::StartToFinish;
    case 3: return LinkType::StartToStart;
    }
    return std::nullopt;
}

} // namespace

void importLinks(const MspdiTaskRecords& records, double secondsPerDay, MspdiImportReport& report)
{
    // Needs the final row numbers, since they serve as keys here and are written into the rows.
    for (const MspdiTaskRecord& task : records.tasks) {
        std::map<std::int64_t, PrevLink> links;   // the later link to a task stands
        for (const MspdiTaskRecord::Link& link : task.links) {
            const MspdiTaskRecord* predecessor = records.find(link.uid);
            // A predecessor is missing when no kept task has its UID, which includes tasks skipped
            // on import. Such a link is dropped with a remark and the rest go on.
            if (!predecessor || link.crossProject) {
                report.add(translated("{0}的前置任务（UID {1}）不在文件中，没有导入",
                                      {MspdiImportReport::taskName(*task.row), link.uid}));
                continue;
            }
            const std::int64_t before = predecessor->row->no;
            const auto type = linkTypeOfMspdi(link.type);
            if (!type)
                report.add(translated("{0}与前置任务 {1} 的关联是“{2}”，改为完成-开始",
                                      {MspdiImportReport::taskName(*task.row), std::to_string(before),
                                       std::to_string(link.type)}));
            // Lags are in tenths of a minute of working time, whatever unit shows them; elapsed
            // and percent lags are another measure.
            const double lag = double(link.lag) * 6 / secondsPerDay;
            // With a day of 28800 seconds, a lag of 4800 is 4800 * 6 / 28800 = 1 day. Leads are
            // negative lags and pass the same limit by their absolute value.
            const bool lagTaken = !isElapsedFormat(link.lagFormat) && !isPercentFormat(link.lagFormat)
                                  && std::abs(lag) <= maxLagDays;
            // A zero lag is the same in any measure, so nothing is lost and no line is added.
            if (link.lag != 0 && !lagTaken)
                report.add(translated("{0}与前置任务 {1} 之间的延隔（{2} 天）没有导入",
                                      {MspdiImportReport::taskName(*task.row), std::to_string(before),
                                       twoDecimals(lag)}));
            // The link survives a lag that is not taken and gets 0 days instead.
            links[before] = {before, type.value_or(LinkType::FinishToStart), lagTaken ? lag : 0.0};
        }
        // The map is sorted by task number, so both lists come out ascending, without duplicates
        // and in step with each other.
        std::vector<std::int64_t> numbers;
        std::vector<PrevLink> typed;
        for (const auto& [number, link] : links) {
            numbers.push_back(number);
            typed.push_back(link);
        }
        std::string list;
        writePrevNumbers(numbers, list);
        task.row->prevTasks = list;
        task.row->prevLinks = prevLinksText(typed);
    }
}

void reportDroppedLinks(Project& project, MspdiImportReport& report)
{
    // The lists are copied before recalculating, which rewrites prevTasks without the links it
    // cannot keep.
    std::vector<std::pair<Row*, std::string>> before;
    forEachDepthFirst(project.rows, [&before](Row& row) { before.emplace_back(&row, row.prevTasks); });
    recalculate(project);
    for (const auto& [row, list] : before) {
        // Compared by number alone: if a row named tasks 2 and 5 and only 2 is left, one line
        // reports 5. The project stays recalculated for the caller.
        const auto kept = readPrevNumbers(row->prevTasks);
        for (const std::int64_t number : readPrevNumbers(list))
            if (std::find(kept.begin(), kept.end(), number) == kept.end())
                report.add(translated("{0}的前置任务 {1} 会形成循环或是它的上级任务，没有导入",
                                      {MspdiImportReport::taskName(*row), std::to_string(number)}));
    }
}

} // namespace tarnel
