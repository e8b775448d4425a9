// Building JSON text: keys in the order written, no whitespace, UTF-8 as it is, "/" unescaped,
// integers without a fraction and other numbers in their shortest round-trip form.
#pragma once

#include "document/Error.h"
#include "engine/DayString.h"
#include "engine/Row.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// Writes one JSON text into a string that the result takes over, or hands it over in pieces: the
// text of a large project is hundreds of MB. JSON has no form for a number that is not finite:
// the first such number is remembered as the result, naming the task (or the project) and the key
// it belongs to.
class JsonText {
public:
    JsonText() = default;
    JsonText(const JsonText&) = delete;
    JsonText& operator=(const JsonText&) = delete;

    // Room for a text of about this many bytes, so that it grows without being copied.
    void reserve(std::size_t bytes) { m_text.reserve(bytes); }

    void startObject() { open('{'); }
    void endObject() { close('}'); }
    void startArray() { open('['); }
    void endArray() { close(']'); }
    void key(std::string_view name);

    void text(std::string_view value);
    void integer(std::int64_t value);

    // Members of an object; the optional ones are left out when absent. `row` names the owner of
    // a number in the error; none stands for the project.
    void text(std::string_view name, std::string_view value);
    void optionalText(std::string_view name, const OptionalText& value);
    void optionalDay(std::string_view name, OptionalDay day);
    void integer(std::string_view name, std::int64_t value);
    void boolean(std::string_view name, bool value);
    void number(std::string_view name, double value, const Row* row);
    void optionalNumber(std::string_view name, OptionalNumber value, const Row* row);

    // NotFinite for a number JSON cannot hold, named as number() names it.
    [[nodiscard]] static std::optional<Error> notFinite(std::string_view name, double value,
                                                        const Row* row);

    // Bytes written and not yet handed over.
    [[nodiscard]] std::size_t size() const { return m_text.size(); }
    // Hands the text written so far to `write` and starts again empty, keeping the room.
    template <class Write>
    void handOver(const Write& write)
    {
        write(std::string_view(m_text));
        m_text.clear();
    }

    // The text, handed over, or NotFinite.
    [[nodiscard]] std::expected<std::string, Error> result();

private:
    std::string m_text;
    // Whether the next value or key follows another in the same object or array and needs a comma.
    bool m_afterValue = false;
    std::optional<Error> m_error;

    void separate()
    {
        if (m_afterValue)
            m_text.push_back(',');
        m_afterValue = true;
    }
    void open(char bracket)
    {
        separate();
        m_text.push_back(bracket);
        m_afterValue = false;
    }
    void close(char bracket)
    {
        m_text.push_back(bracket);
        m_afterValue = true;
    }
    void string(std::string_view value);
};

} // namespace tarnel
