// The window program, which the tarnel command starts with its arguments (none, or a file to open):
// the main window in the user's language; or, for a paper export, its pages drawn offscreen.
#include "document/Clock.h"
#include "document/text/MessageText.h"
#include "engine/Diagnostics.h"
#include "platform/TarnelApplication.h"
#include "shell/paper/PaperExportCommand.h"
#include "shell/plan/WorkingMemory.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ProjectView.h"
#include "shell/window/TrayIcon.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTimer>
#include <QTranslator>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

// Off by default so a large project never floods the terminal: QT_LOGGING_RULES="tarnel.diag=true".
Q_LOGGING_CATEGORY(lcDiag, "tarnel.diag", QtWarningMsg)

namespace {

// The interface is written in Chinese; other languages come from translations/, and Qt's own
// texts (standard buttons, file dialogs) and the document layer's messages follow the same one.
void installTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("tarnel"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(translator);
    auto* qtTranslator = new QTranslator(QCoreApplication::instance());
    if (qtTranslator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
    tarnel::setMessageTranslator([](const char* text) {
        return QCoreApplication::translate("tarnel::Document", text).toStdString();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    tarnel::keepFreedMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const tarnel::SystemClock clock;

    // A paper export draws without a display, whatever the desktop is.
    if (const auto request = tarnel::readPaperRequest(args)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        installTranslations();
        return tarnel::runPaperExport(*request, clock, std::cerr);
    }

    tarnel::TarnelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    QApplication::setDesktopFileName(QStringLiteral("tarnel"));
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tarnel-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    installTranslations();

    if (lcDiag().isDebugEnabled())
        tarnel::setDiagnosticSink([](std::string_view line) {
            qCDebug(lcDiag).noquote() << QString::fromUtf8(line.data(), qsizetype(line.size()));
        });

    tarnel::MainWindow window(clock);
    window.show();
    // Only where the desktop has a tray; elsewhere there is nothing to stand in for it.
    std::unique_ptr<tarnel::TrayIcon> tray;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray = std::make_unique<tarnel::TrayIcon>();
        tray->show();
    }
    // A file named on the command line is a file handed over by the desktop, which offers its
    // own recovery copy; without one, the copies a stopped session left are offered.
    QTimer::singleShot(0, &window, [&window, args] {
        if (args.empty())
            window.projectView().offerRecovery();
        else
            window.projectView().commands().openHandedOverFiles({args.front()});
    });
    return app.exec();
}
