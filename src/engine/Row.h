// One task of the project tree: what the user enters, what the schedule computes, and the tree links.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

struct Row;

// An ordered list of tasks that owns them: the top level of a project or a task's children.
using RowList = std::vector<std::unique_ptr<Row>>;

// One task. Dates are day strings ("yyyy/MM/dd"); times are day fractions in [0, 1].
struct Row {
    // Stored fields (written to the project file).
    std::optional<std::string> uuid;
    std::int64_t no = 0;
    std::string task;
    double days = 0;                           // working days
    std::optional<double> startDate;           // legacy fixed start, seconds since 1970-01-01 UTC
    std::optional<std::string> planningStartDate;
    std::optional<double> planningStartTime = 0.0;
    std::string resource;
    std::string prevTasks;
    RowList children;
    Row* parent = nullptr;                     // back-link; the parent's children own this task

    // Computed fields (rebuilt by every recalculation).
    double calendarDays = 0;
    std::optional<std::string> planningRealStartDate;
    std::optional<std::string> planningRealEndDate;
    double planningRealStartTime = 0;
    double planningRealEndTime = 0;
    int level = 0;

    // Stored: recorded progress.
    std::optional<std::string> actualStartDate;
    std::optional<std::string> actualEndDate;
    std::optional<double> actualStartTime = 0.0;
    std::optional<double> actualEndTime = 1.0;

    // Computed: the forecast.
    double actualDelayDays = 0;                // forecast end minus planned end, in calendar days
    double predictDays = 0;                    // working days
    double predictCalendarDays = 0;
    std::optional<std::string> predictStartDate;
    std::optional<std::string> predictEndDate;
    double predictStartTime = 0;
    double predictEndTime = 1;
    bool isOnKeyRoute = false;

    Row() = default;
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    // Frees the subtree without recursion, however deep it is.
    ~Row();

    // Tasks are told apart by number: numbers are unique after every renumbering.
    friend bool operator==(const Row& a, const Row& b) { return a.no == b.no; }
};

} // namespace tarnel
