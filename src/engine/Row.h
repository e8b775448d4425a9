// One task of the project tree: what the user enters, what the schedule computes, and the tree links.
#pragma once

#include "engine/CompactOptionals.h"
#include "engine/DayString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

struct Row;

// An ordered list of tasks that owns them: the top level of a project or a task's children.
using RowList = std::vector<std::unique_ptr<Row>>;

// A task's percentComplete when none was given.
inline constexpr std::uint8_t noPercentComplete = 255;

// One task. Dates the user enters are day strings ("yyyy/MM/dd"); dates the schedule computes are
// days, shown as day strings. Times are day fractions in [0, 1]. Aligned to a cache line, so the
// fields a recalculation reads take the same four lines in every task. Never derived from: the
// blocks that hold tasks (RowStorage.cpp) have slots of exactly this size.
struct alignas(64) Row final {
    // Fields that a recalculation reads come first and together, the text it never reads last: a
    // large project's recalculation is bound by memory traffic.

    // Tree and the user's planning (stored).
    std::int64_t no = 0;
    Row* parent = nullptr;                     // back-link; the parent's children own this task
    RowList children;
    CompactText prevTasks;
    double days = 0;                           // working days
    // The links of prevTasks that are not a plain finish-to-start (PredecessorLinks.h), read with
    // the list by every recalculation.
    CompactText prevLinks;
    OptionalNumber planningStartTime = 0.0;
    OptionalText planningStartDate;

    // The planned schedule (computed).
    double calendarDays = 0;
    double planningRealStartTime = 0;
    double planningRealEndTime = 0;
    OptionalDay planningRealStartDate;
    OptionalDay planningRealEndDate;
    int level = 0;
    bool isOnKeyRoute = false;

    // Stored, kept here in the room the fields above leave.
    bool milestone = false;                    // shown as a diamond; its days are 0
    std::uint8_t percentComplete = noPercentComplete;   // 0 to 100
    // Computed by the forecast for a task with subtasks: its subtasks' % complete weighted by
    // their days.
    std::uint8_t summaryPercentComplete = noPercentComplete;

    // Recorded progress (stored).
    OptionalNumber actualStartTime = 0.0;
    OptionalNumber actualEndTime = 1.0;
    OptionalText actualStartDate;
    OptionalText actualEndDate;

    // The forecast (computed).
    double actualDelayDays = 0;                // forecast end minus planned end, in calendar days
    double predictDays = 0;                    // working days
    double predictCalendarDays = 0;
    double predictStartTime = 0;
    double predictEndTime = 1;
    OptionalDay predictStartDate;
    OptionalDay predictEndDate;

    // Stored text the schedule never reads.
    OptionalText uuid;
    CompactText task;
    CompactText resource;
    OptionalNumber startDate;                  // legacy fixed start, seconds since 1970-01-01 UTC

    // Position among its siblings (or in the top level), kept with `parent` by the tree operations,
    // so the table finds a task's row without searching its siblings.
    std::size_t position = 0;

    Row() = default;
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    // Frees the subtree without recursion, however deep it is.
    ~Row();

    // Tasks live in large blocks of their own (RowStorage.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* task) noexcept;
};

// A recalculation's memory traffic grows with the record: four cache lines, kept in view.
static_assert(sizeof(Row) == 256, "the task record changed size: measure the recalculation first");

// A milestone is drawn and shown as one only while it has no subtasks: a summary task cannot be one.
inline bool isMilestone(const Row& row)
{
    return row.milestone && row.children.empty();
}

// Asks the processor to fetch the fields of a task that a recalculation reads, ahead of the task's
// turn in a walk: a large project's tasks do not fit in the caches. No effect on results; a fetch
// never faults, even for null.
inline void prefetchRow(const Row* row)
{
    const auto* at = reinterpret_cast<const char*>(row);
    for (std::size_t offset = 0; offset < offsetof(Row, uuid); offset += 64)
        __builtin_prefetch(at + offset);
}

} // namespace tarnel
