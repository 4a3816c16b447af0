#pragma once
// getrdrec: gives a new road section its section number.
//
// Several users may add sections at once, so the number is taken under the road table's
// header lock as one more than the highest number in the file (deleted records included, so
// a number once given is never given again), and the numbered record is written to the file
// before the lock is let go: whoever numbers next sees it. A section that is later reverted
// away stays in the file marked deleted and keeps its number out of use.

#include <QString>
#include <cstdint>

namespace data { class Cursor; }
namespace dbf { class TableFile; }

namespace roads {

inline constexpr int64_t kHighestSectionNumber = 9999999; // seven digits

struct NumberingResult {
    enum class Outcome {
        Numbered,          // the record got `number` and is in the file
        AlreadyNumbered,   // its number was not 0; nothing done
        NoRecord,          // no current record (past the end)
        InUse,             // the lock could not be had, or the record could not be written
        Exhausted,         // every seven-digit number is taken
    };
    Outcome outcome = Outcome::NoRecord;
    int64_t number = 0;    // the record's section number afterwards (0 unless numbered)
    QString message;       // for the status notice when not numbered
    bool ok() const { return outcome == Outcome::Numbered || outcome == Outcome::AlreadyNumbered; }
};

// Highest `recnum` held by any record of the file, deleted ones included; 0 for none.
int64_t highestSectionNumber(dbf::TableFile& file);

// Numbers the current record of `rdmast` when its `recnum` is 0. Pending changes of the
// cursor are written with it.
NumberingResult numberRoadSection(data::Cursor& rdmast, int lockTimeoutMs = 2000);

} // namespace roads
