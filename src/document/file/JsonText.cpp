// JSON text written by hand, with numbers formatted by std::to_chars: the file and the schedule of
// a large project are hundreds of MB.
#include "document/file/JsonText.h"

#include "document/text/MessageText.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace tarnel {

namespace {

// How a byte below 0x20 is escaped: a letter of its own, or 'u' for \u00XX.
constexpr char controlEscape[0x20] = {'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'b', 't', 'n',
                                      'u', 'f', 'r', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u',
                                      'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u'};

} // namespace

void JsonText::string(std::string_view value)
{
    m_text.push_back('"');
    std::size_t plain = 0;   // where the bytes not yet copied start
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        m_text.append(value.data() + plain, i - plain);
        plain = i + 1;
        m_text.push_back('\\');
        if (byte >= 0x20) {
            m_text.push_back(char(byte));
            continue;
        }
        m_text.push_back(controlEscape[byte]);
        if (controlEscape[byte] == 'u') {
            constexpr const char* hex = "0123456789ABCDEF";
            m_text.append("00");
            m_text.push_back(hex[byte >> 4]);
            m_text.push_back(hex[byte & 0xF]);
        }
    }
    m_text.append(value.data() + plain, value.size() - plain);
    m_text.push_back('"');
}

void JsonText::key(std::string_view name)
{
    separate();
    string(name);
    m_text.push_back(':');
    m_afterValue = false;
}

void JsonText::text(std::string_view value)
{
    separate();
    string(value);
}

void JsonText::integer(std::int64_t value)
{
    separate();
    char digits[24];
    m_text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonText::text(std::string_view name, std::string_view value)
{
    key(name);
    text(value);
}

void JsonText::optionalText(std::string_view name, const OptionalText& value)
{
    if (value)
        text(name, *value);
}

void JsonText::optionalDay(std::string_view name, OptionalDay day)
{
    if (day)
        text(name, dayString(*day));
}

void JsonText::integer(std::string_view name, std::int64_t value)
{
    key(name);
    integer(value);
}

void JsonText::boolean(std::string_view name, bool value)
{
    key(name);
    separate();
    m_text.append(value ? "true" : "false");
}

std::optional<Error> JsonText::notFinite(std::string_view name, double value, const Row* row)
{
    if (std::isfinite(value))
        return std::nullopt;
    return Error{Error::Code::NotFinite,
                 row ? translated("任务 {0} 的“{1}”不是有限的数值，无法写成 JSON",
                                  {std::to_string(row->no), name})
                     : translated("项目的“{0}”不是有限的数值，无法写成 JSON", {name})};
}

void JsonText::number(std::string_view name, double value, const Row* row)
{
    if (!std::isfinite(value)) {
        if (!m_error)
            m_error = notFinite(name, value, row);
        return;
    }
    key(name);
    separate();
    // A bare "-0" reads back as the integer 0 and would lose the sign.
    if (value == 0 && std::signbit(value)) {
        m_text.append("-0.0");
        return;
    }
    char digits[32];
    // Most numbers of a plan are whole days and fractions. Below 10^5 a whole number's shortest
    // form has no exponent (a tie in length goes to the plain form), and the integer conversion
    // writes the same digits at a fraction of the cost.
    if (std::abs(value) < 1e5 && value == std::trunc(value)) {
        m_text.append(digits, std::to_chars(digits, digits + sizeof digits, std::int64_t(value)).ptr);
        return;
    }
    m_text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonText::optionalNumber(std::string_view name, OptionalNumber value, const Row* row)
{
    if (value)
        number(name, *value, row);
}

std::expected<std::string, Error> JsonText::result()
{
    if (m_error)
        return std::unexpected(*m_error);
    return std::move(m_text);
}

} // namespace tarnel
