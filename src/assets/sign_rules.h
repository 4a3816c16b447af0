#pragma once
// The sign record screen's rules, without the screen:
// - a log point in miles and in feet, at 5280 feet to the mile, each filled from the other when
//   it is 0;
// - a sign number right-justified within its field (where the office's marker says so);
// - the installation's rule that takes the log point from the intersecting route and offset
//   texts (where its marker says so).
// A value that does not fit its field (a log point past 999.9999 miles, feet past seven digits)
// is refused with the reason, never stored cut or as an overflow marker.

#include "dbf/decimal.h"

#include <QString>
#include <optional>

namespace assets {

inline constexpr int kFeetPerMile = 5280;

// What a rule gives: the value, or why there is none.
struct RuleResult {
    std::optional<dbf::Decimal> value;
    QString refusal;
};

// Miles to whole feet (rounded half away from zero), within `feetWidth` digits.
RuleResult feetFromMiles(const dbf::Decimal& miles, int feetWidth = 7);
// Feet to miles rounded to 4 decimals, within the log point's N(8,4).
RuleResult milesFromFeet(const dbf::Decimal& feet);

// The sign number with its trailing blanks moved in front, keeping its width; a blank number
// (all blanks) is returned as it is.
QString rightJustified(const QString& signNumber, int width = 20);

// The number a text starts with, after leading blanks ("12A" 12, " 3.5 ft" 3.5); 0 when it
// starts with no number.
dbf::Decimal leadingNumber(const QString& text);

// The installation rule: S is the numbers of the two texts added; the log point is S / 5280 to 4
// decimals and the feet S to whole feet. Both or neither: a refusal when either does not fit.
struct InstallationLogPoint {
    dbf::Decimal logPoint;
    dbf::Decimal feet;
};
std::optional<InstallationLogPoint> installationLogPoint(const QString& intersectingRoute, const QString& offset,
                                                         QString* refusal);

} // namespace assets
