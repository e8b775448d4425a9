// 帮助 › 关于 Tarnel: the version, the build, the file format, and where the app keeps its data.
#pragma once

#include <QDialog>

namespace tarnel {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace tarnel
