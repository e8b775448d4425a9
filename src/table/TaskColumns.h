// The columns of the task table: what each cell shows, which formatter guards it, and
// how a merge's marks read for it. Kept apart from the model's tree indexing.
#pragma once

#include "document/ColumnCode.h"
#include "document/editing/MergeMarkers.h"
#include "engine/Row.h"
#include "table/Formatters.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarnel {

enum class CellKind { Text, Date, Resource };

struct TaskColumn {
    ColumnCode code;
    const char* identifier;          // the column's title before translation
    CellKind kind;
    bool editable;
    const CellFormatter* formatter;  // none for cells without one
};

// The column of a code, and of the model's column index (code − 1).
const TaskColumn& taskColumn(ColumnCode code);
const TaskColumn* taskColumnAt(int column);

// The text of a cell, through its formatter: what its editor takes.
QString cellText(const Row& row, ColumnCode code);
// The same as the table draws it: a long name or resource text cut down to what a line can show.
QString shownCellText(const Row& row, ColumnCode code);
// The day a date cell shows; none when the field is absent or does not read as a day.
std::optional<QDate> cellDate(const Row& row, ColumnCode code);

// A task a merge added.
bool hasNewTaskMark(const MergeMarkers& markers, const Row& row);
// A field a merge changed: the value it had before, as its cell's tooltip shows it.
std::optional<QString> oldValueText(const MergeMarkers& markers, const Row& row, ColumnCode code);

} // namespace tarnel
