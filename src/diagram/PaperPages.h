// A plan on paper: pages of the task table's main columns beside the diagram over the plan's own
// dates, with a title block and legend on the first page and page numbers on every one; or all of
// it as one picture. Painted by the same code as the canvases, one page at a time.
#pragma once

#include "diagram/PaperLayout.h"
#include "diagram/RedrawPass.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace tarnel {

struct Project;

// A column of the task table on paper: its title, width in units (at least the title's) and the
// text of a task's cell.
struct PaperColumn {
    QString title;
    double width = 0;
    bool alignRight = false;
    std::function<QString(const Row&)> text;
};

// What the pages show. Units are what a page is measured in: a row of the diagram is 22 of them,
// and paper puts paperPointsPerUnit points to one.
struct PaperContent {
    const Project& project;
    std::vector<const Row*> rows;            // in the order printed; valid while the pages are
    std::vector<PaperColumn> extraColumns{}; // after the main ones
    QString planName;
    Day today;
    DiagramOptions options{};
    int pagesWide = 1;                       // the plan's days fitted over this many pages across
    std::optional<double> dayWidth{};        // else at this scale, over as many pages as it takes,
                                             // up to maxPagesWide
};

inline constexpr double paperPointsPerUnit = 0.75;

// Every task of the plan, a task before its subtasks: the rows with all of them expanded.
std::vector<const Row*> everyRow(const Project& project);
// The name a plan goes by on paper: its file's name without the extension.
QString planName(const std::string& fileName);

class PaperPages {
public:
    // Laid out on pages of `pageSize` units, in the font's family.
    PaperPages(PaperContent content, QSizeF pageSize, const QFont& font);

    int count() const { return int(m_sheets.size()); }
    const PaperSheet& sheet(int page) const { return m_sheets[std::size_t(page)]; }
    const DiagramLists& lists() const { return m_lists; }
    const PaperScale& scale() const { return m_scale; }
    double tableWidth() const { return m_tableWidth; }
    // Paints page `page` (from 0) with its top left corner at the painter's origin, in units.
    void paint(QPainter& painter, int page) const;

    // The same as one picture: the title block, every row and every day, without a footer.
    QSizeF pictureSize() const;
    void paintPicture(QPainter& painter) const;

private:
    PaperContent m_content;
    std::vector<PaperColumn> m_columns;
    QFont m_font;
    QSizeF m_pageSize;
    double m_tableWidth = 0;
    double m_titleHeight = 0;
    PaperScale m_scale;
    DiagramLists m_lists;
    std::vector<PaperSheet> m_sheets;

    // One sheet on a page `width` units wide; the footer names the page when `pageNumber` is set.
    void paintSheet(QPainter& painter, const PaperSheet& sheet, double width,
                    std::optional<int> pageNumber) const;
    void paintTitleBlock(QPainter& painter, double width) const;
    void paintTable(QPainter& painter, const PaperSheet& sheet, double top) const;
    void paintDiagram(QPainter& painter, const PaperSheet& sheet, double top) const;
    void paintFooter(QPainter& painter, double width, double top, int pageNumber) const;
};

} // namespace tarnel
