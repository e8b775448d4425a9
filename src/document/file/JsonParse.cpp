// JSON parsing through RapidJSON's iterative reader, with numbers left to std::from_chars.
#include "document/file/JsonParse.h"

#include "document/text/MessageText.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

namespace {

using Stream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;

// Text that arrives in pieces, for the reader as a memory stream would give it.
class PieceStream {
public:
    using Ch = char;
    explicit PieceStream(const std::function<std::size_t(std::span<char>)>& next)
        : m_next(next), m_buffer(1 << 16), m_current(m_buffer.data()), m_end(m_buffer.data())
    {
        refill();
        // As the reader's memory stream skips a byte order mark.
        for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
            if (static_cast<unsigned char>(Peek()) == mark)
                Take();
        }
    }

    Ch Peek() const { return m_current < m_end ? *m_current : '\0'; }
    Ch Take()
    {
        if (m_current == m_end)
            return '\0';
        const Ch c = *m_current++;
        if (m_current == m_end)
            refill();
        return c;
    }
    std::size_t Tell() const { return m_before + std::size_t(m_current - m_buffer.data()); }
    // Whether the text has ended, rather than holding a NUL byte.
    bool atEnd() const { return m_current == m_end; }

    // Only for the reader's interface: nothing is written.
    void Put(Ch) {}
    void Flush() {}
    Ch* PutBegin() { return nullptr; }
    std::size_t PutEnd(Ch*) { return 0; }

private:
    const std::function<std::size_t(std::span<char>)>& m_next;
    std::vector<char> m_buffer;
    const char* m_current;
    const char* m_end;
    std::size_t m_before = 0;   // bytes in the pieces before this one

    void refill()
    {
        m_before += std::size_t(m_end - m_buffer.data());
        m_current = m_buffer.data();
        m_end = m_current + m_next(m_buffer);
    }
};

// Hands every parse event on, numbers converted here from their text: RapidJSON 1.1.0's own exact
// conversion misreads some zeros, "0.0e100" among them.
template <class Input>
class EventForwarder {
public:
    EventForwarder(JsonEvents& events, const Input& stream) : m_events(events), m_stream(stream) {}

    // Where a number that no double can hold starts, once one was met.
    std::optional<std::size_t> numberOutOfRangeAt;

    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* end = text + length;
        JsonNumber number;
        if (std::string_view(text, length).find_first_of(".eE") == std::string_view::npos) {
            std::int64_t integer = 0;
            if (std::from_chars(text, end, integer).ec == std::errc{}) {
                m_events.number({double(integer), integer});
                return true;
            }
            std::uint64_t unsignedInteger = 0;
            if (std::from_chars(text, end, unsignedInteger).ec == std::errc{}) {
                m_events.number({double(unsignedInteger), std::nullopt});
                return true;
            }
        }
        if (std::from_chars(text, end, number.value).ec != std::errc{}) {
            numberOutOfRangeAt = m_stream.Tell() - length;
            return false;
        }
        m_events.number(number);
        return true;
    }

    bool Null() { return m_events.null(), true; }
    bool Bool(bool value) { return m_events.boolean(value), true; }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        return m_events.text({text, length}), true;
    }
    bool StartObject() { return m_events.startObject(), true; }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        return m_events.key({text, length}), true;
    }
    bool EndObject(rapidjson::SizeType) { return m_events.endObject(), true; }
    bool StartArray() { return m_events.startArray(), true; }
    bool EndArray(rapidjson::SizeType) { return m_events.endArray(), true; }

    // Numbers arrive as text; these only complete the reader's interface.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }

private:
    JsonEvents& m_events;
    const Input& m_stream;
};

template <class Input>
rapidjson::ParseResult parse(Input& stream, EventForwarder<Input>& forwarder)
{
    rapidjson::Reader reader;
    return reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag
                        | rapidjson::kParseNumbersAsStringsFlag>(stream, forwarder);
}

constexpr const char* numberOutOfRange = "的数字超出了可以表示的范围";

