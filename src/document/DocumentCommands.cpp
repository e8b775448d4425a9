// The document commands. A command that fails leaves the open project as it was and says why.
#include "document/DocumentCommands.h"

#include "document/exchange/MspdiImport.h"

#include "document/RemovedPrevNumbers.h"
#include "document/file/FileNormalisation.h"
#include "document/file/FileStamp.h"
#include "document/file/FileWork.h"
#include "document/file/StorageObject.h"
#include "document/file/Uuid.h"
#include "engine/Diagnostics.h"

#include <cstdio>
#include <filesystem>

namespace tarnel {

namespace {

// The share of the progress box an opened file's reading fills; its first recalculation fills
// the rest. Measured on a plan of a million tasks.
constexpr double readingShare = 0.6;

constexpr PromptText discardQuestion = prompt("您当前的项目计划已经修改，您确定放弃保存吗？");

// Whether the file at `path`, stamped `now`, has the bytes of the version stamped `stamp`, whose
// hash is `hash`: it was written again with the same bytes, or only touched. Only a file of that
// version's size is read.
bool hasBytesOf(const std::string& path, const FileStamp& now, const std::optional<FileStamp>& stamp,
                const std::optional<std::uint64_t>& hash)
{
    return stamp && hash && now.size == stamp->size && contentHashOf(path) == hash;
}

} // namespace

std::string fileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

DocumentCommands::DocumentCommands(ProjectDocument& document, DocumentUi& ui, DocumentObserver& observer, const Clock& clock)
    : m_document(document)
    , m_ui(ui)
    , m_observer(observer)
    , m_clock(clock)
{
}

std::string DocumentCommands::defaultFileName() const
{
    const LocalTime now = m_clock.now();
    const std::chrono::year_month_day ymd{now.day};
    const auto millis = static_cast<long long>(now.timeOfDay.count());
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u_%02lld%02lld%02lld%03lld.trl", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), millis / 3'600'000LL,
                  millis / 60'000LL % 60, millis / 1000 % 60, millis % 1000);
    return text;
}

void DocumentCommands::newProject()
{
    diag("New");
    if (m_document.unsavedChanges && !m_ui.confirm(discardQuestion))
        return;
    Project& project = m_document.project;
    {
        std::lock_guard guard(m_document.lock);
        m_observer.tasksWillBeReplaced();
        project.rows.clear();
        project.currentKeyRows.clear();
        project.noToRowMap.clear();
        // The markers point at the tasks just dropped.
        m_document.markers.clear();
        m_observer.reloadTable();
    }
    // The history spoke of the tasks just dropped; an untitled plan nobody has edited has nothing
    // to lose.
    m_observer.historyStarted(ReplacedPlan::AsSaved);
    project.myStartDate = project.projStartDate = m_clock.now().day;
    project.holidayMap.clear();
    project.dayOnMap.clear();
    m_observer.requestRecalculation(projectStartScrollPosition, nullptr);

    m_document.fileName = untitledFileName;
    m_document.fileUuid = generateUuid();
    m_document.fileStatus = unsavedStatus;
    takeLocation(std::nullopt, std::nullopt, std::nullopt);
}

void DocumentCommands::open()
{
    diag("Open");
    if (m_document.unsavedChanges && !m_ui.confirm(discardQuestion))
        return;
    const FileChoice chosen = m_ui.chooseFileToOpen(prompt("打开项目文件"), "trl");
    if (!chosen.accepted)
        return;
    load(chosen.path);
}

void DocumentCommands::openHandedOverFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    diag("open urls");
    diag(paths.front());
    if (m_document.unsavedChanges
        && !m_ui.confirm(prompt("您当前的项目计划已经修改，您确定放弃保存、并打开新的文件吗？")))
        return;
    load(paths.front());
    m_ui.bringToFront();
}

