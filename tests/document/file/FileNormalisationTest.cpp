// From a read file to a project: legacy starts, canonical days, identities, project dates.
#include "document/file/FileNormalisation.h"

#include "document/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace tarnel {
namespace {

using test::day;
using test::task;

// An identity counts as well formed when it is upper-case hexadecimal in groups of 8, 4, 4, 4 and
// 12 digits. The tests use regex_match, which must match the whole string, so lower-case digits,
// braces or stray text fail.
const std::regex uuidForm("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");

TEST(FileNormalisation, LegacyStartBecomesItsLocalDay)
{
    // 2024-02-29 16:00:00 UTC: already 1 March east of Greenwich at UTC+8, still 29 February at
    // UTC-5.
    constexpr double instant = 1709222400;
    // The zones are POSIX TZ strings, whose sign runs against the usual one: CST-8 is eight hours
    // ahead of UTC and EST5 five hours behind. At UTC+8 the instant is exactly 00:00 on 1 March,
    // the first moment of that day.
    struct Case { const char* zone; const char* day; };
    for (const Case c : {Case{"CST-8", "2024/03/01"}, Case{"EST5", "2024/02/29"},
                         Case{"UTC0", "2024/02/29"}}) {
        SCOPED_TRACE(c.zone);
        // The zone has to be in force before normaliseTaskDates runs, because the same instant
        // gives different days in the three cases.
        const test::ScopedTimeZone zone(c.zone);
        RowList rows;
        rows.push_back(task(1, "legacy"));
        rows[0]->startDate = instant;
        normaliseTaskDates(rows);
        EXPECT_EQ(rows[0]->planningStartDate, c.day);
        // The legacy instant stays beside the day derived from it; normalising adds a field and
        // does not consume the old one.
        EXPECT_EQ(rows[0]->startDate, instant);
    }
}

TEST(FileNormalisation, PlannedStartsAreMadeCanonicalAndNeverReplaced)
{
    // An absent planned start and an empty one are different inputs here: the empty text comes
    // back as "", not as nullopt.
    struct Case {
        std::optional<double> startDate;
        std::optional<std::string> planningStartDate;
        std::optional<std::string> expected;
    };
    const test::ScopedTimeZone zone("UTC0");
    // A day such as 2024/3/1 is padded to 2024/03/01, while text in another form, such as
    // 2024-03-01 or "garbage", stays as it is, even when a startDate could have supplied a day.
    // The last two rows hold instants that give no day: -1e12 seconds lies more than 31,000 years
    // before 1970, so the planned start stays absent.
    const Case cases[] = {
        {std::nullopt, "2024/3/1", "2024/03/01"},
        {std::nullopt, "2024/03/01", "2024/03/01"},
        {std::nullopt, "2024-03-01", "2024-03-01"},
        {std::nullopt, "", ""},
        {std::nullopt, std::nullopt, std::nullopt},
        {1709222400, "2024/5/6", "2024/05/06"},
        {1709222400, "garbage", "garbage"},
        {1e300, std::nullopt, std::nullopt},
        {-1e12, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planningStartDate.value_or("(absent)"));
        RowList rows;
        rows.push_back(task(1, "parent"));
        // The dates sit on a subtask, so the test passes only if normaliseTaskDates goes down into
        // the children.
        auto child = task(2, "child");
        child->startDate = c.startDate;
        child->planningStartDate = c.planningStartDate;
        rows[0]->children.push_back(std::move(child));
        normaliseTaskDates(rows);
        EXPECT_EQ(rows[0]->children[0]->planningStartDate, c.expected);
    }
}

TEST(FileNormalisation, FillsOnlyMissingTaskIdentities)
{
    RowList rows;
    rows.push_back(task(1, "kept"));
    rows[0]->uuid = "KEEP";
    rows[0]->children.push_back(task(2, "missing"));
    rows.push_back(task(3, "empty"));
    // An empty identity is to be filled just like an absent one, whereas "KEEP" stays although it
    // does not have the generated form.
    rows[1]->uuid = "";
    fillMissingTaskIdentities(rows);
    EXPECT_EQ(rows[0]->uuid, "KEEP");
    // With value_or an identity that is still absent becomes "", which fails the match below
    // instead of being an invalid access.
    const std::string a = rows[0]->children[0]->uuid.value_or("");
    const std::string b = rows[1]->uuid.value_or("");
    EXPECT_TRUE(std::regex_match(a, uuidForm)) << a;
    EXPECT_TRUE(std::regex_match(b, uuidForm)) << b;
    EXPECT_NE(a, b);
}

TEST(FileNormalisation, ProjectDatesFallBackToTodayAndThirtyDaysLater)
{
    // The first three fields are the input as the file holds it, the last three the days expected
    // in canonical form.
    struct Case {
        const char* projStartDate;
        const char* myStartDate;
        std::optional<std::string> projPlanningEndDate;
        const char* start;
        const char* mine;
        const char* end;
    };
    // Today is pinned to 15 June 2024, so the fallback days in the table are constants.
    const test::FixedClock clock(day("2024/06/15"));
    // Each start falls back to today on its own when it is empty or unreadable. A missing or
    // unreadable end is counted from the project start, not from myStartDate: with 2024/03/01 and
    // "bad" the end is 2024/03/31, though myStartDate became 2024/06/15. Thirty days after
    // 9999/12/20 would need a five-digit year, so the end stops at 9999/12/31.
    const Case cases[] = {
        {"2024/03/01", "2024/02/01", "2024/04/30", "2024/03/01", "2024/02/01", "2024/04/30"},
        {"2024/3/1", "2024/2/1", "2024/4/3", "2024/03/01", "2024/02/01", "2024/04/03"},
        {"2024/03/01", "bad", std::nullopt, "2024/03/01", "2024/06/15", "2024/03/31"},
        {"2024/03/01", "", "", "2024/03/01", "2024/06/15", "2024/03/31"},
        {"2024/03/01", "2024/03/01", "bad", "2024/03/01", "2024/03/01", "2024/03/31"},
        {"", "", std::nullopt, "2024/06/15", "2024/06/15", "2024/07/15"},
        {"2024/12/20", "2024/12/20", std::nullopt, "2024/12/20", "2024/12/20", "2025/01/19"},
        {"9999/12/20", "9999/12/20", std::nullopt, "9999/12/20", "9999/12/20", "9999/12/31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.projStartDate) + " " + c.myStartDate);
        StorageObject storage;
        storage.projStartDate = c.projStartDate;
        storage.myStartDate = c.myStartDate;
        storage.projPlanningEndDate = c.projPlanningEndDate;
        Project project;
        applyProjectDates(storage, clock, project);
        // The three dates are dereferenced without a check, so applyProjectDates has to set each
        // of them whatever the file held.
        EXPECT_EQ(dayString(*project.projStartDate), c.start);
        EXPECT_EQ(dayString(*project.myStartDate), c.mine);
        EXPECT_EQ(dayString(*project.projPlanningEndDate), c.end);
    }
}

TEST(FileNormalisation, AdoptingKeepsOrMakesTheFileIdentity)
{
    const test::FixedClock clock(day("2024/06/15"));
    for (const std::optional<std::string>& fileUuid :
         {std::optional<std::string>("F1"), std::optional<std::string>(""),
          std::optional<std::string>()}) {
        StorageObject storage;
        // The identity is copied in, because storage is moved away on the next line and fileUuid
        // is still needed for the comparison.
        storage.fileUuid = fileUuid;
        const auto opened = adoptStorageObject(std::move(storage), clock);
        if (fileUuid && !fileUuid->empty())
            EXPECT_EQ(opened.fileUuid, *fileUuid);
        else
            EXPECT_TRUE(std::regex_match(opened.fileUuid, uuidForm)) << opened.fileUuid;
    }
}

TEST(FileNormalisation, AdoptingLinksParentsAndTakesTheMapsOver)
{
    const test::ScopedTimeZone zone("UTC0");
    const test::FixedClock clock(day("2024/06/15"));
    StorageObject storage;
    storage.projStartDate = "2024/03/01";
    storage.holidayMap = {{"2024/04/04", "清明"}};
    storage.dayOnMap = {{"2024/04/07", ""}};
    storage.rows.push_back(task(1, "parent"));
    storage.rows[0]->children.push_back(task(2, "child"));
    // This is 2024-03-01 00:00:00 UTC, so the planned start expected below depends on the UTC0
    // zone set above; any zone west of it would give 29 February.
    storage.rows[0]->children[0]->startDate = 1709251200;

    auto opened = adoptStorageObject(std::move(storage), clock);
    const Project& project = opened.project;
    ASSERT_EQ(project.rows.size(), 1u);
    const Row& child = *project.rows[0]->children[0];
    EXPECT_EQ(project.rows[0]->parent, nullptr);
    // The link must point at the very row the opened project owns, so parents have to be right
    // after the rows have been moved into it.
    EXPECT_EQ(child.parent, project.rows[0].get());
    EXPECT_EQ(child.planningStartDate, "2024/03/01");
    EXPECT_TRUE(child.uuid.has_value());
    EXPECT_EQ(project.holidayMap.at("2024/04/04"), "清明");
    // The name of this day is empty, so the key's presence is what gets checked.
    EXPECT_EQ(project.dayOnMap.count("2024/04/07"), 1u);
    EXPECT_EQ(dayString(*project.projStartDate), "2024/03/01");
}

} // namespace
} // namespace tarnel
