#pragma once
// How a line's third and fourth units become the second form of its crash: unit 3 moves into
// unit A, unit 4 (a non-motorist) into unit B, and the unit-3 posted speed and hazardous
// material released stay with unit A. Unit B is filled only when the line carries a fourth
// unit; a three-unit crash keeps unit B blank, so that no phantom pedestrian is counted.

#include <QString>
#include <QStringList>
#include <vector>

namespace crashes {

struct SecondFormField {
    QString target;     // the crash record's field
    QString source;     // the work table's column it takes, empty for a fixed value
    QString fixed;      // the fixed value ("38", blanks) when there is no source; blank otherwise
    bool unitB;         // part of unit B: blank unless the line has a fourth unit
};

// Every field the second form sets, unit A first.
const std::vector<SecondFormField>& secondFormFields();

// The columns that tell a third unit (`unit_c`, `type_c`, `age_c`) and a fourth (every unit-4
// column).
const QStringList& thirdUnitColumns();
const QStringList& fourthUnitColumns();

} // namespace crashes
