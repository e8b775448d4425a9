// Taking the markers' task entries out while their tasks are out of the tree, and back.
#include "document/editing/MergeMarkers.h"

namespace tarnel {

namespace {

void takeFrom(ByUuid<Row*>& map, const std::unordered_set<const Row*>& gone,
              std::vector<std::pair<std::string, Row*>>& into)
{
    for (auto entry = map.begin(); entry != map.end();) {
        if (gone.contains(entry->second)) {
            into.emplace_back(entry->first, entry->second);
            entry = map.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace

MarkedRows MergeMarkers::take(const std::unordered_set<const Row*>& gone)
{
    MarkedRows marked;
    takeFrom(uuidToRowMap, gone, marked.rows);
    takeFrom(uuidToNewRowMap, gone, marked.newRows);
    return marked;
}

void MergeMarkers::restore(MarkedRows marked)
{
    uuidToRowMap.insert(marked.rows.begin(), marked.rows.end());
    uuidToNewRowMap.insert(marked.newRows.begin(), marked.newRows.end());
}

} // namespace tarnel
