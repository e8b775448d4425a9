// JSON parsing through RapidJSON's iterative reader, with numbers left to std::from_chars.
#include "document/JsonParse.h"

#include "document/MessageText.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tarnel {

namespace {

using Stream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;

// Hands every parse event to the document, except numbers, which arrive as text and are converted
// here: RapidJSON 1.1.0's own exact conversion misreads some zeros, "0.0e100" among them.
class DocumentFiller {
public:
    DocumentFiller(rapidjson::Document& document, const Stream& stream)
        : m_document(document), m_stream(stream)
    {
    }

    // Where a number that no double can hold starts, once one was met.
    std::optional<std::size_t> numberOutOfRangeAt;

    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* end = text + length;
        if (std::string_view(text, length).find_first_of(".eE") == std::string_view::npos) {
            std::int64_t integer = 0;
            if (std::from_chars(text, end, integer).ec == std::errc{})
                return m_document.Int64(integer);
            std::uint64_t unsignedInteger = 0;
            if (std::from_chars(text, end, unsignedInteger).ec == std::errc{})
                return m_document.Uint64(unsignedInteger);
        }
        double number = 0;
        if (std::from_chars(text, end, number).ec != std::errc{}) {
            numberOutOfRangeAt = m_stream.Tell() - length;
            return false;
        }
        return m_document.Double(number);
    }

    // The rest as the document takes them; the numeric ones only complete the reader's interface.
    bool Null() { return m_document.Null(); }
    bool Bool(bool value) { return m_document.Bool(value); }
    bool Int(int value) { return m_document.Int(value); }
    bool Uint(unsigned value) { return m_document.Uint(value); }
    bool Int64(std::int64_t value) { return m_document.Int64(value); }
    bool Uint64(std::uint64_t value) { return m_document.Uint64(value); }
    bool Double(double value) { return m_document.Double(value); }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.String(text, length, copy);
    }
    bool StartObject() { return m_document.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.Key(text, length, copy);
    }
    bool EndObject(rapidjson::SizeType count) { return m_document.EndObject(count); }
    bool StartArray() { return m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return m_document.EndArray(count); }

private:
    rapidjson::Document& m_document;
    const Stream& m_stream;
};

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

std::expected<rapidjson::Document, Error> parseJson(std::string_view text)
{
    // Text editors may put a byte order mark in front of UTF-8.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::size_t skipped = text.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    text.remove_prefix(skipped);

    rapidjson::Document document;
    rapidjson::ParseResult result;
    std::optional<std::size_t> numberOutOfRangeAt;
    std::size_t end = 0;   // where the reader saw the end of the text
    const auto parse = [&](rapidjson::Document& target) {
        rapidjson::MemoryStream memory(text.data(), text.size());
        Stream stream(memory);
        DocumentFiller filler(target, stream);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag
                              | rapidjson::kParseNumbersAsStringsFlag>(stream, filler);
        numberOutOfRangeAt = filler.numberOutOfRangeAt;
        end = stream.Tell();
        return !result.IsError();
    };
    document.Populate(parse);

    if (numberOutOfRangeAt)
        return std::unexpected(
            notJson(*numberOutOfRangeAt + skipped, translated(numberOutOfRange)));
    // A NUL byte ends the text for the reader, but not the file.
    if (!result.IsError() && end < text.size())
        result.Set(rapidjson::kParseErrorDocumentRootNotSingular, end);
    if (result.Code() == rapidjson::kParseErrorDocumentEmpty && result.Offset() == text.size())
        return std::unexpected(Error{Error::Code::NotJson, translated("不是有效的 JSON：文件是空的")});
    if (result.IsError())
        return std::unexpected(
            notJson(result.Offset() + skipped, problemAt(text, result.Offset(), result.Code())));
    return document;
}

} // namespace tarnel
