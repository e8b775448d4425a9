// The application object that tells of context menus' loops.
#include "platform/TarnelApplication.h"

#include "platform/NestedLoop.h"

#include <QEvent>

namespace tarnel {

TarnelApplication::TarnelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TarnelApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return QApplication::notify(receiver, event);
    const NestedLoop menu;
    return QApplication::notify(receiver, event);
}

} // namespace tarnel
