// A task's resources as text: the chosen names in order, joined by ",".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The names of a resource text: split at every ASCII comma, empty pieces dropped; everything
// else, spaces included, belongs to the names.
std::vector<std::string> resourceNames(std::string_view text);
// The resource text of names, in their order.
std::string resourceText(const std::vector<std::string>& names);

} // namespace tarnel
