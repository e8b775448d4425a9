// What the editable text cells of the task table let the user type, and how they show a text.
#pragma once

#include <QString>

namespace tarnel {

// One formatter per kind of cell; no state of its own.
class CellFormatter {
public:
    virtual ~CellFormatter() = default;
    // Whether the whole text of the field, as it would be after a keystroke, may stand.
    virtual bool isPartialStringValid(const QString& text) const = 0;
    // The text the cell shows for a value.
    virtual QString stringForObjectValue(const QString& value) const = 0;
};

// A start time: a day fraction from 0 up to 0.99.
class StartTimeFormatter : public CellFormatter {
public:
    bool isPartialStringValid(const QString& text) const override;
    QString stringForObjectValue(const QString& value) const override;
};

// An end time: a day fraction from 0 up to 1; the end of a day shows as 1.00.
class EndTimeFormatter : public CellFormatter {
public:
    bool isPartialStringValid(const QString& text) const override;
    QString stringForObjectValue(const QString& value) const override;
};

// A duration in working days with up to two decimals, shown as at least 0.01.
class DaysFormatter : public CellFormatter {
public:
    bool isPartialStringValid(const QString& text) const override;
    QString stringForObjectValue(const QString& value) const override;
};

// A % complete: a whole number from 0 to 100, or nothing.
class PercentFormatter : public CellFormatter {
public:
    bool isPartialStringValid(const QString& text) const override;
    QString stringForObjectValue(const QString& value) const override;
};

// Predecessor links separated by commas (3,5SS+2,7FF-1); a full-width comma counts as a comma.
class PrevTasksFormatter : public CellFormatter {
public:
    bool isPartialStringValid(const QString& text) const override;
    QString stringForObjectValue(const QString& value) const override;
};

} // namespace tarnel
