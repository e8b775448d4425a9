// What the import keeps of a task of a Microsoft Project XML file until the whole file is read.
#pragma once

#include "document/exchange/MspdiFormat.h"
#include "engine/Row.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// The fields of a task that depend on the calendar and the other tasks, and the ones whose lines
// in the report follow them.
struct MspdiTaskRecord {
    struct Link {
        std::string uid;
        long long type;
        long long lag;   // tenths of a minute
        long long lagFormat;
        bool crossProject;
    };
    Row* row;
    std::string duration;
    long long durationFormat;
    std::optional<MspdiMoment> start;
    long long constraint;
    std::optional<MspdiMoment> constraintDate;
    std::optional<MspdiMoment> actualStart;
    std::optional<MspdiMoment> actualFinish;
    std::vector<Link> links;
};

// The tasks kept, in file order, and where each UID's task is among them.
struct MspdiTaskRecords {
    std::vector<MspdiTaskRecord> tasks;
    std::map<std::string, std::size_t, std::less<>> byUid;

    // The task of `uid`, if it was kept.
    const MspdiTaskRecord* find(std::string_view uid) const
    {
        const auto found = byUid.find(uid);
        return found == byUid.end() ? nullptr : &tasks[found->second];
    }
};

} // namespace tarnel
