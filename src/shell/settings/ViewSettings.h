// What the window remembers between runs, in QSettings and never in a project file: its geometry,
// the splitter, the table's columns, the zoom, the recent plans with each one's expanded rows, and
// the folder file dialogs start in.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace tarnel {

class ViewSettings {
public:
    // The settings of the user's Tarnel.
    ViewSettings();
    // The file they are kept in.
    QString fileName() const { return m_settings.fileName(); }

    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);
    QByteArray splitterState() const;
    void setSplitterState(const QByteArray& state);
    QByteArray tableColumns() const;
    void setTableColumns(const QByteArray& state);
    QString zoomLevel() const;
    void setZoomLevel(const QString& level);

    // The plans last opened or saved, newest first, at most ten.
    QStringList recentFiles() const;
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);
    void clearRecentFiles();
    // The folder of the newest of them, where file dialogs start; empty when there is none.
    QString lastFolder() const;
    // Their folders, newest first, each once: the file dialogs' history.
    QStringList recentFolders() const;

    // The identities of the tasks shown expanded in a plan, by the plan's identity; kept for the
    // ten plans last seen.
    QSet<QString> expandedTasks(const QString& fileUuid) const;
    void setExpandedTasks(const QString& fileUuid, const QSet<QString>& taskUuids);

private:
    QSettings m_settings;
};

} // namespace tarnel
