// The headless modes: open a file as the window would, recalculate, export or print; or import a
// Microsoft Project XML file.
#include "document/commandline/CommandLine.h"

#include "document/commandline/PaperRequest.h"
#include "document/exchange/MspdiExport.h"
#include "document/exchange/MspdiImport.h"
#include "document/exchange/ScheduleJson.h"
#include "document/exchange/SpreadsheetExport.h"
#include "document/file/AtomicWrite.h"
#include "document/file/FileNormalisation.h"
#include "document/file/StorageObject.h"
#include "engine/Recalculate.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace tarnel {

namespace {

// Decides from the arguments alone whether a run needs the window, and carries it out when it does
// not. runCommandLine settles the cases in a fixed order: no option at all, help and version,
// paper exports, then the table of modes with their argument counts. Import writes its output from
// the XML file directly; the other modes in the table first load the project through
// openAndRecalculate and then write a file or print. Failures go through fail(), which gives both
// the line on err and the exit status.
constexpr std::string_view exportOption = "--export-xls";
constexpr std::string_view scheduleOption = "--schedule-json";
constexpr std::string_view importOption = "--import-mspdi";
constexpr std::string_view mspdiExportOption = "--export-mspdi";

// The modes run here, with the number of arguments after each.
struct Mode {
    std::string_view option;
    std::size_t arguments;
};
// Help, version and the paper exports are settled before this table is searched, so they have no
// entry. A mode added here without a branch of its own in runCommandLine would end in the schedule
// JSON, which is what remains after the other branches.
constexpr Mode modes[] = {{exportOption, 2}, {scheduleOption, 1}, {importOption, 2}, {mspdiExportOption, 2}};

// Has no line break of its own, since fail() adds the one that ends it.
constexpr std::string_view usage =
    "tarnel --export-xls OUT.xls FILE.trl 或 tarnel --schedule-json FILE.trl 或 "
    "tarnel --export-pdf OUT.pdf FILE.trl [--pages-wide N] [--paper A4|A3|Letter] [--portrait] 或 "
    "tarnel --export-png OUT.png FILE.trl [同上的选项] 或 tarnel --import-mspdi IN.xml OUT.trl 或 "
    "tarnel --export-mspdi OUT.xml FILE.trl";

// The range 1 to 50 is spelled out in this text, so a change to maxPagesWide has to be made here
// too.
constexpr std::string_view help =
    "用法：tarnel [FILE.trl]                      打开窗口，给出 FILE.trl 时打开这个项目文件\n"
    "      tarnel --export-xls OUT.xls FILE.trl   把项目导出为 Excel 表格 OUT.xls，不打开窗口\n"
    "      tarnel --schedule-json FILE.trl        在标准输出上以 JSON 输出算出的计划，不打开窗口\n"
    "      tarnel --export-pdf OUT.pdf FILE.trl [选项]\n"
    "                                             把项目的表格和甘特图导出为 PDF，不打开窗口\n"
    "      tarnel --export-png OUT.png FILE.trl [选项]\n"
    "                                             导出为一张 PNG 图片，不打开窗口\n"
    "        --pages-wide N                       把计划的日期排在横向 N 页内（1 到 50，默认 1）\n"
    "        --paper A4|A3|Letter                 纸张大小（默认按所在地区：A4 或 Letter）\n"
    "        --portrait                           纵向（默认横向）\n"
    "      tarnel --import-mspdi IN.xml OUT.trl   把 Microsoft Project XML 文件导入为项目文件 OUT.trl；\n"
    "                                             无法照原样导入的内容在标准错误上逐行说明\n"
    "      tarnel --export-mspdi OUT.xml FILE.trl 把项目导出为 Microsoft Project XML 文件 OUT.xml\n"
    "      tarnel --help | -h                     显示这段说明\n"
    "      tarnel --version                       显示版本号\n"
    "退出状态：0 表示成功；1 表示失败，标准错误上有一行原因。\n";

int fail(std::ostream& err, std::string_view prefix, std::string_view message)
{
    err << prefix << message << '\n';
    return 1;
}

} // namespace

