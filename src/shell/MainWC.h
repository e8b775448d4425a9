// The main window: holds the main view and shows the project's name and save status in its title.
#pragma once

#include <QMainWindow>

namespace tarnel {

class MainWC : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWC(QWidget* parent = nullptr);
};

} // namespace tarnel
