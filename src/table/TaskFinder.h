// Finding tasks by what the user remembers of them: part of a name, a number or a resource.
#pragma once

#include "engine/Row.h"

#include <QString>

#include <vector>

namespace tarnel {

// The form two texts are compared in: case folded, and full-width letters, digits and signs
// taken as their half-width forms, so that "ＡＢ" finds "ab".
QString foldedForFinding(const QString& text);

// The tasks that match the query, in table order: a name or a resource name that holds it, or a
// task number equal to it. None for an empty query.
std::vector<Row*> findTasks(const RowList& rows, const QString& query);

} // namespace tarnel
