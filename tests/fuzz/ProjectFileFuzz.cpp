// Feeds any bytes to the project file reader. A file that reads must get through everything the
// command line does with it: normalise, write, read back to the same text, recalculate, export.
#include "document/Clock.h"
#include "document/exchange/ScheduleJson.h"
#include "document/exchange/SpreadsheetExport.h"
#include "document/file/FileNormalisation.h"
#include "document/file/StorageObject.h"
#include "engine/Recalculate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarnel;
    auto read = readStorageObject({reinterpret_cast<const char*>(data), size});
    if (!read)
        return 0;
    const SystemClock clock;
    auto opened = adoptStorageObject(std::move(*read), clock);
    // Every number a file can hold is finite, so writing cannot fail.
    const auto text = writeStorageObject(opened.project, opened.fileUuid);
    if (!text)
        fault("a project that was read does not write");
    auto again = readStorageObject(*text);
    if (!again)
        fault("the written text does not read");
    const auto reopened = adoptStorageObject(std::move(*again), clock);
    const auto textAgain = writeStorageObject(reopened.project, reopened.fileUuid);
    if (!textAgain || *textAgain != *text)
        fault("writing what was read back gives other text");

    recalculate(opened.project);
    (void)spreadsheetText(opened.project.rows);
    std::ostringstream schedule;
    (void)writeScheduleJson(opened.project, schedule);
    return 0;
}
