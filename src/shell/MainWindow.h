// The main window: holds the main view, its menus, and decides what closing and quitting do.
#pragma once

#include <QMainWindow>

class QMenu;

namespace tarnel {

class Clock;
class ProjectView;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const Clock& clock, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The live main window, or none: brings the window to the front for files handed over.
    static MainWindow* current();

    ProjectView& projectView() { return *m_projectView; }

protected:
    // Unsaved changes are given up only when the user says so.
    void closeEvent(QCloseEvent* event) override;

private:
    ProjectView* m_projectView;

    void buildMenus();
    // 文件 › 最近打开的文件: the last plans opened or saved, newest first.
    void addRecentFilesMenu(QMenu& file);
    // Whether the open project may be given up: commits the cell being edited, then asks when
    // there are unsaved changes.
    bool mayDiscardProject();
};

} // namespace tarnel
