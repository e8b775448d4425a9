// The window's settings between runs.
#include "shell/settings/ViewSettings.h"

#include <QFileInfo>

namespace tarnel {

namespace {

// Bounds both the recent files and the plans whose expanded rows are kept.
constexpr qsizetype recentLimit = 10;

const QString geometryKey = QStringLiteral("window/geometry");
const QString splitterKey = QStringLiteral("window/splitter");
const QString columnsKey = QStringLiteral("table/columns");
const QString zoomKey = QStringLiteral("diagram/zoomLevel");
const QString recentKey = QStringLiteral("recentFiles");
// The plans' identities, newest first: this tells setExpandedTasks() which entries to drop, as the
// entries themselves carry no age.
const QString expandedOrderKey = QStringLiteral("expanded/plans");

QString expandedKey(const QString& fileUuid)
{
    return QStringLiteral("expanded/") + fileUuid;
}

} // namespace

// QSettings objects with the same two names share their values within the process, so short-lived
// ViewSettings objects see each other's changes at once.
ViewSettings::ViewSettings()
    : m_settings(QStringLiteral("Tarnel"), QStringLiteral("Tarnel"))
{
}

// Nothing stored reads as an empty array, which restoreGeometry() refuses, so MainWindow then
// picks a size itself.
QByteArray ViewSettings::windowGeometry() const { return m_settings.value(geometryKey).toByteArray(); }
void ViewSettings::setWindowGeometry(const QByteArray& geometry) { m_settings.setValue(geometryKey, geometry); }
QByteArray ViewSettings::splitterState() const { return m_settings.value(splitterKey).toByteArray(); }
void ViewSettings::setSplitterState(const QByteArray& state) { m_settings.setValue(splitterKey, state); }
QByteArray ViewSettings::tableColumns() const { return m_settings.value(columnsKey).toByteArray(); }
void ViewSettings::setTableColumns(const QByteArray& state) { m_settings.setValue(columnsKey, state); }
QString ViewSettings::zoomLevel() const { return m_settings.value(zoomKey).toString(); }
void ViewSettings::setZoomLevel(const QString& level) { m_settings.setValue(zoomKey, level); }

QStringList ViewSettings::recentFiles() const
{
    return m_settings.value(recentKey).toStringList();
}

void ViewSettings::addRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    // Removed before it is put in front, so a path stands once: adding c to a, b, c gives c, a, b.
    // An eleventh path pushes the oldest out.
    files.removeAll(path);
    files.prepend(path);
    m_settings.setValue(recentKey, files.mid(0, recentLimit));
}

void ViewSettings::removeRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    m_settings.setValue(recentKey, files);
}

void ViewSettings::clearRecentFiles()
{
    m_settings.remove(recentKey);
}

QString ViewSettings::lastFolder() const
{
    const QStringList files = recentFiles();
    return files.isEmpty() ? QString() : QFileInfo(files.front()).absolutePath();
}

QStringList ViewSettings::recentFolders() const
{
    QStringList folders;
    for (const QString& file : recentFiles())
        folders << QFileInfo(file).absolutePath();
    // The first of equal folders stays, so /a/x, /b/y, /a/z give /a, /b, ordered by each folder's
    // newest file.
    folders.removeDuplicates();
    return folders;
}

QSet<QString> ViewSettings::expandedTasks(const QString& fileUuid) const
{
    const QStringList tasks = m_settings.value(expandedKey(fileUuid)).toStringList();
    return {tasks.begin(), tasks.end()};
}

void ViewSettings::setExpandedTasks(const QString& fileUuid, const QSet<QString>& taskUuids)
{
    // Without an identity, all such plans would share one key.
    if (fileUuid.isEmpty())
        return;
    QStringList plans = m_settings.value(expandedOrderKey).toStringList();
    plans.removeAll(fileUuid);
    plans.prepend(fileUuid);
    // Plans past the tenth place lose their rows too, before the shorter list is written: after
    // that nothing would name their keys. With ten plans or fewer, mid() is empty and nothing
    // goes.
    for (const QString& forgotten : plans.mid(recentLimit))
        m_settings.remove(expandedKey(forgotten));
    m_settings.setValue(expandedOrderKey, plans.mid(0, recentLimit));
    m_settings.setValue(expandedKey(fileUuid), QStringList(taskUuids.begin(), taskUuids.end()));
}

} // namespace tarnel
