// Task record.
#include "engine/Row.h"

namespace tarnel {

Row::~Row()
{
    RowList pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<Row> row = std::move(pending.back());
        pending.pop_back();
        for (auto& child : row->children)
            pending.push_back(std::move(child));
        // The moved-from entries are null; left here, the row's own destructor would take them up
        // and dereference them.
        row->children.clear();
    }
}

} // namespace tarnel
