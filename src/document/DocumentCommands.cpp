// The document commands. A command that fails leaves the open project as it was and says why.
#include "document/DocumentCommands.h"

#include "document/FileIo.h"
#include "document/FileNormalisation.h"
#include "document/StorageObject.h"
#include "document/Uuid.h"
#include "engine/Diagnostics.h"

#include <cstdio>
#include <filesystem>

namespace tarnel {

namespace {

constexpr PromptText discardQuestion = prompt("您当前的项目计划已经修改，您确定放弃保存吗？");

} // namespace

std::string fileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

DocumentCommands::DocumentCommands(ProjectDocument& document, DocumentUi& ui, const Clock& clock)
    : m_document(document)
    , m_ui(ui)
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
        m_ui.tasksWillBeReplaced();
        project.rows.clear();
        project.currentKeyRows.clear();
        project.noToRowMap.clear();
        // The markers point at the tasks just dropped.
        m_document.markers.clear();
        m_ui.reloadTable();
    }
    // The history spoke of the tasks just dropped.
    m_ui.historyStarted();
    project.myStartDate = project.projStartDate = m_clock.now().day;
    project.holidayMap.clear();
    project.dayOnMap.clear();
    m_document.prevDays = m_document.nextDays = defaultPrevDays;
    m_ui.requestRecalculation(projectStartScrollPosition, nullptr);

    m_document.fileName = untitledFileName;
    m_document.unsavedChanges = false;
    m_document.fileUuid = generateUuid();
    m_document.savedFileUrl.reset();
    m_document.fileStatus = unsavedStatus;
    refreshTitle(m_document, m_ui);
}

void DocumentCommands::open()
{
    diag("Open");
    if (m_document.unsavedChanges && !m_ui.confirm(discardQuestion))
        return;
    const PanelResult chosen = m_ui.openPanel(prompt("打开项目文件"), "trl");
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
    auto storage = readProjectFile(*path);
    if (!storage) {
        m_ui.alert(prompt("打开文件失败："), storage.error().message);
        return false;
    }
    diag("StorageObject " + storage->fileTypeVersion + " " + storage->fileUuid.value_or(""));
    OpenedProject opened = adoptStorageObject(std::move(*storage), m_clock);
    {
        std::lock_guard guard(m_document.lock);
        m_ui.tasksWillBeReplaced();
        m_document.markers.clear();
        m_document.project = std::move(opened.project);
        m_document.prevDays = m_document.nextDays = defaultPrevDays;
        m_ui.reloadTable();
    }
    m_ui.historyStarted();
    m_ui.requestRecalculation(projectStartScrollPosition, nullptr);
    m_ui.alert(prompt("已完成文件读入！"));
    m_document.savedFileUrl = path;
    m_document.fileName = fileNameOf(*path);
    m_document.unsavedChanges = false;
    m_document.fileStatus.clear();
    refreshTitle(m_document, m_ui);
    m_document.fileUuid = std::move(opened.fileUuid);
    return true;
}

std::optional<std::string> DocumentCommands::chooseSaveLocation(PromptText title)
{
    const PanelResult chosen = m_ui.savePanel(title, defaultFileName(), "trl");
    if (!chosen.accepted || !chosen.path)
        return std::nullopt;
    return chosen.path;
}

void DocumentCommands::save()
{
    diag("clicked save");
    if (!m_document.savedFileUrl) {
        const auto path = chooseSaveLocation(prompt("保存当前项目到文件"));
        if (!path)
            return;
        m_document.savedFileUrl = path;
        m_document.fileName = fileNameOf(*path);
    }
    write();
}

void DocumentCommands::saveAs()
{
    const auto path = chooseSaveLocation(prompt("另存当前项目到文件"));
    if (!path)
        return;
    m_document.savedFileUrl = path;
    m_document.fileName = fileNameOf(*path);
    write();
    m_ui.requestRecalculation(std::nullopt, nullptr);
}

void DocumentCommands::saveAsNew()
{
    const auto path = chooseSaveLocation(prompt("另存当前项目为新项目，并保存到文件"));
    if (!path)
        return;
    m_document.savedFileUrl = path;
    m_document.fileName = fileNameOf(*path);
    m_document.fileUuid = generateUuid();
    forEachDepthFirst(m_document.project.rows, [](Row& row) { row.uuid = generateUuid(); });
    write();
    m_ui.requestRecalculation(std::nullopt, nullptr);
}

void DocumentCommands::forgetLocation()
{
    m_document.fileName = untitledFileName;
    m_document.savedFileUrl.reset();
    m_document.fileStatus = unsavedStatus;
    refreshTitle(m_document, m_ui);
}

void DocumentCommands::write()
{
    if (!m_document.savedFileUrl) {
        m_ui.alert(prompt("无法保存文件"));
        forgetLocation();
        return;
    }
    auto text = writeStorageObject(m_document.project, m_document.fileUuid);
    auto written = text ? writeFileAtomically(*m_document.savedFileUrl, *text)
                        : std::expected<void, Error>(std::unexpected(text.error()));
    if (!written) {
        m_ui.alert(prompt("保存文件错误："), written.error().message);
        forgetLocation();
        return;
    }
    m_document.unsavedChanges = false;
    m_document.fileName = fileNameOf(*m_document.savedFileUrl);
    m_document.fileStatus.clear();
    m_ui.stateSaved();
    {
        std::lock_guard guard(m_document.lock);
        m_document.markers.clear();
        ++m_document.markerClearings;
        m_ui.reloadTable();
    }
    refreshTitle(m_document, m_ui);
}

void DocumentCommands::revert()
{
    if (!m_document.savedFileUrl) {
        m_ui.alert(prompt("请先打开文件"));
        return;
    }
    // No question: reverting is the user's explicit wish to drop the edits.
    load(m_document.savedFileUrl);
}

} // namespace tarnel
