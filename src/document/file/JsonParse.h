// Parsing JSON text into a stream of events, with errors a user can act on.
#pragma once

#include "document/Error.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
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

// The same for text that arrives in pieces, so that a large file is never held whole: `next` fills
// the start of the buffer it is given and says how many bytes, 0 at the end. True when the whole
// text is JSON; otherwise parseJson() on the whole text says what is wrong and where.
[[nodiscard]] bool parseJsonPieces(const std::function<std::size_t(std::span<char>)>& next,
                                   JsonEvents& events);

} // namespace tarnel
