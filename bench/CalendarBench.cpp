// Laying durations onto working days over short and very long spans.
#include "engine/Calendar.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarnel;

// The holidays stand 30 days apart, so each falls two weekdays after the last and some land on
// weekends.
WorkCalendar calendarWithHolidays()
{
    DayMap holidays;
    for (Day day = *dateOf("2024/01/01"); day < *dateOf("2034/01/01"); day += std::chrono::days{30})
        holidays[dayString(day)] = "";
    return WorkCalendar(holidays, {});
}

void addWorkingDaysOfLength(benchmark::State& state)
{
    const auto calendar = calendarWithHolidays();
    const Day start = *dateOf("2024/03/04");
    const auto days = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(addWorkingDays(calendar, start, 0.25, days));
}
// Spans of 5 and 500 days end inside the holiday decade; two million days run far past its last
// entry.
BENCHMARK(addWorkingDaysOfLength)->Arg(5)->Arg(500)->Arg(2'000'000);

} // namespace
