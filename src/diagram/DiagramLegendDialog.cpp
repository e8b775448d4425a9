// The legend of the diagram's colours.
#include "diagram/DiagramLegendDialog.h"

#include "diagram/DateMarkers.h"
#include "diagram/DiagramColours.h"
#include "diagram/TimelineGeometry.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnel {

namespace {

// Builds the colour legend from the sources the diagram itself uses: the shared bar colours, and
// markerLine() and markerCaption() for the date lines. entries() lists them, swatch() renders each
// one into a small pixmap through paintSwatch(), and the constructor sets picture and meaning side
// by side in a grid. Both entries() and paintSwatch() are static, so the legend can be drawn
// elsewhere without opening the dialog.
QPixmap swatch(const DiagramLegendDialog::Entry& entry)
{
    QPixmap picture(44, 18);
    QPainter painter(&picture);
    DiagramLegendDialog::paintSwatch(painter, QRectF(0, 0, 44, 18), entry);
    return picture;
}

} // namespace

void DiagramLegendDialog::paintSwatch(QPainter& painter, const QRectF& area, const Entry& entry)
{
    // On the diagram's stripe grey, so that the white lines show too.
    painter.fillRect(area, QColor(lightGrey));
    // The painter is the caller's, so the opacity, pen, brush and antialiasing set below are
    // undone at the end.
    painter.save();
    painter.setOpacity(entry.opacity);
    const QColor colour = QColor::fromRgba(entry.colour);
    // A band 10 high, centred vertically and inset by 2 at the sides: in an area of 44 by 18 it
    // runs from y 4 to 14 and is 40 wide.
    const QRectF bar = area.adjusted(2, area.height() / 2 - 5, -2, 5 - area.height() / 2);
    switch (entry.swatch) {
    case Swatch::Line:
        painter.fillRect(QRectF(area.center().x() - 1, area.top(), 2, area.height()), colour);
        break;
    case Swatch::Bar:
        painter.fillRect(bar, colour);
        break;
    case Swatch::DonePart:
        painter.fillRect(bar, colour);
        // Painted over the full bar, so the right half keeps the plain colour.
        painter.fillRect(QRectF(bar.left(), bar.top(), bar.width() / 2, bar.height()), QColor::fromRgba(doneShade(entry.colour)));
        break;
    case Swatch::Diamond: {
        const QPointF c = area.center();
        // The 1 taken off leaves room for the outline: an area 18 high gives a radius of 8.
        const double r = std::min(area.height(), area.width()) / 2 - 1;
        const QPointF corners[] = {{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QColor(0, 0, 0, 120));
        painter.setBrush(colour);
        painter.drawPolygon(corners, 4);
        break;
    }
    }
    painter.restore();
}

std::vector<DiagramLegendDialog::Entry> DiagramLegendDialog::entries()
{
    std::vector<Entry> shown{
        {tr("计划任务"), plannedLeaf, 1, Swatch::Bar},
        {tr("计划任务（含子任务）"), plannedParent, 1, Swatch::Bar},
        {tr("计划任务的已完成部分"), plannedLeaf, 1, Swatch::DonePart},
        {tr("里程碑"), plannedLeaf, 1, Swatch::Diamond},
        {tr("预估任务"), forecastLeaf, 1, Swatch::Bar},
        {tr("预估任务（含子任务）"), forecastParent, 1, Swatch::Bar},
        {tr("关键路线上的预估任务"), keyRouteRed, 1, Swatch::Bar},
    };
    for (const MarkerKind kind : {MarkerKind::Today, MarkerKind::ProjectStart, MarkerKind::PlannedEnd,
                                  MarkerKind::MyStart, MarkerKind::CanEnd, MarkerKind::ForecastEnd}) {
        // Only the colour and opacity of the line are used here.
        const MarkerLine line = markerLine(kind, dayWidthAt(ZoomLevel::Day));
        // The caption without its brackets: 当前日期.
        QString meaning = markerCaption(kind).trimmed();
        for (const QChar bracket : {u'（', u'）', u'(', u')'})
            meaning.remove(bracket);
        shown.push_back({meaning, line.colour.rgba(), line.opacity, Swatch::Line});
    }
    return shown;
}

DiagramLegendDialog::DiagramLegendDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("图例"));
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Entry& entry : entries()) {
        auto* picture = new QLabel;
        picture->setPixmap(swatch(entry));
        auto* meaning = new QLabel(entry.meaning);
        // Otherwise QLabel would guess the format and might read a meaning as rich text.
        meaning->setTextFormat(Qt::PlainText);
        grid->addWidget(picture, row, 0);
        // The row advances only here, after both cells of the entry are placed.
        grid->addWidget(meaning, row++, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A Close button has the reject role, so pressing it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

} // namespace tarnel
