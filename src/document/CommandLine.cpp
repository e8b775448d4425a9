// The headless modes: open a file as the window would, recalculate once, export or print.
#include "document/CommandLine.h"

#include "document/FileIo.h"
#include "document/FileNormalisation.h"
#include "document/ScheduleJson.h"
#include "document/SpreadsheetExport.h"
#include "document/StorageObject.h"
#include "engine/Recalculate.h"

namespace tarnel {

namespace {

constexpr std::string_view exportOption = "--export-xls";
constexpr std::string_view scheduleOption = "--schedule-json";

// The file read and normalised as opening it would, then recalculated from its own project start.
std::expected<Project, Error> openAndRecalculate(const std::string& path, const Clock& clock)
{
    // A read error goes back unchanged, before anything is adopted or calculated.
    auto storage = readProjectFile(path);
    if (!storage)
        return std::unexpected(storage.error());
    Project project = std::move(adoptStorageObject(std::move(*storage), clock).project);
    recalculate(project);
    return project;
}

// Returns the exit status 1, so that a caller can report and leave in one statement.
int fail(std::ostream& err, std::string_view prefix, const std::string& message)
{
    err << prefix << message << '\n';
    return 1;
}

} // namespace

// Only the first argument selects a mode; with none, or any other, the result is empty and nothing
// is read or written.
std::optional<int> runCommandLine(std::span<const std::string> args, std::ostream& out,
                                  std::ostream& err, const Clock& clock)
{
    if (args.empty() || (args[0] != exportOption && args[0] != scheduleOption))
        return std::nullopt;
    const bool isExport = args[0] == exportOption;
    // The counts include the option itself: three for option, OUT and FILE, two for option and
    // FILE. Checking them first keeps the reads of args[1] and args.back() below within bounds.
    if (args.size() != (isExport ? 3u : 2u))
        return fail(err, "用法：",
                    "tarnel --export-xls OUT.xls FILE.trl 或 tarnel --schedule-json FILE.trl");

    // The project file is the last argument in both modes.
    auto project = openAndRecalculate(args.back(), clock);
    if (!project)
        return fail(err, "打开文件失败：", project.error().message);

    if (isExport) {
        const auto written = writeFileAtomically(args[1], [&](const auto& write) {
            writeSpreadsheet(project->rows, {}, write);
        });
        if (!written)
            return fail(err, "导出失败：", written.error().message);
        return 0;
    }
    // The whole text is built before any output, so a failure here leaves `out` untouched.
    const auto json = scheduleJson(*project);
    if (!json)
        return fail(err, "输出计划失败：", json.error().message);
    // Flushed before the check: a buffered write can fail only when it is pushed out, for instance
    // on a full disk, and would otherwise still end with status 0.
    out << *json << '\n' << std::flush;
    if (!out)
        return fail(err, "输出计划失败：", "无法写到标准输出");
    return 0;
}

} // namespace tarnel
