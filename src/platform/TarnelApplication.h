// The window program's application object.
#pragma once

#include <QApplication>

namespace tarnel {

// Counts the loop of every context menu (a cell editor's, the find field's) as a NestedLoop: the
// widget that shows the menu runs it inside the delivery of the context-menu event, and may be
// gone if the plan were reloaded under it.
class TarnelApplication : public QApplication {
public:
    TarnelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tarnel
