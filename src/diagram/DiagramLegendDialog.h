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
    // How an entry's colour is drawn: as a bar, a bar partly done, a milestone or a date's line.
    enum class Swatch { Bar, DonePart, Diamond, Line };
    // One colour of the diagram.
    struct Entry {
        QString meaning;
        QRgb colour;
        double opacity;
        Swatch swatch;
    };
    // The bars, the done part, milestones, the key route, then the date lines, in the colours the
    // diagram draws them in.
    static std::vector<Entry> entries();
    // An entry's colour as a short bar (its first half darker for the done part), a diamond, or a
    // date's as a line down the middle, filling `area`.
    static void paintSwatch(QPainter& painter, const QRectF& area, const Entry& entry);

    explicit DiagramLegendDialog(QWidget* parent = nullptr);
};

} // namespace tarnel
