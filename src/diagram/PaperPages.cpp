// Pages and pictures of a plan: title block, legend, table columns, dated header, bars, footer.
#include "diagram/PaperPages.h"

#include "diagram/DiagramColours.h"
#include "diagram/DiagramLegendDialog.h"
#include "diagram/DiagramPainter.h"
#include "document/commandline/PaperRequest.h"
#include "document/text/NumberText.h"
#include "engine/Project.h"
#include "engine/TaskTree.h"
#include "platform/QtDay.h"
#include "platform/ShownText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <numeric>

namespace tarnel {

namespace {

// Looks the text up in the context "tarnel::PaperPages", the same one the QT_TRANSLATE_NOOP marks
// below name. The macro only marks a literal for extraction and leaves it as it is, so the lookup
// happens here, and a mark made with another context would find no translation.
QString translated(const char* text)
{
    return QCoreApplication::translate("tarnel::PaperPages", text);
}

constexpr double fontSize = 12;          // units: 9 points on paper
constexpr double titleFontSize = 18;
constexpr double lineHeight = 20;
constexpr double levelIndent = 8;
constexpr int deepestIndent = 8;
// The diagram keeps at least a third of the width; more columns share the rest.
constexpr double tableShare = 2.0 / 3.0;
// White round a picture, as paper has round its pages.
constexpr double pictureMargin = 12;
const QColor ink(Qt::black);
const QColor rule(160, 160, 160);
// The diagram's stripe: its light grey at a fifth.
const QColor stripe = [] {
    // The table fills its stripes with this colour, while the diagram's come from redrawPass with
    // the same grey at opacity 0.2. Change both together, or a row's band changes shade where the
    // table ends.
    QColor colour = QColor::fromRgba(lightGrey);
    colour.setAlphaF(0.2f);
    return colour;
}();

// Dark text on white, whatever the desktop's colours.
QPalette paperPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Mid, rule);
    return palette;
}

// 序号, 任务, 计划天数, 计划开始, 计划结束 and 资源.
std::vector<PaperColumn> mainColumns()
{
    // Titles are translated when the columns are built, so pages already laid out keep the
    // language they were made in. The text functions run later, when a cell is painted.
    const auto column = [](const char* title, double width, bool right,
                           std::function<QString(const Row&)> text) {
        return PaperColumn{translated(title), width, right, std::move(text)};
    };
    return {
        column(QT_TRANSLATE_NOOP("tarnel::PaperPages", "序号"), 40, true,
               [](const Row& row) { return QString::number(row.no); }),
        column(QT_TRANSLATE_NOOP("tarnel::PaperPages", "任务"), 180, false,
               [](const Row& row) { return shownText(row.task); }),
        column(QT_TRANSLATE_NOOP("tarnel::PaperPages", "计划天数"), 56, true,
               [](const Row& row) { return QString::fromStdString(twoDecimals(row.days)); }),
        column(QT_TRANSLATE_NOOP("tarnel::PaperPages", "计划开始"), 76, false,
               [](const Row& row) { return dayText(row.planningRealStartDate); }),
        column(QT_TRANSLATE_NOOP("tarnel::PaperPages", "计划结束"), 76, false,
               [](const Row& row) { return dayText(row.planningRealEndDate); }),
        column(QT_TRANSLATE_NOOP("tarnel::PaperPages", "资源"), 96, false,
               [](const Row& row) { return shownText(row.resource); }),
    };
}
// The position of 任务 in mainColumns(), which paintTable indents by level. Extra columns are
// appended after the main ones and so do not shift it, but reordering the main ones would.
constexpr int taskColumn = 1;

// Where each legend entry goes below the title lines: a swatch and its meaning, in lines that
// wrap at `width`.
std::vector<QRectF> legendPlaces(const QFontMetricsF& metrics,
                                 const std::vector<DiagramLegendDialog::Entry>& entries, double width)
{
    std::vector<QRectF> places;
    QPointF at(0, 0);
    for (const auto& entry : entries) {
        // The 34 units hold a swatch of 30 and a gap of 4, and 18 more part the entry from the
        // next. A meaning 40 wide takes 92: at a width of 200 two entries fill 184, and the third,
        // which would reach 276, starts the next line at (0, 20).
        const double wide = 34 + metrics.horizontalAdvance(entry.meaning) + 18;
        // Testing for x above 0 keeps an entry wider than the whole line where it is; without it,
        // such an entry at the start would leave an empty line above itself.
        if (at.x() > 0 && at.x() + wide > width)
            at = QPointF(0, at.y() + lineHeight);
        places.emplace_back(at, QSizeF(wide, lineHeight));
        at.rx() += wide;
    }
    return places;
}

