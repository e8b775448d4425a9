// Starts Tarnel: the main window, in the user's language.
#include "engine/Diagnostics.h"
#include "shell/MainWC.h"

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

// Off by default so a large project never floods the terminal: QT_LOGGING_RULES="tarnel.diag=true".
Q_LOGGING_CATEGORY(lcDiag, "tarnel.diag", QtWarningMsg)

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnel");

    // The interface is written in Chinese; other languages come from translations/.
    QTranslator translator;
    if (translator.load(QLocale(), "tarnel", "_", ":/i18n"))
        QApplication::installTranslator(&translator);

    if (lcDiag().isDebugEnabled())
        tarnel::setDiagnosticSink([](std::string_view line) {
            qCDebug(lcDiag).noquote() << QString::fromUtf8(line.data(), qsizetype(line.size()));
        });

    tarnel::MainWC window;
    window.show();
    return app.exec();
}
