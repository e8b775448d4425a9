// Project file texts built member by member, numbers shown bit for bit, and a read record as a project.
#pragma once

#include "document/file/StorageObject.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnel::test {

// The read record as a project, without any normalisation, so that it writes back as it was.
inline Project asProject(StorageObject storage)
{
    Project project;
    project.rows = std::move(storage.rows);
    linkParents(project.rows, nullptr);
    project.projStartDate = dateOf(storage.projStartDate);
    project.myStartDate = dateOf(storage.myStartDate);
    if (storage.projPlanningEndDate)
        project.projPlanningEndDate = dateOf(*storage.projPlanningEndDate);
    project.holidayMap = std::move(storage.holidayMap);
    project.dayOnMap = std::move(storage.dayOnMap);
    return project;
}

inline std::string exact(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

inline std::string exact(const std::optional<double>& value) { return value ? exact(*value) : "absent"; }
inline std::string exact(const std::optional<std::string>& value)
{
    return value ? "\"" + *value + "\"" : "absent";
}
inline std::string exact(OptionalNumber value) { return exact(std::optional<double>(value)); }
inline std::string exact(const OptionalText& value) { return exact(std::optional<std::string>(value)); }

// Files of the project's shape, each member set, left out or given twice by the test.
using Members = std::vector<std::pair<std::string, std::string>>;

inline std::string objectText(const Members& members)
{
    std::string text = "{";
    for (const auto& [key, value] : members)
        text += (text.size() > 1 ? ",\"" : "\"") + key + "\":" + value;
    return text + "}";
}

inline const Members baseTask = {
    {"uuid", R"("U")"},           {"no", "1"},
    {"task", R"("t")"},           {"days", "1"},
    {"startDate", "0"},           {"planningStartDate", R"("2024/03/01")"},
    {"planningStartTime", "0.5"}, {"resource", R"("")"},
    {"prevTasks", R"("")"},       {"children", "[]"},
    {"actualStartDate", R"("2024/03/02")"}, {"actualEndDate", R"("2024/03/03")"},
    {"actualStartTime", "0.25"},  {"actualEndTime", "0.75"},
};

inline Members baseRoot(const std::string& rows)
{
    return {{"fileUuid", R"("F")"},          {"fileTypeVersion", R"("3.0.0")"},
            {"rows", rows},                  {"projStartDate", R"("2024/03/01")"},
            {"myStartDate", R"("2024/03/01")"}, {"projPlanningEndDate", R"("2024/03/31")"},
            {"holidayMap", "{}"},            {"dayOnMap", "{}"}};
}

// Sets a member's value, or removes the member when value is null.
inline Members with(Members members, const std::string& key, const char* value)
{
    std::erase_if(members, [&key](const auto& member) { return member.first == key; });
    if (value)
        members.emplace_back(key, value);
    return members;
}

inline std::string fileWithTask(const Members& taskMembers)
{
    return objectText(baseRoot("[" + objectText(taskMembers) + "]"));
}

} // namespace tarnel::test
