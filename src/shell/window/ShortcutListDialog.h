// Help › Keyboard Shortcuts: every key the window knows, in a table.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QMenuBar;

namespace tarnel {

class ShortcutListDialog : public QDialog {
    Q_OBJECT

public:
    // One line of the list: where the command is, its shortcuts, and its menu keys.
    struct Line {
        QString command;
        QString keys;
        QString menuKeys;
    };

    explicit ShortcutListDialog(const QMenuBar& menus, QWidget* parent = nullptr);

    // The menus' commands, read from their actions so that the list cannot go stale, then the
    // keys of the table, the diagram and the resource chooser, which no menu holds.
    static QList<Line> lines(const QMenuBar& menus);
};

} // namespace tarnel
