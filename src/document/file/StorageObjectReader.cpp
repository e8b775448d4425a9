// Reads the project file's JSON text into its root record as the parser goes, checking every key a
// file must have: a large file is never held as a tree of JSON values beside its tasks.
#include "document/file/StorageObject.h"

#include "document/file/FieldReader.h"
#include "document/file/FileReading.h"
#include "document/file/FileStamp.h"
#include "document/file/JsonParse.h"
#include "document/file/ProjectFileEvents.h"
#include "document/text/MessageText.h"
#include "document/text/Utf8.h"

#include <algorithm>
#include <utility>

namespace tarnel {

namespace {

using namespace fileKeys;
using Type = FieldValue::Type;

std::expected<DayMap, Error> readDayMap(DayMapEntries& entries, std::string_view key)
{
    DayMap map;
    for (auto& [day, value] : entries) {
        if (value.type != Type::Text)
            return std::unexpected(
                Error{Error::Code::WrongType,
                      translated("项目文件的键“{0}”中“{1}”的值应为文本，实为{2}",
                                 {key, day, typeName(value.type)})});
        if (!isValidUtf8(day) || !isValidUtf8(value.text))
            return std::unexpected(
                Error{Error::Code::BadValue,
                      translated("项目文件的键“{0}”中有无效的 Unicode 字符", {key})});
        // A later duplicate day wins, as for every key.
        map[std::move(day)] = std::move(value.text);
    }
    return map;
}

// The root record from what a whole text handed over.
std::expected<StorageObject, Error> storageObjectOf(ProjectFileEvents& events)
{
    if (events.rootTypeError)
        return std::unexpected(*events.rootTypeError);

    StorageObject storage;
    FieldReader fields{events.rootFields, rootKeys, [] { return translated("项目文件"); }};
    storage.fileUuid = identityOf(fields.optionalText(FileUuid));
    storage.fileTypeVersion = fields.text(FileTypeVersion);
    fields.array(Rows);
    storage.projStartDate = fields.text(ProjStartDate);
    storage.myStartDate = fields.text(MyStartDate);
    storage.projPlanningEndDate = fields.optionalText(ProjPlanningEndDate);
    fields.object(HolidayMap);
    fields.object(DayOnMap);
    if (fields.error)
        return std::unexpected(*fields.error);

    if (events.rows.error)
        return std::unexpected(*events.rows.error);
    storage.rows = std::move(events.rows.rows);
    auto holidays = readDayMap(events.dayMaps[0], "holidayMap");
    if (!holidays)
        return std::unexpected(holidays.error());
    auto dayOns = readDayMap(events.dayMaps[1], "dayOnMap");
    if (!dayOns)
        return std::unexpected(dayOns.error());
    storage.holidayMap = std::move(*holidays);
    storage.dayOnMap = std::move(*dayOns);
    return storage;
}

} // namespace

std::expected<StorageObject, Error> readStorageObject(std::string_view bytes)
{
    ProjectFileEvents events;
    if (auto parsed = parseJson(bytes, events); !parsed)
        return std::unexpected(parsed.error());
    auto storage = storageObjectOf(events);
    if (storage) {
        ContentHash hash;
        hash.add(bytes);
        storage->contentHash = hash.value();
    }
    return storage;
}

std::expected<StorageObject, Error> readProjectFile(const std::filesystem::path& path,
                                                   const std::function<bool(double done)>& progress)
{
    auto file = FileReader::open(path);
    if (!file)
        return std::unexpected(file.error());
    const std::optional<FileStamp> stamp = file->stamp();
    ProjectFileEvents events;
    // A text the parser takes is read to its end, so the hash covers the whole file.
    ContentHash hash;
    bool readFailed = false;
    bool cancelled = false;
    std::size_t bytesRead = 0;
    std::size_t bytesTold = 0;
    const double size = double(std::max<std::size_t>(file->sizeWhenOpened(), 1));
    const bool isJson = parseJsonPieces(
        [&](std::span<char> buffer) -> std::size_t {
            if (progress && bytesRead - bytesTold >= (1u << 20)) {
                bytesTold = bytesRead;
                cancelled = !progress(std::min(double(bytesRead) / size, 1.0));
                if (cancelled)
                    return 0;
            }
            const auto count = file->read(buffer);
            readFailed = readFailed || !count;
            bytesRead += count.value_or(0);
            hash.add({buffer.data(), count.value_or(0)});
            return count.value_or(0);
        },
        events);
    if (cancelled)
        return std::unexpected(Error{Error::Code::Cancelled, {}});
    if (isJson && !readFailed) {
        auto storage = storageObjectOf(events);
        if (storage) {
            storage->contentHash = hash.value();
            storage->fileStamp = stamp;
        }
        return storage;
    }
    // Read again whole: that says what is wrong and where, in the words of every other reading.
    // On a large file that takes a while too, told as the first reading was.
    const auto bytes = readWholeFile(path, progress);
    if (!bytes)
        return std::unexpected(bytes.error());
    return readStorageObject(*bytes);
}

} // namespace tarnel
