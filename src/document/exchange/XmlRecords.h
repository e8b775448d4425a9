// Reading a large XML file of records as a stream (expat): the plain fields of the root element,
// and each element two levels below it (a task in a list of tasks, say) as a small tree, handed
// over once it is complete and then forgotten, so that the file is never held whole.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// An element of the file's namespace: its local name, its text and its child elements.
struct XmlElement {
    std::string name;
    std::string text;
    std::vector<XmlElement> children;

    // The text without surrounding white space.
    std::string_view value() const;
    // The first child so named, or none.
    const XmlElement* child(std::string_view childName) const;
    // The text of the first child so named, without surrounding white space; "" when there is none.
    std::string_view textOf(std::string_view childName) const;
    template <typename Visit>
    void forEach(std::string_view childName, Visit&& visit) const
    {
        for (const XmlElement& element : children)
            if (element.name == childName)
                visit(element);
    }
};

// Reads a document whose root is `rootName` in the namespace `namespaceUri`. Elements of other
// namespaces are passed over. A document type that declares entities is refused: no entity is
// ever fetched or expanded.
class XmlRecordReader {
public:
    // Why reading stopped, for the user.
    using Failure = std::string;
    // A root's field (a child without children of its own) and a record (`section` is the name of
    // the element that holds it, "Tasks" for a task); a record's handler may refuse the file.
    using FieldHandler = std::function<void(const XmlElement& field)>;
    using RecordHandler = std::function<std::optional<Failure>(std::string_view section, XmlElement&& record)>;

    XmlRecordReader(std::string namespaceUri, std::string rootName, FieldHandler onField,
                    RecordHandler onRecord);
    ~XmlRecordReader();
    XmlRecordReader(const XmlRecordReader&) = delete;
    XmlRecordReader& operator=(const XmlRecordReader&) = delete;

    // Reads the next piece of the file; `last` for the last one. After a failure, nothing more is
    // read.
    [[nodiscard]] std::expected<void, Failure> read(std::string_view bytes, bool last);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace tarnel
