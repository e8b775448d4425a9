// New identities for projects and tasks.
#pragma once

#include <string>

namespace tarnel {

// A random UUID in its canonical 36-character upper-case text form.
std::string generateUuid();

} // namespace tarnel