bool DocumentCommands::load(const std::optional<std::string>& path)
{
    if (!path) {
        m_ui.alert(prompt("无法打开文件"));
        return false;
    }
    auto storage = readShowingProgress(m_document, m_ui, *path, readingShare);
    if (!storage && storage.error().code == Error::Code::Cancelled)
        return false;
    if (!storage) {
        m_ui.alert(prompt("打开文件失败："), storage.error().message);
        return false;
    }
    diag("StorageObject " + storage->fileTypeVersion + " " + storage->fileUuid.value_or(""));
    const std::uint64_t contentHash = storage->contentHash;
    const std::optional<FileStamp> stamp = storage->fileStamp ? storage->fileStamp : fileStampOf(*path);
    if (!replaceProject(std::move(*storage), readingShare, ReplacedPlan::AsSaved))
        return false;
    m_ui.alert(prompt("已完成文件读入！"));
    takeLocation(path, contentHash, stamp);
    return true;
}

std::expected<void, Error> DocumentCommands::recover(std::string_view text,
                                                     const std::optional<std::string>& path)
{
    auto storage = readStorageObject(text);
    if (!storage)
        return std::unexpected(storage.error());
    if (!replaceProject(std::move(*storage), 0, ReplacedPlan::WithChangesToSave))
        return std::unexpected(Error{Error::Code::Cancelled, {}});
    // The file at `path` was not read here: any later change of it is news.
    takeLocation(path, std::nullopt, path ? fileStampOf(*path) : std::nullopt);
    return {};
}

void DocumentCommands::importMspdi()
{
    diag("Import MSPDI");
    if (m_document.unsavedChanges && !m_ui.confirm(discardQuestion))
        return;
    const FileChoice chosen = m_ui.chooseFileToOpen(prompt("导入 Microsoft Project XML"), "xml");
    if (!chosen.accepted || !chosen.path)
        return;
    auto imported = importMspdiFile(*chosen.path);
    if (!imported) {
        m_ui.alert(prompt("导入失败："), imported.error().message);
        return;
    }
    // Opened as a recovery copy is: the text of a plan that has never been saved.
    const auto opened = recover(imported->fileText, std::nullopt);
    if (!opened && opened.error().code == Error::Code::Cancelled)
        return;
    if (!opened) {
        m_ui.alert(prompt("导入失败："), opened.error().message);
        return;
    }
    if (!imported->remarks.empty())
        m_ui.showList(prompt("导入完成。以下内容没有照原样导入："), imported->remarks);
}

bool DocumentCommands::replaceProject(StorageObject&& storage, double progressFrom, ReplacedPlan plan)
{
    OpenedProject opened = adoptStorageObject(std::move(storage), m_clock);
    ReplacedLists corrected;
    if (!settleShowingProgress(m_document, m_ui, opened.project, progressFrom, corrected))
        return false;
    {
        std::lock_guard guard(m_document.lock);
        m_observer.tasksWillBeReplaced();
        m_document.markers.clear();
        m_document.project = std::move(opened.project);
            m_observer.reloadTable();
    }
    m_document.fileUuid = std::move(opened.fileUuid);
    m_observer.historyStarted(plan);
    m_observer.showSettledPlan(projectStartScrollPosition, removedPrevNumbersText(corrected));
    return true;
}

std::optional<std::string> DocumentCommands::chooseSaveLocation(PromptText title)
{
    const FileChoice chosen = m_ui.chooseFileToSave(title, defaultFileName(), "trl");
    if (!chosen.accepted || !chosen.path)
        return std::nullopt;
    return chosen.path;
}

void DocumentCommands::save()
{
    diag("clicked save");
    if (!m_document.savedFilePath) {
        if (const auto path = chooseSaveLocation(prompt("保存当前项目到文件")))
            write(*path);
        return;
    }
    // A failed save keeps the plan's name and place: the user mends the cause and saves again.
    write(*m_document.savedFilePath);
}

void DocumentCommands::saveAs()
{
    const auto path = chooseSaveLocation(prompt("另存当前项目到文件"));
    if (path && write(*path) == WriteResult::Written)
        m_observer.requestRecalculation(std::nullopt, nullptr);
}

void DocumentCommands::saveAsNew()
{
    const auto path = chooseSaveLocation(prompt("另存当前项目为新项目，并保存到文件"));
    if (!path)
        return;
    NewIdentities identities{generateUuid(), {}};
    forEachDepthFirst(m_document.project.rows,
                      [&identities](Row&) { identities.taskUuids.push_back(generateUuid()); });
    if (write(*path, &identities) == WriteResult::Written)
        m_observer.requestRecalculation(std::nullopt, nullptr);
}

