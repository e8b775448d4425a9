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

namespace tarnel {

namespace {

// A bar's colour as a short bar, a date's as a line down the middle, on the diagram's stripe grey
// so that the white lines show too.
QPixmap swatch(const DiagramLegendDialog::Entry& entry)
{
    QPixmap picture(44, 18);
    picture.fill(QColor(lightGrey));
    QPainter painter(&picture);
    painter.setOpacity(entry.opacity);
    const QColor colour = QColor::fromRgba(entry.colour);
    if (entry.line)
        painter.fillRect(QRect(21, 0, 2, 18), colour);
    else
        painter.fillRect(QRect(2, 4, 40, 10), colour);
    return picture;
}

} // namespace

std::vector<DiagramLegendDialog::Entry> DiagramLegendDialog::entries()
{
    std::vector<Entry> shown{
        {tr("计划任务"), plannedLeaf, 1, false},
        {tr("计划任务（含子任务）"), plannedParent, 1, false},
        {tr("预估任务"), forecastLeaf, 1, false},
        {tr("预估任务（含子任务）"), forecastParent, 1, false},
        {tr("关键路线上的预估任务"), keyRouteRed, 1, false},
    };
    for (const MarkerKind kind : {MarkerKind::Today, MarkerKind::ProjectStart, MarkerKind::PlannedEnd,
                                  MarkerKind::MyStart, MarkerKind::CanEnd, MarkerKind::ForecastEnd}) {
        const MarkerLine line = markerLine(kind, dayWidthAt(ZoomLevel::Day));
        // The caption without its brackets: 当前日期.
        QString meaning = markerCaption(kind).trimmed();
        for (const QChar bracket : {u'（', u'）', u'(', u')'})
            meaning.remove(bracket);
        shown.push_back({meaning, line.colour.rgba(), line.opacity, true});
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
        meaning->setTextFormat(Qt::PlainText);
        grid->addWidget(picture, row, 0);
        grid->addWidget(meaning, row++, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

} // namespace tarnel
