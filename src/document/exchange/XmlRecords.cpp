// The record reader, on expat.
#include "document/exchange/XmlRecords.h"

#include "document/text/MessageText.h"

#include <expat.h>

namespace tarnel {

namespace {

// Expat joins a namespace and a local name with this character.
constexpr char namespaceSeparator = '\x01';

// Strips the four characters XML counts as white space. The result is a view into the caller's
// text, not a copy.
std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Looks at direct children only. The pointer leads into `children` and ends with the element.
const XmlElement* XmlElement::child(std::string_view childName) const
{
    for (const XmlElement& element : children)
        if (element.name == childName)
            return &element;
    return nullptr;
}

std::string_view XmlElement::value() const
{
    // `text` joins all character data directly inside the element, also what stands between its
    // children; the view must not outlive it.
    return trimmed(text);
}

std::string_view XmlElement::textOf(std::string_view childName) const
{
    const XmlElement* element = child(childName);
    return element ? element->value() : std::string_view();
}

// Expat's callbacks drive this state: start() opens an element, characters() fills the innermost
// open one, and end() attaches it to its parent or hands it to a handler. The depth decides the
// role: 1 is the root, 2 a field or a section, 3 a record, and anything deeper belongs to a
// record.
struct XmlRecordReader::State {
    XML_Parser parser = XML_ParserCreateNS(nullptr, namespaceSeparator);
    std::string namespaceUri;
    std::string rootName;
    FieldHandler onField;
    RecordHandler onRecord;
    int depth = 0;             // of the element being read; the root's is 1
    int passedOverFrom = 0;    // the depth of an element of another namespace being passed over
    std::string section;       // the name of the element two levels down that holds the records
    // Tells a section from a field once the element at depth 2 ends.
    bool sectionHasRecords = false;
    std::vector<XmlElement> open;   // a root's field, or a record and the elements open in it
    std::optional<Failure> failure;

    ~State() { XML_ParserFree(parser); }

    // XML_FALSE ends the parse for good. Expat may still deliver a callback after it, which is why
    // start() and end() test `failure`.
    void stop(Failure why)
    {
        failure = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }

    void start(std::string_view qualified)
    {
        // Counted even for elements passed over, since end() counts each of them down again.
        ++depth;
        if (passedOverFrom != 0 || failure)
            return;
        // Expat reports a name as URI, separator, local name; an element in no namespace comes
        // without the separator and gets an empty URI.
        const auto separator = qualified.find(namespaceSeparator);
        const std::string_view uri = separator == std::string_view::npos ? std::string_view() : qualified.substr(0, separator);
        const std::string_view local = separator == std::string_view::npos ? qualified : qualified.substr(separator + 1);
        if (depth == 1) {
            if (uri != namespaceUri || local != rootName)
                stop(translated("不是 Microsoft Project XML 文件：根元素不是 {0} 命名空间的 Project", {namespaceUri}));
            return;
        }
        if (uri != namespaceUri) {
            // From here everything is skipped until this element ends, including any elements of
            // the right namespace inside it.
            passedOverFrom = depth;
            return;
        }
        if (depth == 2) {
            section = local;
            sectionHasRecords = false;
            // Opened as a field for now; whether it is a section shows only when an element at
            // depth 3 follows.
            open.assign(1, XmlElement{std::string(local), {}, {}});
            return;
        }
        if (depth == 3) {
            sectionHasRecords = true;
            // Drops the supposed field with the text it gathered. For later records of the section
            // the list is already empty.
            open.clear();
        }
        open.push_back(XmlElement{std::string(local), {}, {}});
    }

    void end()
    {
        // The depth of the element that ends, taken before the count goes down.
        const int ending = depth--;
        if (failure)
            return;
        if (passedOverFrom != 0) {
            if (ending == passedOverFrom)
                passedOverFrom = 0;
            return;
        }
        if (ending == 2) {
            // A name with plain text arrives here as a field. So does a list without a single
            // record, as a field without child elements.
            if (!sectionHasRecords && !open.empty())
                onField(open.front());
            open.clear();
        } else if (ending >= 3 && !open.empty()) {
            // Taken out before the pop, which would destroy it. At depth 4 or more its parent is
            // then the last open element and receives it; at depth 3 it is a complete record.
            XmlElement done = std::move(open.back());
            open.pop_back();
            if (ending > 3)
                open.back().children.push_back(std::move(done));
            else if (auto refused = onRecord(section, std::move(done)))
                stop(std::move(*refused));
        }
    }

    void characters(std::string_view text)
    {
        // Expat may split one text over several calls, so it is appended. White space between two
        // records finds nothing open and is dropped.
        if (passedOverFrom == 0 && depth >= 2 && !open.empty())
            open.back().text += text;
    }
};

XmlRecordReader::XmlRecordReader(std::string namespaceUri, std::string rootName, FieldHandler onField,
                                 RecordHandler onRecord)
    : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.namespaceUri = std::move(namespaceUri);
    state.rootName = std::move(rootName);
    state.onField = std::move(onField);
    state.onRecord = std::move(onRecord);
    // Expat takes plain function pointers, so the handlers below capture nothing and get the state
    // through this pointer. It stays valid because the state lives on the heap.
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(
        state.parser,
        [](void* data, const XML_Char* name, const XML_Char**) { static_cast<State*>(data)->start(name); },
        [](void* data, const XML_Char*) { static_cast<State*>(data)->end(); });
    XML_SetCharacterDataHandler(state.parser, [](void* data, const XML_Char* text, int length) {
        static_cast<State*>(data)->characters(std::string_view(text, std::size_t(length)));
    });
    // An entity could stand for another file or for gigabytes of text: a file that declares one
    // is not read.
    XML_SetEntityDeclHandler(state.parser, [](void* data, const XML_Char*, int, const XML_Char*, int,
                                              const XML_Char*, const XML_Char*, const XML_Char*,
                                              const XML_Char*) {
        static_cast<State*>(data)->stop(translated("文件声明了实体（ENTITY），不予读取"));
    });
}

// Defined here because destroying the unique_ptr needs the complete State.
XmlRecordReader::~XmlRecordReader() = default;

std::expected<void, XmlRecordReader::Failure> XmlRecordReader::read(std::string_view bytes, bool last)
{
    State& state = *m_state;
    // Each call after a failure returns the same message again.
    if (state.failure)
        return std::unexpected(*state.failure);
    // Expat takes at most INT_MAX bytes at a time.
    constexpr std::size_t most = 1 << 30;
    // Runs at least once, so an empty last piece still tells expat that the document has ended.
    do {
        const std::string_view piece = bytes.substr(0, most);
        bytes.remove_prefix(piece.size());
        // True just for the last part of the last piece; set earlier, expat would take the
        // document as cut short.
        const bool final = last && bytes.empty();
        if (XML_Parse(state.parser, piece.data(), int(piece.size()), final) == XML_STATUS_OK)
            continue;
        // A stop() from a handler also makes XML_Parse fail, and its reason is kept over expat's
        // general one. Expat counts bytes from 0, the message from 1.
        if (!state.failure)
            state.failure = translated("不是有效的 XML：第 {0} 个字节处{1}",
                                       {std::to_string(XML_GetCurrentByteIndex(state.parser) + 1),
                                        XML_ErrorString(XML_GetErrorCode(state.parser))});
        return std::unexpected(*state.failure);
    } while (!bytes.empty());
    return {};
}

} // namespace tarnel
