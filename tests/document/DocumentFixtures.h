// Fixtures for document tests: a temporary folder, a fixed clock and small project files.
#pragma once

#include "document/Clock.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace tarnel::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device device;
        // Two random numbers go into the name because create_directories accepts a folder that
        // already exists, so two tests with the same name would share one folder without any
        // error.
        m_path = std::filesystem::temp_directory_path()
                 / ("tarnel-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    // A copy would hold the same path, and whichever object died first would remove the folder
    // under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::string write(const std::string& name, const std::string& text) const
    {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(m_path / name, std::ios::binary) << text;
        return file(name);
    }

private:
    std::filesystem::path m_path;
};

inline std::string contentsOf(const std::string& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "Now" is always 2024/03/01 09:30:05.120.
class FixedClock : public Clock {
public:
    LocalTime now() const override
    {
        using namespace std::chrono;
        return {*dateOf("2024/03/01"), hours{9} + minutes{30} + seconds{5} + milliseconds{120}};
    }
};

// One task object of a project file.
inline std::string taskJson(const std::string& uuid, int no, const std::string& name,
                            const std::string& prevTasks = "", const std::string& children = "",
                            const std::string& extra = "")
{
    // Texts are inserted without escaping, so a quote or backslash in them would break the JSON.
    // `children` takes finished task objects joined by commas, and `extra` must start with its own
    // comma because it directly follows the value of actualEndTime.
    return "{\"uuid\":\"" + uuid + "\",\"no\":" + std::to_string(no) + ",\"task\":\"" + name
           + "\",\"days\":2,\"planningStartTime\":0,\"resource\":\"\",\"prevTasks\":\"" + prevTasks
           + "\",\"children\":[" + children + "],\"actualStartTime\":0,\"actualEndTime\":1" + extra
           + "}";
}

inline std::string projectJson(const std::string& tasks, const std::string& fileUuid = "F1")
{
    return "{\"fileUuid\":\"" + fileUuid + "\",\"fileTypeVersion\":\"3.0.0\",\"rows\":[" + tasks
           + "],\"projStartDate\":\"2024/03/04\",\"myStartDate\":\"2024/03/04\","
             "\"projPlanningEndDate\":\"2024/04/03\",\"holidayMap\":{\"2024/03/06\":\"memo\"},"
             "\"dayOnMap\":{}}";
}

} // namespace tarnel::test
