#pragma once
// A date as users type it into a date field: MM/DD/YYYY and its shorter forms (M/D/YYYY,
// MM/DD/YY, with "/", "-" or "." between the parts), the digits alone (MMDDYYYY, MMDDYY) and
// YYYY-MM-DD. A two-digit year is read within the hundred years that end twenty years after
// the current year, so "27" is 2027 and "52" is 1952 in 2026.

#include <QDate>
#include <QString>

namespace forms {

struct TypedDate {
    bool ok = false; // false: the text is no date of the calendar
    QDate date;      // null for an empty entry ("", "  /  /    ")
};

TypedDate readTypedDate(const QString& typed, int currentYear = QDate::currentDate().year());

} // namespace forms
