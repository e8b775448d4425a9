// Presence and type rules of an object's keys, with messages that name the key and its owner.
#include "document/file/FieldReader.h"

#include "document/text/MessageText.h"
#include "document/text/Utf8.h"

#include <charconv>
#include <cmath>

namespace tarnel {

namespace {

std::string numberText(double value)
{
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

} // namespace

std::string typeName(FieldValue::Type type)
{
    using Type = FieldValue::Type;
    switch (type) {
    case Type::Absent:
    case Type::Null:
        return "null";
    case Type::Boolean:
        return translated("布尔值");
    case Type::Object:
        return translated("对象");
    case Type::Array:
        return translated("数组");
    case Type::Text:
        return translated("文本");
    case Type::Number:
        return translated("数字");
    }
    return translated("未知的值");
}

std::optional<std::string_view> FieldReader::optionalText(std::size_t key, bool required)
{
    FieldValue* value = typed(key, required, FieldValue::Type::Text, "文本");
    if (!value)
        return std::nullopt;
    // A lone \uDC00-style escape passes the JSON parser but is no character.
    if (!isValidUtf8(value->text)) {
        fail(Error::Code::BadValue,
             translated("{0}的键“{1}”中有无效的 Unicode 字符", {m_owner(), m_keys[key]}));
        return std::nullopt;
    }
    return value->text;
}

std::optional<double> FieldReader::optionalNumber(std::size_t key, bool required)
{
    const FieldValue* value = typed(key, required, FieldValue::Type::Number, "数字");
    if (!value)
        return std::nullopt;
    return value->number;
}

std::optional<bool> FieldReader::optionalBoolean(std::size_t key)
{
    const FieldValue* value = typed(key, false, FieldValue::Type::Boolean, "布尔值");
    if (!value)
        return std::nullopt;
    return value->boolean;
}

std::optional<double> FieldReader::optionalNumberIn(std::size_t key, double low, double high)
{
    const auto number = optionalNumber(key);
    if (number && !(*number >= low && *number <= high)) {
        fail(Error::Code::BadValue, translated("{0}的键“{1}”应为 {2} 到 {3} 之间的数，实为 {4}",
                                               {m_owner(), m_keys[key], numberText(low), numberText(high),
                                                numberText(*number)}));
        return std::nullopt;
    }
    return number;
}

std::int64_t FieldReader::integer(std::size_t key)
{
    const FieldValue* value = typed(key, true, FieldValue::Type::Number, "整数");
    if (!value)
        return 0;
    if (value->integer)
        return *value->integer;
    // 3.0 is the same number as 3; 2^63 and beyond do not fit.
    const double number = value->number;
    if (number == std::trunc(number) && number >= -0x1p63 && number < 0x1p63)
        return std::int64_t(number);
    fail(Error::Code::BadValue, translated("{0}的键“{1}”应为整数，实为 {2}",
                                           {m_owner(), m_keys[key], numberText(number)}));
    return 0;
}

// Keeps the first problem. Nothing is read after it (typed() stops), so a caller builds its
// message, owner included, only for the first.
void FieldReader::fail(Error::Code code, std::string message)
{
    if (!error)
        error = Error{code, std::move(message)};
}

// The field when it has the wanted type. None when it is absent or null and optional, when it is
// absent and required (an error), or when it has another type, null included (an error).
FieldValue* FieldReader::typed(std::size_t key, bool required, FieldValue::Type wanted,
                               const char* typeWanted)
{
    if (error)
        return nullptr;
    FieldValue& found = m_fields[key];
    if (found.type == FieldValue::Type::Absent) {
        if (required)
            fail(Error::Code::MissingKey, translated("{0}缺少键“{1}”", {m_owner(), m_keys[key]}));
        return nullptr;
    }
    if (found.type == FieldValue::Type::Null && !required)
        return nullptr;
    if (found.type != wanted) {
        fail(Error::Code::WrongType,
             translated("{0}的键“{1}”应为{2}，实为{3}",
                        {m_owner(), m_keys[key], translated(typeWanted), typeName(found.type)}));
        return nullptr;
    }
    return &found;
}

} // namespace tarnel
