// The keys of one JSON object as a reader collected them, and their presence and type rules.
#pragma once

#include "document/Error.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarnel {

// What one key of an object held, as far as reading needs it: nested objects and arrays only by
// their type.
struct FieldValue {
    enum class Type { Absent, Null, Boolean, Number, Text, Object, Array };
    Type type = Type::Absent;
    double number = 0;
    std::optional<std::int64_t> integer;   // for a number written as an integer that fits
    bool boolean = false;
    std::string text;

    void clear()
    {
        type = Type::Absent;
        number = 0;
        integer.reset();
        boolean = false;
        text.clear();
    }
};

// The type as messages name it: "数字", "文本", "null".
std::string typeName(FieldValue::Type type);

// Reads the keys of one object with their presence and type rules, each key by its place in
// `keys`. The first problem is kept in `error` and the values read after it are defaults; the
// caller checks `error` once. Texts are views of the fields' own, which last until the fields are
// read into again: a task's texts are copied once, into the task, and the fields keep their room
// for the next task.
class FieldReader {
public:
    // owner names the object in messages: "项目文件", "任务 3（rows[0].children[1]）"; every
    // message template takes it as {0}.
    FieldReader(std::span<FieldValue> fields, std::span<const std::string_view> keys,
                std::function<std::string()> owner)
        : m_fields(fields), m_keys(keys), m_owner(std::move(owner))
    {
    }

    std::optional<Error> error;

    std::string_view text(std::size_t key) { return optionalText(key, true).value_or(""); }
    std::optional<std::string_view> optionalText(std::size_t key, bool required = false);
    double number(std::size_t key) { return optionalNumber(key, true).value_or(0); }
    std::optional<double> optionalNumber(std::size_t key, bool required = false);
    std::int64_t integer(std::size_t key);
    std::optional<bool> optionalBoolean(std::size_t key);
    // A number from `low` to `high`, or absent.
    std::optional<double> optionalNumberIn(std::size_t key, double low, double high);
    // Only checked: what an array or object holds is read as it comes.
    void array(std::size_t key) { typed(key, true, FieldValue::Type::Array, "数组"); }
    void object(std::size_t key) { typed(key, true, FieldValue::Type::Object, "对象"); }
    void optionalArray(std::size_t key) { typed(key, false, FieldValue::Type::Array, "数组"); }
    // A problem of the key's value that its type does not show, told with the owner as {0}.
    void fail(Error::Code code, std::string message);
    std::string owner() const { return m_owner(); }

private:
    std::span<FieldValue> m_fields;
    std::span<const std::string_view> m_keys;
    std::function<std::string()> m_owner;

    FieldValue* typed(std::size_t key, bool required, FieldValue::Type wanted,
                      const char* typeWanted);
};

} // namespace tarnel
