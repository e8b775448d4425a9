// What an import of a Microsoft Project XML file tells of the file: one line for each thing taken in
// another form or left out, in the order met.
#pragma once

#include "engine/Row.h"

#include <string>
#include <vector>

namespace tarnel {

struct MspdiImportReport {
    std::vector<std::string> lines;

    void add(std::string line) { lines.push_back(std::move(line)); }
    // A task as the lines name it: "任务 3“name”".
    static std::string taskName(const Row& row);
};

} // namespace tarnel
