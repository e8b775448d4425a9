// One look at the saved file after each burst of another program's changes.
#include "shell/plan/SavedFileWatch.h"

#include "document/file/FileStamp.h"

namespace tarnel {

namespace {

// Another program writing the open file: the changes of one write come within this time.
constexpr int fileChangedDelayMs = 300;

} // namespace

SavedFileWatch::SavedFileWatch(QObject* parent)
    : QObject(parent)
{
    m_burstPassed.setSingleShot(true);
    m_burstPassed.setInterval(fileChangedDelayMs);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_burstPassed, qOverload<>(&QTimer::start));
    connect(&m_burstPassed, &QTimer::timeout, this, [this] {
        watch(m_path);
        emit changedElsewhere();
    });
}

void SavedFileWatch::watch(const std::optional<std::string>& path)
{
    m_path = path;
    if (const QStringList watched = m_watcher.files(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    if (path && fileStampOf(*path))
        m_watcher.addPath(QString::fromStdString(*path));
}

} // namespace tarnel
