// Where a plan goes on paper: the days it covers, the scale of its days, and which days and task
// rows each page shows. Pure arithmetic over document units (see PaperPages.h).
#pragma once

#include "diagram/TimelineGeometry.h"

#include <optional>
#include <vector>

namespace tarnel {

struct Row;

// Heights on every page: the header rows of the dates and the column titles, and the footer.
inline constexpr double paperHeaderHeight = taskRowStartY - monthRowStartY;
inline constexpr double paperFooterHeight = 24;

// From the earliest start to the day after the latest end of the rows, planned or forecast; none
// when no row has a date.
std::optional<DayRange> planDays(const std::vector<const Row*>& rows);

// The days a page row runs over and the scale they are drawn at.
struct PaperScale {
    DayRange axis;             // the plan's days with a margin either side
    double dayWidth = 0;       // units per day
    std::vector<int> pageDays; // how many days each page across shows, left to right
};

// The plan with a margin (3 days where the labels show days, 7 where they are coarser), over
// exactly `pagesWide` pages of `room` units across when it has that many days: whole days on each
// page, as many on each.
PaperScale fittedScale(DayRange plan, int pagesWide, double room);
// The same margin at a given scale, over as many pages as the days take, shared evenly so that
// the last page is no sliver.
PaperScale zoomedScale(DayRange plan, double dayWidth, double room);

// One page: a block of days (counted from the axis's first day) and of shown rows.
struct PaperSheet {
    int firstDay = 0;
    int dayCount = 0;
    int firstRow = 0;
    int rowCount = 0;
    bool titled = false;   // a page of the first page row, which starts below the title block
};

// The pages, left to right, then top to bottom: every page row shows as many whole task rows as
// fit `pageHeight` below the header (and, on the first page row, below the title block of
// `titleHeight`), at least one; a plan without rows still gets one page row.
std::vector<PaperSheet> paperSheets(const PaperScale& scale, int rowCount, double pageHeight,
                                    double titleHeight);

} // namespace tarnel