// The text elided to the width, so that a long name ends in "…" rather than a cut glyph.
void drawCell(QPainter& painter, const QRectF& area, const QString& text, Qt::Alignment align)
{
    // The text is measured in the painter's current font, so the caller sets the font before
    // calling.
    const QString shown = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, area.width());
    painter.drawText(area, align | Qt::AlignVCenter, shown);
}

} // namespace

std::vector<const Row*> everyRow(const Project& project)
{
    std::vector<const Row*> rows;
    forEachDepthFirst(project.rows, [&rows](const Row& row) { rows.push_back(&row); });
    return rows;
}

QString planName(const std::string& fileName)
{
    // completeBaseName cuts at the last dot only: "plans/site.v2.xml" gives "site.v2".
    return QFileInfo(QString::fromStdString(fileName)).completeBaseName();
}

// The steps depend on each other in this order: the font measures the columns, their widths leave
// the room for the days, the room sets the scale, and the lists and sheets are both made from that
// scale.
PaperPages::PaperPages(PaperContent content, QSizeF pageSize, const QFont& font)
    : m_content(std::move(content))
    , m_font(font)
    , m_pageSize(pageSize)
{
    // A pixel size ties the text to the painter's units, in which the whole layout is measured; a
    // point size would follow the resolution of the device.
    m_font.setPixelSize(int(fontSize));
    const QFontMetricsF metrics(m_font);
    m_columns = mainColumns();
    m_columns.insert(m_columns.end(), m_content.extraColumns.begin(), m_content.extraColumns.end());
    for (PaperColumn& column : m_columns)
        column.width = std::max(column.width, metrics.horizontalAdvance(column.title) + 10);
    // The main columns add up to 524 when no title widens them. On a page 700 wide the table may
    // take 466.7, so each column shrinks by the same factor of about 0.89 and 任务 goes from 180 to
    // about 160. Titles that no longer fit are elided by drawCell.
    const double wanted = std::accumulate(m_columns.begin(), m_columns.end(), 0.0,
                                          [](double sum, const PaperColumn& c) { return sum + c.width; });
    const double most = pageSize.width() * tableShare;
    if (wanted > most)
        for (PaperColumn& column : m_columns)
            column.width *= most / wanted;
    m_tableWidth = std::min(wanted, most);

    const auto places = legendPlaces(metrics, DiagramLegendDialog::entries(), pageSize.width());
    // The name takes 30, the facts one line, then come the legend's lines and a gap of 10: with a
    // legend of two lines, 30 + 20 + 40 + 10 = 100. The last place is also the lowest, since the
    // legend wraps downwards. paintTitleBlock uses the same offsets, so change them together.
    m_titleHeight = 30 + lineHeight + (places.empty() ? 0 : places.back().bottom()) + 10;

    const Day start = m_content.project.projStartDate.value_or(m_content.today);
    // A plan for which planDays gives no range still gets an axis, from its start, or today
    // without one, to the day after.
    const DayRange plan = planDays(m_content.rows).value_or(DayRange{start, nextDay(start)});
    const double room = pageSize.width() - m_tableWidth;
    m_scale = m_content.dayWidth ? zoomedScale(plan, *m_content.dayWidth, room)
                                 : fittedScale(plan, m_content.pagesWide, room);
    // Days of centuries at the window's scale would take millions of pages: they are fitted to
    // as many as a plan may be fitted to instead.
    if (int(m_scale.pageDays.size()) > maxPagesWide)
        m_scale = fittedScale(plan, maxPagesWide, room);
    // One pass covers the whole axis and all rows, and each page later paints its part of it. The
    // scale must be final here, since the sheets count their days along the same axis.
    m_lists = redrawPass({.project = m_content.project,
                          .shownRows = m_content.rows,
                          .today = m_content.today,
                          .options = m_content.options,
                          .zoom = labelLevelAt(m_scale.dayWidth),
                          .scale = m_scale.dayWidth,
                          .axisDays = m_scale.axis});
    m_sheets = paperSheets(m_scale, int(m_content.rows.size()), pageSize.height(), m_titleHeight);
}

void PaperPages::paint(QPainter& painter, int page) const
{
    paintSheet(painter, sheet(page), m_pageSize.width(), page + 1);
}