// What is wrong at the byte where parsing stopped, worded to follow "第 N 个字节处": a template.
const char* syntaxProblem(rapidjson::ParseErrorCode code)
{
    switch (code) {
    case rapidjson::kParseErrorDocumentRootNotSingular:
        return "在 JSON 值之后还有多余的内容";
    case rapidjson::kParseErrorValueInvalid:
        return "的内容不是有效的值";
    case rapidjson::kParseErrorObjectMissName:
        return "缺少用引号括起的键名";
    case rapidjson::kParseErrorObjectMissColon:
        return "缺少键名后的冒号";
    case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
        return "缺少逗号或右花括号“}”";
    case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
        return "缺少逗号或右方括号“]”";
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
        return "\\u 转义后的十六进制数字不正确";
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
        return "\\u 转义的代理对不正确";
    case rapidjson::kParseErrorStringEscapeInvalid:
        return "有无效的转义字符";
    case rapidjson::kParseErrorStringMissQuotationMark:
        return "文本缺少结尾的引号";
    case rapidjson::kParseErrorStringInvalidEncoding:
        return "有不是 UTF-8 编码的字节";
    case rapidjson::kParseErrorNumberTooBig:
        return numberOutOfRange;
    case rapidjson::kParseErrorNumberMissFraction:
        return "小数点后缺少数字";
    case rapidjson::kParseErrorNumberMissExponent:
        return "指数缺少数字";
    default:
        return "有语法错误";
    }
}

// The problem where parsing stopped, saying what is there when the reader's own code does not:
// the reader takes a NUL byte for the end of the text, and an unescaped control character for a
// bad escape.
std::string problemAt(std::string_view text, std::size_t offset, rapidjson::ParseErrorCode code)
{
    const auto byte = offset < text.size() ? static_cast<unsigned char>(text[offset]) : 0x20u;
    if (offset < text.size() && byte == 0)
        return translated("有一个 NUL 字节（0x00）");
    if (code == rapidjson::kParseErrorStringEscapeInvalid && byte < 0x20) {
        char codePoint[5];
        std::snprintf(codePoint, sizeof codePoint, "%04X", byte);
        return translated("的文本中有未转义的控制字符 U+{0}", {codePoint});
    }
    return translated(syntaxProblem(code));
}

Error notJson(std::size_t offset, const std::string& problem)
{
    return {Error::Code::NotJson,
            translated("不是有效的 JSON：第 {0} 个字节处{1}", {std::to_string(offset + 1), problem})};
}

} // namespace

std::expected<void, Error> parseJson(std::string_view text, JsonEvents& events)
{
    // Text editors may put a byte order mark in front of UTF-8.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::size_t skipped = text.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    text.remove_prefix(skipped);

    rapidjson::MemoryStream memory(text.data(), text.size());
    Stream stream(memory);
    EventForwarder forwarder(events, stream);
    rapidjson::ParseResult result = parse(stream, forwarder);
    const std::size_t end = stream.Tell();   // where the reader saw the end of the text

    if (forwarder.numberOutOfRangeAt)
        return std::unexpected(
            notJson(*forwarder.numberOutOfRangeAt + skipped, translated(numberOutOfRange)));
    // A NUL byte ends the text for the reader, but not the file.
    if (!result.IsError() && end < text.size())
        result.Set(rapidjson::kParseErrorDocumentRootNotSingular, end);
    if (result.Code() == rapidjson::kParseErrorDocumentEmpty && result.Offset() == text.size())
        return std::unexpected(Error{Error::Code::NotJson, translated("不是有效的 JSON：文件是空的")});
    if (result.IsError())
        return std::unexpected(
            notJson(result.Offset() + skipped, problemAt(text, result.Offset(), result.Code())));
    return {};
}

bool parseJsonPieces(const std::function<std::size_t(std::span<char>)>& next, JsonEvents& events)
{
    PieceStream stream(next);
    EventForwarder forwarder(events, stream);
    return !parse(stream, forwarder).IsError() && !forwarder.numberOutOfRangeAt && stream.atEnd();
}

} // namespace tarnel
