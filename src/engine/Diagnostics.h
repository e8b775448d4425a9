// The one road for diagnostic lines ("calc finished", "3:::true", ...). Silent until a sink is set.
#pragma once

#include <functional>
#include <string_view>

namespace tarnel {

using DiagnosticSink = std::function<void(std::string_view line)>;

// Replaces the process-wide sink; an empty sink silences diagnostics.
void setDiagnosticSink(DiagnosticSink sink);
// True when lines go anywhere: callers skip building lines that nobody reads.
bool diagnosticsEnabled();
void diag(std::string_view line);

} // namespace tarnel
