// Process-wide diagnostic sink.
#include "engine/Diagnostics.h"

#include <utility>

namespace tarnel {

namespace {
// Holds the one sink that setting, testing and writing share, built empty on first use, so lines
// are dropped until one is set.
DiagnosticSink& sink()
{
    static DiagnosticSink current;
    return current;
}
} // namespace

void setDiagnosticSink(DiagnosticSink newSink) { sink() = std::move(newSink); }

bool diagnosticsEnabled() { return static_cast<bool>(sink()); }

void diag(std::string_view line)
{
    if (sink())
        sink()(line);
}

} // namespace tarnel
