// 视图 › 图例: what each colour of the diagram means.
#pragma once

#include <QDialog>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <vector>

class QPainter;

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
    // An entry's colour as a short bar, or a date's as a line down the middle, filling `area`.
    static void paintSwatch(QPainter& painter, const QRectF& area, const Entry& entry);

    explicit DiagramLegendDialog(QWidget* parent = nullptr);
};

} // namespace tarnel
