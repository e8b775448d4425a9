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
// declares entities, or has a task without a number, is refused; so are tasks nested deeper than
// a project file may hold them.
[[nodiscard]] std::expected<MspdiImport, Error> importMspdi(std::string_view xml);
// The same for the file at `path`, read a piece at a time with the size limit of project files,
// so that only the plan is held, never the file.
[[nodiscard]] std::expected<MspdiImport, Error> importMspdiFile(const std::filesystem::path& path);

} // namespace tarnel
