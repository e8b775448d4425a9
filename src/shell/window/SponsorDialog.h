// The sponsorship window: thanks the user and says how to support the project. It sells nothing,
// stores nothing and unlocks nothing.
#pragma once

#include <QDialog>

namespace tarnel {

class SponsorDialog : public QDialog {
    Q_OBJECT

public:
    explicit SponsorDialog(QWidget* parent = nullptr);
};

} // namespace tarnel
