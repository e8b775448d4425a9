// The main window: holds the main view, its menus, and decides what closing and quitting do.
#pragma once

#include <QMainWindow>

namespace tarnel {

class Clock;
class MainVC;

class MainWC : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWC(const Clock& clock, QWidget* parent = nullptr);
    ~MainWC() override;

    // The live main window, or none: brings the window to the front for files handed over.
    static MainWC* current();

    MainVC& mainVC() { return *m_mainVC; }

protected:
    // Unsaved changes are given up only when the user says so.
    void closeEvent(QCloseEvent* event) override;

private:
    MainVC* m_mainVC;

    void buildMenus();
    // Whether the open project may be given up: commits the cell being edited, then asks when
    // there are unsaved changes.
    bool mayDiscardProject();
};

} // namespace tarnel
