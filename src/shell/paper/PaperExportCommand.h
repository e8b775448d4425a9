// `tarnel --export-pdf` and `--export-png`: the plan on paper without a window, run by the window
// program, whose libraries draw the pages.
#pragma once

#include "document/Clock.h"
#include "document/commandline/PaperRequest.h"

#include <ostream>

namespace tarnel {

// Opens and recalculates the file as the other headless modes do, then writes every task, all
// expanded, as the request lays them out. Returns the exit status: 0, or 1 after one line on err.
int runPaperExport(const PaperRequest& request, const Clock& clock, std::ostream& err);

} // namespace tarnel
