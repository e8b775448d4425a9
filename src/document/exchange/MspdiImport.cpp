// Reading MSPDI files into project files.
#include "document/exchange/MspdiImport.h"

#include "document/exchange/MspdiFormat.h"
#include "document/exchange/MspdiImporter.h"
#include "document/exchange/MspdiLinkImport.h"
#include "document/file/FileReading.h"
#include "document/file/StorageObject.h"
#include "document/file/Uuid.h"

#include <functional>

namespace tarnel {

namespace {

// The file is read in pieces of this size.
constexpr std::size_t pieceSize = 1 << 20;

// Reads the file through `readPieces`, which hands each piece of it to the reader, and makes it
// the text of a project file.
std::expected<MspdiImport, Error>
importWith(const std::function<std::expected<void, Error>(XmlRecordReader& reader)>& readPieces)
{
    // Declared outside the block because the reader's callbacks refer to it. The reader is gone
    // before finish() moves the plan out.
    MspdiImporter importer;
    {
        XmlRecordReader reader(
            std::string(mspdiNamespace), "Project", [&importer](const XmlElement& field) { importer.field(field); },
            [&importer](std::string_view section, XmlElement&& record) {
                return importer.record(section, std::move(record));
            });
        // Records read before a failure are dropped with the importer, so no partial plan gets
        // out.
        if (auto read = readPieces(reader); !read)
            return std::unexpected(read.error());
    }
    auto [project, report] = importer.finish();
    // Has to come before writing: it recalculates the project, which can take links out, and the
    // text is to hold the plan as it stands afterwards. It also adds the last lines to the report.
    reportDroppedLinks(project, report);
    auto text = writeStorageObject(project, generateUuid());
    if (!text)
        return std::unexpected(text.error());
    return MspdiImport{std::move(*text), std::move(report.lines)};
}

Error refused(std::string message)
{
    // For what the reader finds wrong in the content. Errors in opening or reading the file keep
    // the code they came with.
    return Error{Error::Code::BadValue, std::move(message)};
}

} // namespace

std::expected<MspdiImport, Error> importMspdi(std::string_view xml)
{
    return importWith([xml](XmlRecordReader& reader) -> std::expected<void, Error> {
        // The whole text is one piece, so it is marked as the last at once.
        if (auto read = reader.read(xml, true); !read)
            return std::unexpected(refused(read.error()));
        return {};
    });
}

std::expected<MspdiImport, Error> importMspdiFile(const std::filesystem::path& path)
{
    auto file = FileReader::open(path);
    if (!file)
        return std::unexpected(file.error());
    return importWith([&file](XmlRecordReader& reader) -> std::expected<void, Error> {
        // One buffer serves every piece; the view handed to the reader is overwritten by the next
        // read.
        std::vector<char> buffer(pieceSize);
        while (true) {
            const auto count = file->read(buffer);
            if (!count)
                return std::unexpected(count.error());
            // The end shows only as a read of zero bytes, so the last call passes an empty piece
            // marked as final. A short read does not end the loop.
            if (auto read = reader.read(std::string_view(buffer.data(), *count), *count == 0); !read)
                return std::unexpected(refused(read.error()));
            if (*count == 0)
                return {};
        }
    });
}

} // namespace tarnel