// An error from reading is passed on unchanged, so each caller can put its own prefix before the
// message.
std::expected<Project, Error> openAndRecalculate(const std::string& path, const Clock& clock)
{
    auto storage = readProjectFile(path);
    if (!storage)
        return std::unexpected(storage.error());
    Project project = std::move(adoptStorageObject(std::move(*storage), clock).project);
    recalculate(project);
    return project;
}

std::optional<int> runCommandLine(std::span<const std::string> args, std::ostream& out,
                                  std::ostream& err, const Clock& clock)
{
    // Every option is decided here, before a window system is touched: a mistyped one must
    // neither open a window nor fail for want of a display.
    const auto isOption = [](const std::string& arg) { return arg.starts_with('-'); };
    // True for an empty list as well, so args[0] below exists.
    if (std::none_of(args.begin(), args.end(), isOption))
        return std::nullopt;
    const std::string_view mode = args[0];
    // Help and version count only when they stand alone: `--help x` matches nothing further down
    // and gets the usage line.
    if (args.size() == 1 && (mode == "--help" || mode == "-h")) {
        out << help << std::flush;
        return 0;
    }
    if (args.size() == 1 && mode == "--version") {
        out << "tarnel " TARNEL_VERSION "\n" << std::flush;
        return 0;
    }
    // The window program draws the pages; only the arguments are checked here.
    if (isPaperRequest(args)) {
        // The parsed request is dropped here; an empty result tells the caller that the window
        // program has to run it.
        if (readPaperRequest(args))
            return std::nullopt;
        return fail(err, "用法：", usage);
    }
    const auto arguments = std::find_if(std::begin(modes), std::end(modes),
                                        [mode](const Mode& known) { return known.option == mode; });
    // The end test comes first because the next one reads the entry found. The option itself
    // counts too: `--export-xls OUT.xls FILE.trl` is 2 + 1 = 3 arguments. A later argument
    // starting with '-' is refused even where a path belongs, so a mistyped option is not taken
    // for a file name.
    if (arguments == std::end(modes) || args.size() != arguments->arguments + 1
        || std::any_of(args.begin() + 1, args.end(), isOption))
        return fail(err, "用法：", usage);

    if (mode == importOption) {
        auto imported = importMspdiFile(args[1]);
        if (!imported)
            return fail(err, "导入失败：", imported.error().message);
        if (const auto written = writeFileAtomically(args[2], imported->fileText); !written)
            return fail(err, "导入失败：", written.error().message);
        // Remarks follow only once the file is written, so a failed import prints just its reason.
        // They do not change the status, which stays 0.
        for (const std::string& remark : imported->remarks)
            err << remark << '\n';
        return 0;
    }

    // In the modes left the project file is the last argument, whatever comes before it. It is
    // loaded before any output is begun, so a project that cannot be opened leaves an existing OUT
    // file alone.
    auto project = openAndRecalculate(args.back(), clock);
    if (!project)
        return fail(err, "打开文件失败：", project.error().message);

    if (mode == exportOption || mode == mspdiExportOption) {
        // The file name without folder and extension: `plans/site.trl` gives `site`. Only the XML
        // export uses it.
        const std::string name = std::filesystem::path(args.back()).stem().string();
        const auto written = writeFileAtomically(args[1], [&](const auto& write) -> std::expected<void, Error> {
            if (mode == exportOption)
                writeSpreadsheet(project->rows, {}, write);
            else
                writeMspdi(*project, name, write);
            return {};
        });
        if (!written)
            return fail(err, "导出失败：", written.error().message);
        return 0;
    }
    const auto written = writeScheduleJson(*project, out);
    if (!written)
        return fail(err, "输出计划失败：", written.error().message);
    // Flushed before the stream is tested, since buffered text may fail only when it is really
    // written out.
    out << '\n' << std::flush;
    if (!out)
        return fail(err, "输出计划失败：", "无法写到标准输出");
    return 0;
}

} // namespace tarnel
