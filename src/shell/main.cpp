// Starts Tarnel: the main window, in the user's language.
#include "shell/MainWC.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnel");

    // The interface is written in Chinese; other languages come from translations/.
    QTranslator translator;
    if (translator.load(QLocale(), "tarnel", "_", ":/i18n"))
        QApplication::installTranslator(&translator);

    tarnel::MainWC window;
    window.show();
    return app.exec();
}
