// A plan from Microsoft Project's XML exchange format (MSPDI), which most planners write: its tasks,
// tree, durations, links, fixed starts, actuals, resources and calendar, as far as a Tarnel plan
// holds them, with a remark for everything taken in another form or left out.
#pragma once

#include "document/Error.h"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tarnel {

struct MspdiImport {
    std::string fileText;              // the plan as the text of a new project file
    std::vector<std::string> remarks;  // one line each, in the order met
};

// Reads the bytes of an MSPDI file. Anything that is not XML, has another root or namespace,
// or a task without a number, is refused; so are tasks nested deeper than a project file may
// hold them. No document type is read and no entity of one is fetched or expanded.
[[nodiscard]] std::expected<MspdiImport, Error> importMspdi(std::string xml);
// The same for the file at `path`, with the size limit of project files.
[[nodiscard]] std::expected<MspdiImport, Error> importMspdiFile(const std::filesystem::path& path);

} // namespace tarnel
