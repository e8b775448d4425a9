// A cell formatter's typing rule as a QValidator for the cell's line edit.
#pragma once

#include "table/Formatters.h"

#include <QValidator>

namespace tarnel {

class FormatterValidator : public QValidator {
    Q_OBJECT

public:
    FormatterValidator(const CellFormatter& formatter, QObject* parent);

    // A text the formatter refuses is refused as a whole: the keystroke does not happen.
    State validate(QString& input, int& position) const override;

private:
    const CellFormatter& m_formatter;
};

} // namespace tarnel
