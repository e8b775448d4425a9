// The columns of the task table by code. A committed cell chooses the field it writes by its code.
#pragma once

namespace tarnel {

enum class ColumnCode {
    No = 1,
    Task,
    Days,
    Resource,
    PrevTasks,
    PlanningStartDate,
    PlanningStartTime,
    ActualStartDate,
    ActualStartTime,
    ActualEndDate,
    ActualEndTime,
    ActualDelayDays,
    PredictStartDate,
    PredictStartTime,
    PredictEndDate,
    PredictEndTime,
    PredictDays,
};

inline constexpr int columnCount = 17;

} // namespace tarnel
