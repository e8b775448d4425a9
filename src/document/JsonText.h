// Building JSON text: keys in the order written, no whitespace, UTF-8 as it is, "/" unescaped,
// integers without a fraction and other numbers in their shortest round-trip form.
#pragma once

#include "document/Error.h"
#include "engine/Row.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// Writes one JSON text. JSON has no form for a number that is not finite: the first such number
// is remembered as the result, naming the task (or the project) and the key it belongs to.
class JsonText {
public:
    JsonText();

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

    // The text, or NotFinite.
    [[nodiscard]] std::expected<std::string, Error> result() const;

private:
    rapidjson::StringBuffer m_buffer;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer;
    std::optional<Error> m_error;
};

} // namespace tarnel
