// The headless modes: export a project file as a spreadsheet, or print its computed schedule as
// JSON. They need no window system and run before any is started.
#pragma once

#include "document/Clock.h"
#include "document/Error.h"
#include "engine/Project.h"

#include <expected>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace tarnel {

// Runs the mode the arguments (without the program name) ask for:
//   --export-xls OUT.xls FILE.trl    --schedule-json FILE.trl    --import-mspdi IN.xml OUT.trl
//   --export-mspdi OUT.xml FILE.trl  --help, -h                  --version
// Returns the exit status (0, or 1 after one line on err, the usage line for any other option),
// or none when the window program is to run them: no argument is an option and the window should
// open, or they are a well-formed paper export (PaperRequest.h), which needs the window's
// libraries to draw.
std::optional<int> runCommandLine(std::span<const std::string> args, std::ostream& out,
                                  std::ostream& err, const Clock& clock);

// The file read and normalised as opening it would, then recalculated from its own project start
// until it settles.
std::expected<Project, Error> openAndRecalculate(const std::string& path, const Clock& clock);

} // namespace tarnel
