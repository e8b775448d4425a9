// The main window: holds the main view, its menus, and decides what closing and quitting do.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMainWindow>

#include <vector>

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

    // One command of a menu: its text with its mnemonic, looked up in this class's translations,
    // its keys and what it does. Without a text: a separator.
    struct MenuCommand {
        const char* text = nullptr;
        QList<QKeySequence> keys;
        void (*run)(MainWindow& window) = nullptr;
    };

protected:
    // Unsaved changes are given up only when the user says so.
    void closeEvent(QCloseEvent* event) override;

private:
    ProjectView* m_projectView;

    void buildMenus();
    // Whether a command writes the text being typed in a cell before it runs.
    enum class WriteTypedText { First, No };
    void addCommands(QMenu& menu, const std::vector<MenuCommand>& commands, WriteTypedText typed);
    // 文件 › 最近打开的文件: the last plans opened or saved, newest first.
    void addRecentFilesMenu(QMenu& file);
    // Whether the open project may be given up: commits the cell being edited, then asks when
    // there are unsaved changes.
    bool mayDiscardProject();
};

} // namespace tarnel
