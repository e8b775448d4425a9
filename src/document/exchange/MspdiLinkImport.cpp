// Reading MSPDI predecessor links.
#include "document/exchange/MspdiLinkImport.h"

#include "document/text/MessageText.h"
#include "document/text/NumberText.h"
#include "engine/PredecessorLists.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <set>

namespace tarnel {

namespace {

// The kinds of link other than finish-to-start, by their number in the file.
std::string linkKind(long long type)
{
    switch (type) {
    case 0:
        return translated("完成-完成");
    case 2:
        return translated("开始-完成");
    case 3:
        return translated("开始-开始");
    }
    return std::to_string(type);
}

} // namespace

void importLinks(const MspdiTaskRecords& records, double secondsPerDay, MspdiImportReport& report)
{
    for (const MspdiTaskRecord& task : records.tasks) {
        std::set<std::int64_t> numbers;
        for (const MspdiTaskRecord::Link& link : task.links) {
            const MspdiTaskRecord* predecessor = records.find(link.uid);
            if (!predecessor || link.crossProject) {
                report.add(translated("{0}的前置任务（UID {1}）不在文件中，没有导入",
                                      {MspdiImportReport::taskName(*task.row), link.uid}));
                continue;
            }
            const std::int64_t before = predecessor->row->no;
            if (link.type != 1)
                report.add(translated("{0}与前置任务 {1} 的关联是“{2}”，改为完成-开始",
                                      {MspdiImportReport::taskName(*task.row), std::to_string(before),
                                       linkKind(link.type)}));
            // Lags are in tenths of a minute.
            if (link.lag != 0)
                report.add(translated("{0}与前置任务 {1} 之间的延隔（{2} 天）没有导入",
                                      {MspdiImportReport::taskName(*task.row), std::to_string(before),
                                       twoDecimals(double(link.lag) * 6 / secondsPerDay)}));
            numbers.insert(before);
        }
        task.row->prevTasks = joinPrevNumbers(numbers);
    }
}

void reportDroppedLinks(Project& project, MspdiImportReport& report)
{
    std::vector<std::pair<Row*, std::string>> before;
    forEachDepthFirst(project.rows, [&before](Row& row) { before.emplace_back(&row, row.prevTasks); });
    recalculate(project);
    for (const auto& [row, list] : before) {
        const auto kept = readPrevNumbers(row->prevTasks);
        for (const std::int64_t number : readPrevNumbers(list))
            if (std::find(kept.begin(), kept.end(), number) == kept.end())
                report.add(translated("{0}的前置任务 {1} 会形成循环或是它的上级任务，没有导入",
                                      {MspdiImportReport::taskName(*row), std::to_string(number)}));
    }
}

} // namespace tarnel
