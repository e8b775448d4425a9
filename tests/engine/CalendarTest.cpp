// Day strings, days off, laying durations onto working days, working time between moments.
#include "engine/Calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tarnel {
namespace {

// Checks day strings, the rule for days off, and the two calculations built on it: laying a
// duration onto working days and measuring the working time between two moments. Fixed cases pin
// down the edges; random and very long spans are then compared with plain walks that step through
// the calendar day by day. The results must match the walks exactly, so the order of
// floating-point additions matters as well as the sum. The helper below needs a valid day string,
// as it dereferences the result unchecked.
Day day(const char* text) { return *dateOf(text); }

TEST(DayString, ReadsAndWritesDayStrings)
{
    struct Case { const char* text; const char* canonical; };
    // Month and day may have one digit when read but are written with two. A null canonical text
    // marks input that must be refused.
    const Case cases[] = {
        {"2024/03/05", "2024/03/05"}, {"2024/3/5", "2024/03/05"},   {"2024/02/29", "2024/02/29"},
        {"0001/01/01", "0001/01/01"}, {"9999/12/31", "9999/12/31"}, {"2024/12/31", "2024/12/31"},
        {"2023/02/29", nullptr},      {"2024/13/01", nullptr},      {"2024/00/10", nullptr},
        {"0000/01/01", nullptr},      {"24/03/05", nullptr},        {"2024-03-05", nullptr},
        {"2024/03/05 ", nullptr},     {"", nullptr},                {"2024/003/05", nullptr},
        {"+024/03/05", nullptr},      {"2024/03/", nullptr},        {"abcd/ef/gh", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = dateOf(c.text);
        ASSERT_EQ(parsed.has_value(), c.canonical != nullptr);
        if (parsed) {
            EXPECT_EQ(dayString(*parsed), c.canonical);
        }
    }
}

// Text order equals date order only because the written form has a fixed width; 2024/3/9 would
// sort after 2024/03/10.
TEST(DayString, ComparesAsTextInDateOrder)
{
    EXPECT_LT(std::string("2024/03/09"), dayString(day("2024/03/10")));
    EXPECT_LT(dayString(day("2024/03/10")), std::string("2024/11/01"));
    EXPECT_EQ(dayString(nextDay(day("2024/02/28"))), "2024/02/29");
    EXPECT_EQ(dayString(nextDay(day("2024/12/31"))), "2025/01/01");
    EXPECT_EQ(dayString(previousDay(day("2024/03/01"))), "2024/02/29");
}

TEST(DayString, MomentIsDayPlusFractionOfADay)
{
    // The end of a day and the start of the next are the same moment, so a fraction of 1 is
    // allowed.
    EXPECT_EQ(momentOf(day("2024/03/05"), 1.0), momentOf(day("2024/03/06"), 0.0));
    EXPECT_EQ(momentOf(day("1970/01/02"), 0.5), 86400.0 + 43200.0);
    EXPECT_FALSE(momentOf("not a day", 0.0));
}

TEST(Calendar, DaysOffFollowWeekendsAndBothMaps)
{
    DayMap holidays;
    DayMap dayOns;
    EXPECT_TRUE(WorkCalendar(holidays, dayOns).isDayOff(day("2024/03/09")));    // Saturday
    EXPECT_TRUE(WorkCalendar(holidays, dayOns).isDayOff(day("2024/03/10")));    // Sunday
    EXPECT_FALSE(WorkCalendar(holidays, dayOns).isDayOff(day("2024/03/11")));   // Monday
    // Only the key counts; an empty memo still makes this Saturday a working day.
    dayOns["2024/03/09"] = "";
    EXPECT_FALSE(WorkCalendar(holidays, dayOns).isDayOff(day("2024/03/09")));
    // When both maps hold a day, the holiday wins.
    holidays["2024/03/09"] = "memo";
    EXPECT_TRUE(WorkCalendar(holidays, dayOns).isDayOff(day("2024/03/09")));
    holidays["2024/03/11"] = "";
    EXPECT_TRUE(WorkCalendar(holidays, dayOns).isDayOff(day("2024/03/11")));
    // A key that is not a canonical day string never matches.
    DayMap shortKeys{{"2024/3/12", ""}};
    EXPECT_FALSE(WorkCalendar(shortKeys, {}).isDayOff(day("2024/03/12")));
}

TEST(Calendar, AddsWorkingDays)
{
    struct Case {
        const char* name;
        const char* start;
        double fraction;
        double days;
        const char* endDay;
        double endFraction;
        double calendarDays;
    };
    // Zero or negative days end at fraction 1 of the previous day, the same moment as the start of
    // the start day. A start on a day off first uses up the rest of that day: Saturday at 0.25
    // gives 0.75, plus Sunday and Monday, 2.75 calendar days.
    const Case cases[] = {
        {"monday five days", "2024/03/04", 0, 5, "2024/03/08", 1, 5},
        {"monday six days spans a weekend", "2024/03/04", 0, 6, "2024/03/11", 1, 8},
        {"saturday start", "2024/03/09", 0.25, 1, "2024/03/11", 1, 2.75},
        {"zero days ends the day before", "2024/03/05", 0, 0, "2024/03/04", 1, 0},
        {"half a day from noon", "2024/03/05", 0.5, 0.5, "2024/03/05", 1, 0.5},
        {"one day from noon", "2024/03/05", 0.5, 1, "2024/03/06", 0.5, 1},
        {"friday noon one day", "2024/03/08", 0.5, 1, "2024/03/11", 0.5, 3},
        {"just under a whole day", "2024/03/05", 0, 0.9995, "2024/03/05", 1, 0.9995},
        {"negative days", "2024/03/05", 0, -3, "2024/03/04", 1, 0},
        {"leap day", "2024/02/28", 0, 2, "2024/02/29", 1, 2},
        {"year end", "2024/12/30", 0, 3, "2025/01/01", 1, 3},
    };
    const WorkCalendar calendar({}, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto span = addWorkingDays(calendar, day(c.start), c.fraction, c.days);
        ASSERT_TRUE(span);
        EXPECT_EQ(dayString(span->endDay), c.endDay);
        EXPECT_DOUBLE_EQ(span->endFraction, c.endFraction);
        EXPECT_DOUBLE_EQ(span->calendarDays, c.calendarDays);
    }
}

TEST(Calendar, HolidaysAndExtraWorkingDaysShiftTheEnd)
{
    const WorkCalendar calendar({{"2024/03/06", "holiday"}}, {{"2024/03/09", "make-up day"}});
    // The five working days are the 4th, 5th, 7th, 8th and 9th; the holiday on the 6th adds the
    // sixth calendar day.
    const auto span = addWorkingDays(calendar, day("2024/03/04"), 0, 5);
    ASSERT_TRUE(span);
    EXPECT_EQ(dayString(span->endDay), "2024/03/09");
    EXPECT_EQ(span->calendarDays, 6);
}

TEST(Calendar, HugeOrUnplaceableDurationsFinishWithoutAnEnd)
{
    const WorkCalendar calendar({}, {});
    // Even 2.7 million working days fail: at five per week they take about 3.78 million calendar
    // days, more than remain until the end of 9999.
    const double unplaceable[] = {1e9, 1e300, INFINITY, NAN, 2.7e6};
    for (double days : unplaceable) {
        SCOPED_TRACE(days);
        EXPECT_FALSE(addWorkingDays(calendar, day("2024/03/04"), 0, days));
    }
    EXPECT_FALSE(addWorkingDays(calendar, day("0001/01/01"), 0, 0));    // ends before year 1
    EXPECT_FALSE(addWorkingDays(calendar, day("9999/12/31"), 0, 2));    // runs past 9999
}

// The walk one calendar day at a time that the fast calendar must agree with.
std::optional<WorkSpan> walkWorkingDays(const WorkCalendar& calendar, Day d, double t, double days)
{
    double c = days;
    if (calendar.isDayOff(d)) {
        // The rest of the day off is added before t is cleared, as the sum needs the old fraction;
        // the lines below then count from the start of the next day.
        c += 1 - t;
        d = nextDay(d);
        t = 0;
    }
    // The tolerance keeps rounding noise from claiming another day: t + days = 5.0005 still needs
    // 5 working days. The second 0.001 guards the cast, which cuts off decimals.
    const auto n = std::int64_t(std::ceil(t + days - 0.001) + 0.001);
    // Only working days advance i, while d moves on each pass. From Friday noon, one day gives n =
    // 2: Friday counts, Saturday and Sunday raise c from 1 to 3, and Monday completes the count.
    for (std::int64_t i = 0; i < n; d = nextDay(d)) {
        if (calendar.isDayOff(d))
            c += 1;
        else
            ++i;
    }
    const double x = t + days;
    const double f = x - std::floor(x + 0.001);
    // The loop leaves d one day past the last one counted. A fraction of about zero means the work
    // fills that last day, so it is reported as 1.
    return WorkSpan{previousDay(d), f < 0.001 ? 1.0 : f, std::max(0.0, c)};
}

double walkWorkingTime(const WorkCalendar& calendar, Day s, double ts, Day e, double te)
{
    if (s == e)
        return calendar.isDayOff(s) ? 0 : te - ts;
    double w = calendar.isDayOff(s) ? 0 : 1 - ts;
    // When e lies before s the loop does not run, leaving the rest of the start day plus the end
    // fraction.
    for (Day d = nextDay(s); d < e; d = nextDay(d))
        if (!calendar.isDayOff(d))
            w += 1;
    if (!calendar.isDayOff(e))
        w += te;
    return w;
}

TEST(Calendar, AgreesWithTheDayByDayWalkOnRandomSpans)
{
    std::mt19937_64 random(20241215);
    const Day base = day("2023/12/01");
    for (int round = 0; round < 300; ++round) {
        DayMap holidays;
        DayMap dayOns;
        for (int k = 0; k < int(random() % 40); ++k)
            holidays[dayString(base + std::chrono::days{random() % 900})] = "";
        for (int k = 0; k < int(random() % 20); ++k)
            dayOns[dayString(base + std::chrono::days{random() % 900})] = "";
        const WorkCalendar calendar(holidays, dayOns);
        // The range reaches beyond both ends of the days the maps can hold, so days without nearby
        // entries are checked too.
        for (Day d = base - std::chrono::days{70}; d < base + std::chrono::days{1000}; d = nextDay(d)) {
            const auto text = dayString(d);
            const bool off = holidays.contains(text) || (isWeekend(d) && !dayOns.contains(text));
            ASSERT_EQ(calendar.isDayOff(d), off) << text;
        }
        for (int k = 0; k < 30; ++k) {
            const Day start = base + std::chrono::days{random() % 400};
            // 0.999 and 0.9995 lie at and within the 0.001 tolerance of a whole day, where a
            // different rounding would move the end day.
            const double fractions[] = {0, 0.25, 0.5, 0.999, 0.9995, 1, 0.1 * double(random() % 10)};
            const double t = fractions[random() % 7];
            // About one duration in five is a multiple of an eighth, which a double holds exactly;
            // the others may carry tenths, which bring rounding errors into the sums.
            const double days = random() % 5 == 0 ? double(random() % 400) / 8.0
                                                  : double(random() % 300) + 0.1 * double(random() % 10);
            const auto fast = addWorkingDays(calendar, start, t, days);
            const auto walked = walkWorkingDays(calendar, start, t, days);
            ASSERT_TRUE(fast);
            EXPECT_EQ(fast->endDay, walked->endDay);
            EXPECT_EQ(fast->endFraction, walked->endFraction);
            EXPECT_EQ(fast->calendarDays, walked->calendarDays);   // bit for bit

            // Ends run from 50 days before the start to 449 after it. The cast comes first because
            // subtracting 50 from an unsigned remainder would wrap around.
            const Day end = start + std::chrono::days{std::int64_t(random() % 500) - 50};
            const double te = fractions[random() % 7];
            EXPECT_EQ(workingTimeBetween(calendar, start, t, end, te),
                      walkWorkingTime(calendar, start, t, end, te));
        }
    }
}

TEST(Calendar, LongSpansAgreeWithTheWalk)
{
    const WorkCalendar calendar({{"2030/05/01", ""}}, {{"2031/06/07", ""}});
    // The longest span takes about 2.9 million calendar days and ends shortly before the limit of
    // year 9999.
    for (double days : {2'000'000.0, 123'456.5, 2'070'000.25}) {
        SCOPED_TRACE(days);
        const auto fast = addWorkingDays(calendar, day("2024/03/04"), 0.5, days);
        const auto walked = walkWorkingDays(calendar, day("2024/03/04"), 0.5, days);
        ASSERT_TRUE(fast);
        EXPECT_EQ(fast->endDay, walked->endDay);
        EXPECT_EQ(fast->calendarDays, walked->calendarDays);
    }
}

TEST(Calendar, RepeatedAdditionOfOneMatchesTheLoop)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> values(-3, 70);
    for (int round = 0; round < 2000; ++round) {
        double x = values(random);
        // Scaling by powers of two makes the values large enough for each added one to round. The
        // negative values below can cross zero on the way up, where the precision changes in both
        // directions.
        if (round % 3 == 0)
            x = std::ldexp(values(random), int(random() % 40));
        // A summary task's span, taken from its working days day by day.
        if (round % 3 == 1)
            x = -std::ldexp(values(random), int(random() % 20));
        const auto count = std::int64_t(random() % 5000);
        // Each step rounds on its own, so the loop can differ in the last bits from x + count; the
        // function must reproduce the loop's result.
        double looped = x;
        for (std::int64_t k = 0; k < count; ++k)
            looped += 1.0;
        EXPECT_EQ(addOnesOneByOne(x, count), looped) << x << " + " << count;
    }
}

TEST(Calendar, WorkingTimeBetweenMoments)
{
    const WorkCalendar calendar({}, {});
    // Half of Friday and a quarter of Monday remain, as the weekend between them adds nothing.
    EXPECT_DOUBLE_EQ(workingTimeBetween(calendar, day("2024/03/08"), 0.5, day("2024/03/11"), 0.25), 0.75);
    EXPECT_DOUBLE_EQ(workingTimeBetween(calendar, day("2024/03/05"), 0.25, day("2024/03/05"), 0.75), 0.5);
    EXPECT_DOUBLE_EQ(workingTimeBetween(calendar, day("2024/03/09"), 0.25, day("2024/03/09"), 0.75), 0);
    EXPECT_DOUBLE_EQ(workingTimeBetween(calendar, day("2024/03/04"), 0, day("2024/03/08"), 0.5), 4.5);
    // An end before the start: the rest of the start day plus the end fraction.
    EXPECT_DOUBLE_EQ(workingTimeBetween(calendar, day("2024/03/07"), 0.25, day("2024/03/05"), 0.5), 1.25);
}

} // namespace
} // namespace tarnel
