// Parsing JSON text into a stream of events, with errors a user can act on.
#pragma once

#include "document/Error.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

namespace tarnel {

// A number as the text wrote it: its nearest double, and the integer when the text is one that an
// int64 holds (no fraction, no exponent).
struct JsonNumber {
    double value = 0;
    std::optional<std::int64_t> integer;
};

// Receives the values of a JSON text in the order they stand in it. Texts and keys are valid only
// during the call.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual void null() = 0;
    virtual void boolean(bool value) = 0;
    virtual void number(const JsonNumber& value) = 0;
    virtual void text(std::string_view value) = 0;
    virtual void startObject() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void endObject() = 0;
    virtual void startArray() = 0;
    virtual void endArray() = 0;
};

// Parses without recursion (any depth of nesting), rejects bytes that are not UTF-8 and skips a
// leading byte order mark. Numbers are converted by the standard library, correctly rounded. The
// error names the byte, counted from 1, where the text stops being JSON; events up to there have
// been handed over.
[[nodiscard]] std::expected<void, Error> parseJson(std::string_view text, JsonEvents& events);

} // namespace tarnel
