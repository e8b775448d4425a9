// The keys of a task that a plan without typed links, milestones or % complete leaves out, so
// that it is written exactly as before they existed: in the project file and the schedule JSON.
#pragma once

#include "engine/PredecessorLinks.h"
#include "engine/Row.h"

namespace tarnel {

template <class Json>
void writeLinksAndProgress(Json& json, const Row& row)
{
    if (!row.prevLinks.empty()) {
        json.key("prevLinks");
        json.startArray();
        forEachPrevLink(row.prevLinks, [&](const PrevLink& link) {
            json.startObject();
            json.integer("no", link.no);
            json.text("type", linkTypeCode(link.type));
            json.number("lag", link.lag, &row);
            json.endObject();
        });
        json.endArray();
    }
    if (row.milestone)
        json.boolean("milestone", true);
    if (row.percentComplete != noPercentComplete)
        json.integer("percentComplete", row.percentComplete);
}

} // namespace tarnel
