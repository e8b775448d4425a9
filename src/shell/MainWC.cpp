// The main window.
#include "shell/MainWC.h"

namespace tarnel {

MainWC::MainWC(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("Tarnel - ") + tr("未命名.trl"));
    resize(1280, 800);
}

} // namespace tarnel