QSizeF PaperPages::pictureSize() const
{
    // No room is kept for a footer, as paintPicture draws none. The margin is added on both sides,
    // 24 units each way.
    return QSizeF(m_tableWidth + m_lists.timeline.width(),
                  m_titleHeight + paperHeaderHeight
                      + double(m_content.rows.size()) * taskRowHeightForDiagram)
           + QSizeF(2 * pictureMargin, 2 * pictureMargin);
}

void PaperPages::paintPicture(QPainter& painter) const
{
    // One titled sheet of all days and rows. Passing no page number makes paintSheet draw the
    // title block and leave out the footer.
    const PaperSheet whole{0, m_lists.timeline.dayCount, 0, int(m_content.rows.size()), true};
    painter.save();
    painter.translate(pictureMargin, pictureMargin);
    paintSheet(painter, whole, pictureSize().width() - 2 * pictureMargin, std::nullopt);
    painter.restore();
}

void PaperPages::paintSheet(QPainter& painter, const PaperSheet& sheet, double width,
                            std::optional<int> pageNumber) const
{
    painter.save();
    // Set before anything is painted, because drawCell elides by the painter's font and the column
    // widths were measured in this one.
    painter.setFont(m_font);
    // The title block heads the first page; the other pages of its page row leave its room.
    if (sheet.titled && pageNumber.value_or(1) == 1)
        paintTitleBlock(painter, width);
    // Tested without the page number, so that the rows of a titled sheet start at the same height
    // on each page across and line up when the pages are laid side by side.
    const double top = sheet.titled ? m_titleHeight : 0;
    paintTable(painter, sheet, top);
    paintDiagram(painter, sheet, top);
    if (pageNumber)
        paintFooter(painter, width, m_pageSize.height() - paperFooterHeight, *pageNumber);
    painter.restore();
}

void PaperPages::paintTitleBlock(QPainter& painter, double width) const
{
    const Project& project = m_content.project;
    // Keeps the large bold font to the name; the facts and the legend need the font that
    // paintSheet set.
    painter.save();
    QFont title(m_font);
    title.setPixelSize(int(titleFontSize));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(ink);
    drawCell(painter, QRectF(0, 0, width, 30), m_content.planName, Qt::AlignLeft);
    painter.restore();

    // The four texts go into one arg call, which fills the places in a single pass, so a text put
    // in is not searched for place marks itself.
    const QString facts = translated(QT_TRANSLATE_NOOP(
                                         "tarnel::PaperPages",
                                         "项目开始：%1　　计划结束：%2　　预计结束：%3　　打印日期：%4"))
                              .arg(dayText(project.projStartDate), dayText(project.projEndDate),
                                   dayText(project.projPredictEndDate), QString::fromStdString(dayString(m_content.today)));
    painter.setPen(ink);
    drawCell(painter, QRectF(0, 30, width, lineHeight), facts, Qt::AlignLeft);

    const auto entries = DiagramLegendDialog::entries();
    const auto places = legendPlaces(QFontMetricsF(m_font), entries, width);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QRectF place = places[i].translated(0, 30 + lineHeight);
        // The swatch is 14 high and set 3 down, which centres it in the line of 20. The text
        // starts at 34, the offset legendPlaces allowed for.
        DiagramLegendDialog::paintSwatch(painter, QRectF(place.left(), place.top() + 3, 30, 14),
                                         entries[i]);
        // Set again for each entry, so that the meaning is in ink whatever pen painting the swatch
        // left behind.
        painter.setPen(ink);
        painter.drawText(place.adjusted(34, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         entries[i].meaning);
    }
}

