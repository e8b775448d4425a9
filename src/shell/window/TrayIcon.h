// The application's icon in the desktop's tray: a double click brings the main window to the
// front; its menu shows the window or quits.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QMenu;

namespace tarnel {

class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // What a click on the icon does: only a double click shows the main window.
    void activate(QSystemTrayIcon::ActivationReason reason);
    QMenu& menu() { return *m_menu; }
    void show() { m_icon.show(); }

private:
    QMenu* m_menu;
    QSystemTrayIcon m_icon;
};

// Shows the main window over every other window and gives it the keyboard, if there is one.
void showMainWindow();

} // namespace tarnel
