// The tray icon and its menu.
#include "shell/window/TrayIcon.h"

#include "platform/QtDocumentUi.h"
#include "shell/window/MainWindow.h"

#include <QMenu>

namespace tarnel {

void showMainWindow()
{
    if (MainWindow* window = MainWindow::current())
        showInFront(*window);
}

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent)
    , m_menu(new QMenu)
    , m_icon(QIcon(QStringLiteral(":/icons/tarnel-22.png")))
{
    m_icon.setToolTip(QStringLiteral("Tarnel"));
    // The popover's one action: it closes what it is in.
    m_menu->addAction(tr("确定"));
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("显示主窗口")), &QAction::triggered, this, &showMainWindow);
    connect(m_menu->addAction(tr("退出")), &QAction::triggered, this, [] {
        // Quitting closes the main window, which asks before unsaved changes are given up.
        if (MainWindow* window = MainWindow::current())
            window->close();
    });
    m_icon.setContextMenu(m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activate);
}

TrayIcon::~TrayIcon()
{
    delete m_menu;
}

void TrayIcon::activate(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        showMainWindow();
}

} // namespace tarnel