void DocumentCommands::takeLocation(const std::optional<std::string>& path,
                                    std::optional<std::uint64_t> contentHash, std::optional<FileStamp> stamp)
{
    m_document.savedFilePath = path;
    m_document.fileName = path ? fileNameOf(*path) : std::string(untitledFileName);
    m_document.savedFileStamp = m_document.toldFileStamp = path ? stamp : std::nullopt;
    m_document.savedFileHash = m_document.toldFileHash = path ? contentHash : std::nullopt;
    refreshTitle(m_document, m_ui);
    m_observer.savedFileChanged();
}

void DocumentCommands::fileChangedOnDisk()
{
    if (!m_document.savedFilePath || m_tellingOfFile || m_document.workingOnFile)
        return;
    const std::string path = *m_document.savedFilePath;
    const std::optional<FileStamp> now = fileStampOf(path);
    if (now == m_document.savedFileStamp || now == m_document.toldFileStamp)
        return;
    // Written again with the same bytes, or only touched: still the version the user knows of.
    if (now && hasBytesOf(path, *now, m_document.savedFileStamp, m_document.savedFileHash)) {
        m_document.savedFileStamp = now;
        return;
    }
    if (now && hasBytesOf(path, *now, m_document.toldFileStamp, m_document.toldFileHash)) {
        m_document.toldFileStamp = now;
        return;
    }
    m_document.toldFileStamp = now;
    m_document.toldFileHash.reset();
    // Another change while the question is up is the same news.
    m_tellingOfFile = true;
    if (!now) {
        m_ui.alert(prompt("项目文件已被其他程序删除或移走。保存时会重新写入。"));
    } else if (m_ui.confirm(m_document.unsavedChanges
                                ? prompt("项目文件已被其他程序修改，而您的修改尚未保存。要放弃您的修改、重新读入文件吗？选择“取消”保留您的修改。")
                                : prompt("项目文件已被其他程序修改。要重新读入文件吗？"))) {
        load(path);
    }
    // Their version was not read in: its bytes are kept, so that a touch of it is no news either.
    if (now && m_document.toldFileStamp == now && m_document.savedFileStamp != now)
        m_document.toldFileHash = contentHashOf(path);
    m_tellingOfFile = false;
}

DocumentCommands::WriteResult DocumentCommands::write(std::string path, NewIdentities* identities)
{
    // Another program changed the plan's own file since it was opened or saved here: its version
    // is lost only when the user says so. Writing over any other file was agreed in the file dialog.
    if (path == m_document.savedFilePath) {
        const std::optional<FileStamp> onDisk = fileStampOf(path);
        if (m_document.savedFileStamp && onDisk && onDisk != m_document.savedFileStamp
            && !hasBytesOf(path, *onDisk, m_document.savedFileStamp, m_document.savedFileHash)
            && !m_ui.confirm(prompt("文件已被其他程序修改，您确定要用当前的项目覆盖它吗？")))
            return WriteResult::NotWritten;
    }
    const auto written = writeShowingProgress(m_document, m_ui, m_observer, path, identities);
    if (!written && written.error().code == Error::Code::Cancelled)
        return WriteResult::NotWritten;
    if (!written) {
        m_ui.alert(prompt("保存文件错误："), written.error().message);
        return WriteResult::Failed;
    }
    if (identities) {
        m_document.fileUuid = std::move(identities->fileUuid);
        auto next = identities->taskUuids.begin();
        forEachDepthFirst(m_document.project.rows, [&next](Row& row) { row.uuid = std::move(*next++); });
    }
    m_observer.stateSaved();
    {
        std::lock_guard guard(m_document.lock);
        m_document.markers.clear();
        ++m_document.markerClearings;
        m_observer.reloadTable();
    }
    takeLocation(path, written->contentHash, written->stamp);
    return WriteResult::Written;
}

void DocumentCommands::revert()
{
    if (!m_document.savedFilePath) {
        m_ui.alert(prompt("请先打开文件"));
        return;
    }
    // No question: reverting is the user's explicit wish to drop the edits.
    load(m_document.savedFilePath);
}

} // namespace tarnel
