// The columns of the task table by code. A committed cell chooses the field it writes by its code.
#pragma once

namespace tarnel {

// The table shows the columns in the order of their codes, which count from 1: the model's column
// k is code k + 1, and the table of columns (TaskColumns.cpp) lists them in this order. A new code
// goes where its column stands.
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
    PercentComplete,
};

inline constexpr int columnCount = 18;

// The model's column of a code, and the code of a column.
constexpr int columnIndexOf(ColumnCode code)
{
    return int(code) - 1;
}

constexpr ColumnCode columnCodeAt(int column)
{
    return ColumnCode(column + 1);
}

} // namespace tarnel
