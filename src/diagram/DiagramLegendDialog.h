// 视图 › 图例: what each colour of the diagram means.
#pragma once

#include <QDialog>
#include <QRgb>
#include <QString>

#include <vector>

namespace tarnel {

class DiagramLegendDialog : public QDialog {
    Q_OBJECT

public:
    // One colour of the diagram: a bar, or a date's line.
    struct Entry {
        QString meaning;
        QRgb colour;
        double opacity;
        bool line;
    };
    // The bars, the key route, then the date lines, in the colours the diagram draws them in.
    static std::vector<Entry> entries();

    explicit DiagramLegendDialog(QWidget* parent = nullptr);
};

} // namespace tarnel
