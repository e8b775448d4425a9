// The days, scale and pages of a plan on paper.
#include "diagram/PaperLayout.h"

#include "engine/Row.h"

#include <algorithm>
#include <cmath>

namespace tarnel {

namespace {

DayRange withMargin(DayRange plan, double dayWidth)
{
    const std::chrono::days margin{labelLevelAt(dayWidth) == ZoomLevel::Day ? 3 : 7};
    return {plan.first - margin, plan.end + margin};
}

// `days` over `pages` pages, as evenly as whole days go, the larger shares first.
std::vector<int> evenShares(int days, int pages)
{
    std::vector<int> shares;
    for (int i = 0; i < pages; ++i)
        shares.push_back(days / pages + (i < days % pages ? 1 : 0));
    return shares;
}

} // namespace

std::optional<DayRange> planDays(const std::vector<const Row*>& rows)
{
    std::optional<DayRange> range;
    const auto widen = [&range](OptionalDay first, OptionalDay last) {
        if (!first || !last)
            return;
        const Day end = std::max(*first, *last) + std::chrono::days{1};
        range = range ? DayRange{std::min(range->first, *first), std::max(range->end, end)}
                      : DayRange{*first, end};
    };
    for (const Row* row : rows) {
        widen(row->planningRealStartDate, row->planningRealEndDate);
        widen(row->predictStartDate, row->predictEndDate);
    }
    return range;
}

PaperScale fittedScale(DayRange plan, int pagesWide, double room)
{
    pagesWide = std::max(1, pagesWide);
    // The margin depends on the labels, which depend on the scale: the plan's own days decide it.
    const DayRange axis = withMargin(plan, pagesWide * room / std::max(1, plan.days()));
    const int perPage = (axis.days() + pagesWide - 1) / pagesWide;
    const int pages = (axis.days() + perPage - 1) / perPage;
    return {axis, room / perPage, evenShares(axis.days(), pages)};
}

PaperScale zoomedScale(DayRange plan, double dayWidth, double room)
{
    const DayRange axis = withMargin(plan, dayWidth);
    // A hair under a whole day more still counts as a day that fits.
    const int perPage = std::max(1, int(std::floor(room / dayWidth + 1e-9)));
    return {axis, dayWidth, evenShares(axis.days(), (axis.days() + perPage - 1) / perPage)};
}

std::vector<PaperSheet> paperSheets(const PaperScale& scale, int rowCount, double pageHeight,
                                    double titleHeight)
{
    const auto rowsIn = [](double height) {
        return std::max(1, int(std::floor((height + 1e-9) / taskRowHeightForDiagram)));
    };
    const double below = pageHeight - paperHeaderHeight - paperFooterHeight;
    std::vector<PaperSheet> sheets;
    int firstRow = 0;
    bool titled = true;
    do {
        const int rows = std::min(rowCount - firstRow, rowsIn(below - (titled ? titleHeight : 0)));
        int firstDay = 0;
        for (const int days : scale.pageDays) {
            sheets.push_back({firstDay, days, firstRow, rows, titled});
            firstDay += days;
        }
        firstRow += rows;
        titled = false;
    } while (firstRow < rowCount);
    return sheets;
}

} // namespace tarnel
