// Collects the diagnostic lines written while it lives.
#pragma once

#include "engine/Diagnostics.h"

#include <string>
#include <vector>

namespace tarnel::test {

// Installs itself as the diagnostic sink when constructed and clears the sink when destroyed.
struct CapturedDiagnostics {
    std::vector<std::string> lines;

    CapturedDiagnostics()
    {
        setDiagnosticSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~CapturedDiagnostics() { setDiagnosticSink({}); }
    // The sink captures this object's address, and a copy's destructor would clear it early.
    CapturedDiagnostics(const CapturedDiagnostics&) = delete;
    CapturedDiagnostics& operator=(const CapturedDiagnostics&) = delete;
};

} // namespace tarnel::test
