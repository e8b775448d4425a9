// How the import's lines name a task.
#include "document/exchange/MspdiImportReport.h"

#include "document/text/MessageText.h"

namespace tarnel {

std::string MspdiImportReport::taskName(const Row& row)
{
    return translated("任务 {0}“{1}”", {std::to_string(row.no), row.task});
}

} // namespace tarnel
