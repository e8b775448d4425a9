// Watches the file the open project is kept in for other programs' changes.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <optional>
#include <string>

namespace tarnel {

class SavedFileWatch : public QObject {
    Q_OBJECT

public:
    explicit SavedFileWatch(QObject* parent = nullptr);

    // Watches `path` from now on, or nothing; again after each rename over it, ours included.
    void watch(const std::optional<std::string>& path);

signals:
    // The file changed or went, once a burst of changes has passed; it is watched again.
    void changedElsewhere();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_burstPassed;
    std::optional<std::string> m_path;
};

} // namespace tarnel
