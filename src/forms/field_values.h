#pragma once
// Values between controls, pick-list rows and fields: the text a control shows for a value,
// the typed value a control's text stands for (refused with a clear message when it does not
// fit the field), and the blank tests of the copy conditions.

#include "data/value.h"
#include "dbf/field.h"

#include <QString>
#include <optional>

namespace forms {

// The text a control or list cell shows: trailing blanks dropped, numbers with the field's
// decimals, dates as MM/DD/YYYY, empty for blank numbers and dates.
QString displayText(const data::Value& value, const dbf::FieldDef* field = nullptr);

struct ParsedInput {
    std::optional<data::Value> value;
    QString error; // why the text was refused, for the notice
    bool ok() const { return value.has_value(); }
};

// The value that `text` typed into a control bound to `field` stands for. Refuses text longer
// than a character field, numbers that do not fit N(width, decimals), impossible dates and
// anything that is not a number or a date where one is needed (dates in the forms typed_date.h
// reads). `binding` names the field in the message: the caption the user sees beside it.
ParsedInput parseInput(const QString& text, const dbf::FieldDef& field, const QString& binding);

// The value converted to the field's kind where the two differ only in form (a number for a
// text field, a text of digits for a numeric field); other values are left for the field's
// own check to refuse.
data::Value coerceForField(const data::Value& value, const dbf::FieldDef& field);
// Whether the value is of a kind the field holds (text for a character field, a number for a
// numeric one, ...), whether or not it fits the field's width.
bool holdsKind(const data::Value& value, const dbf::FieldDef& field);

// Blank as the copy conditions count it: all blanks, or by the single-blank comparison.
bool isBlankText(const QString& text, bool singleBlank, bool exactComparison);
// "Not blank" of a source: text not blank, a number greater than zero, a date set, true.
bool sourceHasValue(const data::Value& value, bool singleBlank, bool exactComparison);
// "Still blank" of a target: blank text, zero, an empty date, false.
bool targetIsBlank(const data::Value& value, bool singleBlank, bool exactComparison);

} // namespace forms
