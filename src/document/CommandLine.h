// The headless modes: export a project file as a spreadsheet, or print its computed schedule as
// JSON. They need no window system and run before any is started.
#pragma once

#include "document/Clock.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace tarnel {

// Runs the mode the arguments (without the program name) ask for:
//   --export-xls OUT.xls FILE.trl    --schedule-json FILE.trl    --help, -h    --version
// Returns the exit status (0, or 1 after one line on err, the usage line for any other option),
// or none when no argument is an option and the window should open.
std::optional<int> runCommandLine(std::span<const std::string> args, std::ostream& out,
                                  std::ostream& err, const Clock& clock);

} // namespace tarnel
