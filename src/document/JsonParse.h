// Parsing JSON text into a RapidJSON document, with errors a user can act on.
#pragma once

#include "document/Error.h"

#include <rapidjson/document.h>

#include <expected>
#include <string_view>

namespace tarnel {

// Parses without recursion (any depth of nesting), rejects bytes that are not UTF-8 and skips a
// leading byte order mark. Numbers are converted by the standard library, correctly rounded: an
// integer that fits becomes Int64 or Uint64, anything else a double. The error names the byte,
// counted from 1, where the text stops being JSON.
[[nodiscard]] std::expected<rapidjson::Document, Error> parseJson(std::string_view text);

} // namespace tarnel
