#include "roads/road_numbering.h"

#include "roads/value_helpers.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "dbf/dbf_error.h"
#include "dbf/table_file.h"
#include "frame/next_number.h"

namespace roads {

namespace {

const QString kRecnum = QStringLiteral("recnum");

// Lets go of the header lock on every path out.
class HeaderLock {
public:
    HeaderLock(dbf::TableFile& file, int timeoutMs) : file_(file), held_(file.lockHeader(timeoutMs)) {}
    ~HeaderLock() { if (held_) file_.unlockHeader(); }
    bool held() const { return held_; }

private:
    dbf::TableFile& file_;
    bool held_;
};

} // namespace

int64_t highestSectionNumber(dbf::TableFile& file)
{
    return frame::highestNumberIn(file, kRecnum);
}

NumberingResult numberRoadSection(data::Cursor& rdmast, int lockTimeoutMs)
{
    NumberingResult result;
    if (rdmast.eof() || rdmast.bof()) {
        result.message = QStringLiteral("No road section to number");
        return result;
    }
    const int64_t current = wholeNumber(rdmast.value(kRecnum));
    if (current != 0) {
        result.outcome = NumberingResult::Outcome::AlreadyNumbered;
        result.number = current;
        return result;
    }

    HeaderLock lock(rdmast.file(), lockTimeoutMs);
    if (!lock.held()) {
        result.outcome = NumberingResult::Outcome::InUse;
        result.message = QStringLiteral("The road section file is in use by another user; no section number was given");
        return result;
    }
    try {
        const int64_t next = highestSectionNumber(rdmast.file()) + 1;
        if (next > kHighestSectionNumber) {
            result.outcome = NumberingResult::Outcome::Exhausted;
            result.message = QStringLiteral("Every road section number is in use; no section number was given");
            return result;
        }
        rdmast.setValue(kRecnum, data::Value::number(next));
        if (rdmast.buffering() != data::Buffering::None && !rdmast.commit()) {
            rdmast.setValue(kRecnum, data::Value::number(0));
            result.outcome = NumberingResult::Outcome::InUse;
            result.message = QStringLiteral("The road section could not be written; no section number was given");
            return result;
        }
        result.outcome = NumberingResult::Outcome::Numbered;
        result.number = next;
        return result;
    } catch (const std::exception& e) {
        try { rdmast.setValue(kRecnum, data::Value::number(0)); } catch (const std::exception&) {}
        result.outcome = NumberingResult::Outcome::InUse;
        result.message = QStringLiteral("No section number was given: %1").arg(QString::fromUtf8(e.what()));
        return result;
    }
}

} // namespace roads
