// The computed schedule as JSON.
#include "document/exchange/ScheduleJson.h"

#include "document/file/JsonText.h"

#include "document/TestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace tarnel {
namespace {

using test::addChild;
using test::task;

// Builds a two-task project by hand, writes it as JSON and compares the whole text character by
// character. No scheduling runs here: the expected values are the ones assigned in
// scheduledProject or a row's defaults, such as the end time of 1 that B shows. The tests get
// their text through scheduleJson, which collects the stream into a string or passes on the error.
// The failure test also calls the writer directly so it can look at the stream, and the number
// test drives JsonText alone.
Project scheduledProject()
{
    Project project;
    Row& a = *project.rows.emplace_back(task(1, "A"));
    a.days = 2;
    a.calendarDays = 2;
    a.planningRealStartDate = dateOf("2024/03/04");
    a.planningRealEndDate = dateOf("2024/03/05");
    a.planningRealEndTime = 1;
    a.predictDays = 2;
    a.predictCalendarDays = 2;
    a.predictStartDate = dateOf("2024/03/04");
    a.predictEndDate = dateOf("2024/03/05");
    a.isOnKeyRoute = true;
    // B gets no dates, so its four date keys must be missing from the output, while its zero
    // numbers are still written.
    addChild(a, task(2, "B")).prevTasks = "1";
    project.projEndDate = dateOf("2024/03/05");
    project.projPredictEndTime = 1;
    // Key rows are pointers to rows the project holds; the JSON gives their task numbers, here
    // [1].
    project.currentKeyRows = {&a};
    return project;
}

// The text written, or the error.
std::expected<std::string, Error> scheduleJson(Project& project)
{
    std::ostringstream out;
    const auto written = writeScheduleJson(project, out);
    if (!written)
        return std::unexpected(written.error());
    return std::move(out).str();
}

TEST(ScheduleJson, WritesResultsAndEveryComputedFieldDepthFirstLeavingOutAbsentValues)
{
    Project project = scheduledProject();
    const auto text = scheduleJson(project);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text,
              R"({"projEndDate":"2024/03/05","projPredictEndTime":1,"currentKeyRows":[1],"rows":[)"
              R"({"no":1,"task":"A","days":2,"prevTasks":"","calendarDays":2,)"
              R"("planningRealStartDate":"2024/03/04","planningRealEndDate":"2024/03/05",)"
              R"("planningRealStartTime":0,"planningRealEndTime":1,"level":0,"actualDelayDays":0,)"
              R"("predictDays":2,"predictCalendarDays":2,"predictStartDate":"2024/03/04",)"
              R"("predictEndDate":"2024/03/05","predictStartTime":0,"predictEndTime":1,)"
              R"("isOnKeyRoute":true},)"
              R"({"no":2,"task":"B","days":0,"prevTasks":"1","calendarDays":0,)"
              R"("planningRealStartTime":0,"planningRealEndTime":0,"level":1,"actualDelayDays":0,)"
              R"("predictDays":0,"predictCalendarDays":0,"predictStartTime":0,"predictEndTime":1,)"
              R"("isOnKeyRoute":false}]})");
}

TEST(ScheduleJson, FailsOnANumberThatIsNotFiniteWritingNothing)
{
    Project project = scheduledProject();
    // The bad number sits in the second task, so the empty stream below shows that A's good values
    // were not written ahead of the failure.
    project.rows[0]->children[0]->predictDays = INFINITY;
    std::ostringstream out;
    const auto written = writeScheduleJson(project, out);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().code, Error::Code::NotFinite);
    EXPECT_EQ(written.error().message, "任务 2 的“predictDays”不是有限的数值，无法写成 JSON");
    EXPECT_EQ(out.view(), "");

    // The task's infinity is still in place, so this message also shows that the project's own
    // numbers are reached before those of the rows.
    project.projPredictEndTime = NAN;
    const auto text = scheduleJson(project);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().message, "项目的“projPredictEndTime”不是有限的数值，无法写成 JSON");
}

// Numbers are written in their shortest round-trip form, whole ones through the integer path
// included: the same digits on either side of where the form gains an exponent.
TEST(ScheduleJson, WritesEveryNumberInItsShortestForm)
{
    // The exponent appears only where it is shorter: 10000 stays as it is, 100000 becomes 1e+05,
    // and 120000 stays because 1.2e+05 is longer.
    const double values[] = {0,        1,       -1,      0.5,     71,      10000,  -10000,
                             99999,    -99999,  99999.5, 100000,  -100000, 120000, 1e21,
                             1234567,  0.01,    1e-7,    4503599627370496.0, 12345.6789};
    for (const double value : values) {
        SCOPED_TRACE(value);
        JsonText json;
        json.startObject();
        json.number("n", value, nullptr);
        json.endObject();
        char digits[32];
        const std::string shortest(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        EXPECT_EQ(*json.result(), "{\"n\":" + shortest + "}");
    }
}

} // namespace
} // namespace tarnel
