// JSON text through RapidJSON's writer, with numbers formatted by std::to_chars.
#include "document/JsonText.h"

#include "document/MessageText.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace tarnel {

// Builds JSON straight into one string: RapidJSON's writer appends to m_output as the calls
// arrive, while non-integer numbers are formatted here and inserted raw. A number that is not
// finite does not stop the writing; its error is kept, and result() returns it in place of the
// text. Calls must follow the order of the document, with result() last, since it moves the text
// out.
JsonText::JsonText() : m_writer(m_output) {}

void JsonText::key(std::string_view name)
{
    m_writer.Key(name.data(), rapidjson::SizeType(name.size()));
}

void JsonText::text(std::string_view value)
{
    m_writer.String(value.data(), rapidjson::SizeType(value.size()));
}

void JsonText::text(std::string_view name, std::string_view value)
{
    key(name);
    text(value);
}

void JsonText::optionalText(std::string_view name, const std::optional<std::string>& value)
{
    if (value)
        text(name, *value);
}

void JsonText::integer(std::string_view name, std::int64_t value)
{
    key(name);
    integer(value);
}

void JsonText::boolean(std::string_view name, bool value)
{
    key(name);
    m_writer.Bool(value);
}

void JsonText::number(std::string_view name, double value, const Row* row)
{
    // The member is left out with its key, so the writer is never left waiting for a value; a
    // later failure does not replace the first.
    if (!std::isfinite(value)) {
        if (!m_error)
            m_error = Error{Error::Code::NotFinite,
                            row ? translated("任务 {0} 的“{1}”不是有限的数值，无法写成 JSON",
                                             {std::to_string(row->no), name})
                                : translated("项目的“{0}”不是有限的数值，无法写成 JSON", {name})};
        return;
    }
    key(name);
    // A bare "-0" reads back as the integer 0 and would lose the sign.
    if (value == 0 && std::signbit(value)) {
        m_writer.RawValue("-0.0", 4, rapidjson::kNumberType);
        return;
    }
    char digits[32];
    // The shortest form of a double takes at most 24 characters, so the buffer always suffices.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    m_writer.RawValue(digits, std::size_t(end - digits), rapidjson::kNumberType);
}

void JsonText::optionalNumber(std::string_view name, const std::optional<double>& value,
                              const Row* row)
{
    if (value)
        number(name, *value, row);
}

std::expected<std::string, Error> JsonText::result()
{
    if (m_error)
        return std::unexpected(*m_error);
    return std::move(m_output.text);
}

} // namespace tarnel
