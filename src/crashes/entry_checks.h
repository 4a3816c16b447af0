#pragma once
// What the crash entry screen accepts as typed: a number that fits its field's width and
// decimals (and the field's own range: ages 0 to 999, alcohol results below 1, no negative
// distances or counts), and a date that exists or is left blank. A value that does not fit
// is refused with a message naming the field and its limit, never cut or stored as an
// overflow marker.

#include "dbf/decimal.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace crashes {

struct CrashField;

struct NumberEntry {
    std::optional<dbf::Decimal> value;  // at the field's decimals; nullopt with no error = blank
    QString error;                      // empty when accepted
    bool ok() const { return error.isEmpty(); }
};
NumberEntry checkNumberEntry(const CrashField& field, const QString& typed);

struct DateEntry {
    QDate value;       // null = the empty date
    QString error;
    bool ok() const { return error.isEmpty(); }
};
// A date as typed (forms/typed_date.h); blanks and the mask's slashes alone are the empty date.
DateEntry checkDateEntry(const CrashField& field, const QString& typed);

// The time of the crash, "HHMM" on a 24-hour clock ("0300", "2359"); blank is allowed. The
// error is empty when accepted.
QString checkTimeEntry(const CrashField& field, const QString& typed);

// The screen's check of what is typed into the field, built from the crash field table: the
// number range, the date, the time of day or the code's width, each with the field's own
// message. Empty for the fields that only the field's type and width check.
std::function<QString(const QString& typed)> fieldValidator(const CrashField& field);

// The text the screen shows for a number of this field ("0.500" as ".500" for the alcohol
// results, no padding); empty for zero when `blankZero`.
QString numberText(const CrashField& field, const dbf::Decimal& value);

} // namespace crashes
