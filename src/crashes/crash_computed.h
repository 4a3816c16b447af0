#pragma once
// The fields the crash entry screen fills from others as the user leaves a field: the day of
// the week from the crash date, each person's age from the date of birth, the distance in
// miles from the feet and back, and the township name from its code. Pure functions, so that
// the screen only wires them to its fields.

#include "dbf/decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace data { class Cursor; }

namespace crashes {

// "SUN" ... "SAT" for a date; empty for an empty date, which leaves the day as it was.
QString weekdayCode(const QDate& date);
// The seven codes in week order, Sunday first, and their names ("SUN" -> "Sunday").
const QStringList& weekdayCodes();
QString weekdayName(const QString& code);

// Whole years from the date of birth to the crash date: the same month and day count as
// reached. Nothing when either date is empty or the result lies outside 0 to 999 (a birth
// after the crash, or a thousand years back), so that the age field keeps what it held.
std::optional<int> ageAt(const QDate& birth, const QDate& crash);

// The largest values the distance fields hold.
inline constexpr int64_t kMaxMilesUnits = 9999999;        // 999.9999 miles, in 1/10000
inline constexpr int64_t kMaxFeetUnits = 999999999;       // 9,999,999.99 feet, in 1/100

// Feet / 5280 at four decimals, halves away from zero; nothing when the miles would pass
// 999.9999 or the feet are negative.
std::optional<dbf::Decimal> feetToMiles(const dbf::Decimal& feet);
// Miles x 5280 at two decimals, halves away from zero; nothing past 9,999,999.99 or below 0.
std::optional<dbf::Decimal> milesToFeet(const dbf::Decimal& miles);

// The name of the township with this code in `town` (ordered by its code), cut to the 30
// characters of the crash record's township name. Nothing for a blank code or an unknown
// one. Moves `town`'s record pointer, nothing else.
std::optional<QString> townshipName(data::Cursor& town, const QString& code);

} // namespace crashes