void PaperPages::paintTable(QPainter& painter, const PaperSheet& sheet, double top) const
{
    const double rowsTop = top + paperHeaderHeight;
    for (int r = 0; r < sheet.rowCount; ++r) {
        // The row's place in the whole plan, not on the page. Stripes go by it, as redrawPass
        // counts them, so a page that starts at row 31 begins with a plain band in both table and
        // diagram.
        const int shown = sheet.firstRow + r;
        const Row& row = *m_content.rows[std::size_t(shown)];
        const double y = rowsTop + r * taskRowHeightForDiagram;
        // The diagram's stripes, so that each row reads across to its bars.
        if (shown % 2 == 0)
            painter.fillRect(QRectF(0, y, m_tableWidth, taskRowHeightForDiagram), stripe);
        double x = 0;
        painter.setPen(ink);
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const PaperColumn& column = m_columns[c];
            // A task at level 3 is indented by 24 and, in a column of 180, keeps 150 for its text.
            // The indent stops growing at 64, so that deep tasks still have room for a name.
            const double indent = c == taskColumn ? std::min(row.level, deepestIndent) * levelIndent : 0;
            drawCell(painter, QRectF(x + 3 + indent, y, column.width - 6 - indent, taskRowHeightForDiagram),
                     column.text(row), column.alignRight ? Qt::AlignRight : Qt::AlignLeft);
            x += column.width;
        }
    }
    double x = 0;
    // The rules end with the sheet's last row, not at the foot of the page. They are drawn after
    // the rows, so the stripes do not cover them.
    const double bottom = rowsTop + sheet.rowCount * taskRowHeightForDiagram;
    for (const PaperColumn& column : m_columns) {
        painter.setPen(ink);
        drawCell(painter, QRectF(x + 2, top, column.width - 4, paperHeaderHeight), column.title,
                 Qt::AlignHCenter);
        painter.setPen(rule);
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        x += column.width;
    }
    painter.drawLine(QPointF(0, rowsTop), QPointF(m_tableWidth, rowsTop));
    painter.drawLine(QPointF(0, top), QPointF(m_tableWidth, top));
    painter.drawLine(QPointF(m_tableWidth, top), QPointF(m_tableWidth, bottom));
}

void PaperPages::paintDiagram(QPainter& painter, const PaperSheet& sheet, double top) const
{
    const QPalette palette = paperPalette();
    const double dayWidth = m_lists.timeline.dayWidth();
    // The page's part of the header in the coordinates of the whole diagram. With days 10 wide, a
    // page from day 30 starts at x = 300; beside a table 400 wide the painter is then moved by
    // 100, so that 300 lands on 400.
    const QRectF header(sheet.firstDay * dayWidth, monthRowStartY, sheet.dayCount * dayWidth,
                        paperHeaderHeight);
    // redrawPass leaves the columns unbuilt, so each page builds those of its own days. The list
    // is local, and changing its labels below leaves m_lists as it was.
    ColumnLists columns = columnLists(m_lists, sheet.firstDay, sheet.firstDay + sheet.dayCount);
    // A label that runs past the page is centred over the part the page shows, so every page names
    // its months and weeks; where that part is too narrow for the text, the text is left out rather
    // than cut.
    const QFontMetricsF metrics(m_font);
    for (int i = 0; i < columns.header.size(); ++i) {
        DisplayItem& item = columns.header[i];
        if (item.kind != ItemKind::Label)
            continue;
        // A month from 0 to 620 on a page that starts at 600 keeps a frame 20 wide, so a text of
        // 40 is dropped; on the page before, it is centred over the part shown there.
        item.frame &= header;
        if (metrics.horizontalAdvance(item.text) + 3 > item.frame.width())
            item.text.clear();
    }
    painter.save();
    painter.translate(QPointF(m_tableWidth, top) - header.topLeft());
    // Set after the move, so the clip is in the diagram's coordinates too. It cuts bars and curves
    // that run on to a neighbouring page.
    painter.setClipRect(header);
    paintItems(painter, columns.header, header, palette);
    painter.restore();

    const QRectF body(header.left(), rowTop(sheet.firstRow), header.width(),
                      sheet.rowCount * taskRowHeightForDiagram);
    painter.save();
    painter.translate(QPointF(m_tableWidth, top + paperHeaderHeight) - body.topLeft());
    painter.setClipRect(body);
    // Painted in this order, so the strips of days off lie over the stripes, and the bars and
    // curves over both.
    const DisplayList* lists[] = {&m_lists.stripes, &columns.dayOffStrips, &m_lists.diagram};
    for (const DisplayList* list : lists)
        paintItems(painter, *list, body, palette);
    painter.restore();
}

void PaperPages::paintFooter(QPainter& painter, double width, double top, int pageNumber) const
{
    painter.setPen(rule);
    painter.drawLine(QPointF(0, top + 4), QPointF(width, top + 4));
    painter.setPen(ink);
    const QRectF line(0, top + 4, width, paperFooterHeight - 4);
    const QString page =
        translated(QT_TRANSLATE_NOOP("tarnel::PaperPages", "第 %1 页，共 %2 页")).arg(pageNumber).arg(count());
    // The page number's width is measured first and taken from the name's area, so a long name is
    // elided before it reaches the number.
    const double pageWidth = QFontMetricsF(m_font).horizontalAdvance(page) + 4;
    drawCell(painter, line.adjusted(0, 0, -pageWidth - 10, 0), m_content.planName, Qt::AlignLeft);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, page);
}

} // namespace tarnel
