// The cell formatters' typing rules for line edits.
#include "table/FormatterValidator.h"

namespace tarnel {

FormatterValidator::FormatterValidator(const CellFormatter& formatter, QObject* parent)
    : QValidator(parent)
    , m_formatter(formatter)
{
}

QValidator::State FormatterValidator::validate(QString& input, int&) const
{
    return m_formatter.isPartialStringValid(input) ? Acceptable : Invalid;
}

} // namespace tarnel
