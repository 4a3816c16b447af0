#pragma once
// The "Duplicate Record" rule: a crash with more than two units needs further forms, each
// repeating the crash-level data, with the next form number and the next pair of unit
// numbers. The new record is left in add mode for the units' data to be typed.

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace data { class Cursor; }

namespace crashes {

// Unit numbers of form n: form 2 carries "03" and "04" ... form 6 "11" and "12". Other forms
// keep the numbers copied from the form before.
std::optional<std::pair<QString, QString>> unitNumbersForForm(int form);

struct DuplicateResult {
    bool added = false;   // false: the append was refused and nothing was written
    QString problem;      // a value that could not be written, for the user
};

// Copies the crash-level fields of the current record (blank values when there is none),
// calls `beginAdd` (the record bar's Add, which appends a blank record and enters add mode,
// answering whether it did), and fills the new record: the copied fields, the form number
// plus one and the unit numbers of that form. When `beginAdd` answers false the current
// record is left untouched.
DuplicateResult duplicateForm(data::Cursor& crashes, const std::function<bool()>& beginAdd);

} // namespace crashes
