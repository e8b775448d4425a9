// Small helpers for the document tests: a fixed clock, a temporary folder, a fixed time zone and
// task builders.
#pragma once

#include "document/Clock.h"
#include "engine/Row.h"
#include "engine/TaskTree.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace tarnel::test {

class FixedClock : public Clock {
public:
    explicit FixedClock(Day today, std::chrono::milliseconds timeOfDay = std::chrono::hours{10})
        : m_today(today)
        , m_timeOfDay(timeOfDay)
    {
    }
    LocalTime now() const override { return {m_today, m_timeOfDay}; }

private:
    Day m_today;
    std::chrono::milliseconds m_timeOfDay;
};

// A new empty folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnel-test-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Sets the process's time zone (a POSIX TZ text) for the life of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Writes a file into the folder and gives its path.
inline std::string writeFile(const TempFolder& folder, const std::string& name, const std::string& text)
{
    writeText(folder / name, text);
    return (folder / name).string();
}

inline std::unique_ptr<Row> task(std::int64_t no, std::string name)
{
    auto row = std::make_unique<Row>();
    row->no = no;
    row->task = std::move(name);
    return row;
}

inline Row& addChild(Row& parent, std::unique_ptr<Row> child)
{
    child->parent = &parent;
    parent.children.push_back(std::move(child));
    return *parent.children.back();
}

inline Day day(const char* text) { return *dateOf(text); }

// One task object of a project file.
inline std::string taskJson(const std::string& uuid, int no, const std::string& name,
                            const std::string& prevTasks = "", const std::string& children = "",
                            const std::string& extra = "")
{
    return "{\"uuid\":\"" + uuid + "\",\"no\":" + std::to_string(no) + ",\"task\":\"" + name
           + "\",\"days\":2,\"planningStartTime\":0,\"resource\":\"\",\"prevTasks\":\"" + prevTasks
           + "\",\"children\":[" + children + "],\"actualStartTime\":0,\"actualEndTime\":1" + extra
           + "}";
}

// A project file around the given task objects.
inline std::string projectJson(const std::string& tasks, const std::string& fileUuid = "F1")
{
    return "{\"fileUuid\":\"" + fileUuid + "\",\"fileTypeVersion\":\"3.0.0\",\"rows\":[" + tasks
           + "],\"projStartDate\":\"2024/03/04\",\"myStartDate\":\"2024/03/04\","
             "\"projPlanningEndDate\":\"2024/04/03\",\"holidayMap\":{\"2024/03/06\":\"memo\"},"
             "\"dayOnMap\":{}}";
}

} // namespace tarnel::test
