// The user's words for what goes wrong with files.
#pragma once

#include "document/Error.h"

#include <filesystem>
#include <string>

namespace tarnel {

// What the user is told of an errno value from a file operation: our own words for the common
// ones (a missing file, a refused permission, a full disk, ...), the system's for the rest.
std::string fileErrorText(int error);

// CannotRead, naming the file and what went wrong.
Error readError(const std::filesystem::path& path, const std::string& what);
// CannotWrite, naming the file and the errno value's description.
Error writeError(const std::filesystem::path& path, int error);

} // namespace tarnel
