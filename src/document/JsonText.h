// Building JSON text: keys in the order written, no whitespace, UTF-8 as it is, "/" unescaped,
// integers without a fraction and other numbers in their shortest round-trip form.
#pragma once

#include "document/Error.h"
#include "engine/Row.h"

#include <rapidjson/writer.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// RapidJSON's output into a std::string, which the result then takes over: the text of a large
// project is hundreds of MB, written once and never copied.
class JsonOutput {
public:
    using Ch = char;
    void Put(char c) { text.push_back(c); }
    void Flush() {}
    std::string text;
};

// Writes one JSON text. JSON has no form for a number that is not finite: the first such number
// is remembered as the result, naming the task (or the project) and the key it belongs to.
class JsonText {
public:
    JsonText();
    JsonText(const JsonText&) = delete;
    JsonText& operator=(const JsonText&) = delete;

    // Room for a text of about this many bytes, so that it grows without being copied.
    void reserve(std::size_t bytes) { m_output.text.reserve(bytes); }

    void startObject() { m_writer.StartObject(); }
    void endObject() { m_writer.EndObject(); }
    void startArray() { m_writer.StartArray(); }
    void endArray() { m_writer.EndArray(); }
    void key(std::string_view name);

    void text(std::string_view value);
    void integer(std::int64_t value) { m_writer.Int64(value); }

    // Members of an object; the optional ones are left out when absent. `row` names the owner of
    // a number in the error; none stands for the project.
    void text(std::string_view name, std::string_view value);
    void optionalText(std::string_view name, const std::optional<std::string>& value);
    void integer(std::string_view name, std::int64_t value);
    void boolean(std::string_view name, bool value);
    void number(std::string_view name, double value, const Row* row);
    void optionalNumber(std::string_view name, const std::optional<double>& value, const Row* row);

    // The text, handed over, or NotFinite.
    [[nodiscard]] std::expected<std::string, Error> result();

private:
    JsonOutput m_output;
    rapidjson::Writer<JsonOutput> m_writer;
    std::optional<Error> m_error;
};

} // namespace tarnel
