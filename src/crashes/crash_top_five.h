#pragma once
// The five most frequent contributing circumstances of a crash run: the codes of OH-1 box 80
// in the code lists `oh1opt` (blank and "01" left out, in the table's order) copied into
// `CNTFILE` with their counts, every selected form adding one for the code of unit A and one
// for the code of unit B (a code the list lacks adds nothing). The codes are ranked by count,
// most first; equal counts keep the order of the code lists. The five first fill the globals
// `firstf`/`firstc`/`firstd` (code, count, description) to `fifthf`/`fifthc`/`fifthd`; ranks
// with no code keep a blank code, count 0 and a blank description.

#include <QString>
#include <cstdint>
#include <vector>

namespace data {
class Cursor;
class Globals;
} // namespace data

namespace crashes {

class CrashWorkTables;

inline const QString kCountAlias = QStringLiteral("CNTFILE");
inline constexpr int kContributingBox = 80;

struct RankedCode {
    QString code;
    int64_t count = 0;
    QString description;
};

// Counts the codes of `codeLists` into `CNTFILE` (made through `tables`, closed again) over
// every row of `work`; returns the codes in rank order.
std::vector<RankedCode> countTopFive(data::Cursor& codeLists, data::Cursor& work, CrashWorkTables& tables);

// The prefixes of the five ranks: "first", "second", "third", "fourth", "fifth".
const std::vector<QString>& topFiveRanks();
// Declares the fifteen globals blank (code of 2 blanks, count 0, description of 30 blanks).
void declareTopFive(data::Globals& globals);
// Sets the first five codes of `ranked` into the globals.
void setTopFive(data::Globals& globals, const std::vector<RankedCode>& ranked);
void releaseTopFive(data::Globals& globals);

} // namespace crashes
