/*
 * Serves records from one buffer that holds a consecutive run, refilled when a record outside it
 * is asked for. view compares that record with the cached run to choose the size and direction of
 * the next one, and fill reads it, under a shared lock if other users may write. A count_ of 0
 * means that nothing is cached, whatever first_ says.
 */
#include "dbf/record_cache.h"

#include "dbf/dbf_error.h"
#include "dbf/ofd_lock.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace dbf::detail {

namespace {

constexpr uint32_t kMaxBytes = 256 * 1024;
constexpr uint32_t kFirstBytes = 8 * 1024;
// A write holds its records for microseconds; only a writer stopped in the middle makes a
// reader wait this long.
constexpr int kCopyLockTimeoutMs = 2000;

} // namespace

RecordCache::RecordCache(const PosixFile& file, uint64_t dataStart, int recordLength)
    : file_(file), dataStart_(dataStart), recordLength_(static_cast<uint32_t>(recordLength)) {
    // The length divides here and below, so it must be above 0. Records of 100 bytes give at most
    // 2621 per fill; one longer than kMaxBytes still gets a window of 1.
    maxWindow_ = std::max<uint32_t>(1, kMaxBytes / recordLength_);
}

void RecordCache::read(uint32_t recno, uint32_t available, char* buffer) {
    std::memcpy(buffer, view(recno, available), recordLength_);
}

const char* RecordCache::view(uint32_t recno, uint32_t available) {
    if (count_ == 0 || recno < first_ || recno >= first_ + count_) {
        // With 100-byte records this is 81: a jump to record 1000 caches 1000 to 1080, and asking
        // for 1081 next doubles the window to 162.
        const uint32_t startWindow = std::max<uint32_t>(1, kFirstBytes / recordLength_);
        if (count_ != 0 && recno == first_ + count_) {
            // forwards scan
            window_ = std::min(std::max(window_ * 2, startWindow), maxWindow_);
            // Needs recno <= available, or the unsigned subtraction wraps; TableFile checks the
            // number first.
            fill(recno, std::min(window_, available - recno + 1), recno);
        } else if (count_ != 0 && recno + 1 == first_) {
            // backwards scan: read the run that ends with `recno`
            window_ = std::min(std::max(window_ * 2, startWindow), maxWindow_);
            // The run cannot start before record 1: for recno 5 and a window of 162, n is 5 and
            // the fill starts at 1.
            const uint32_t n = std::min(window_, recno);
            fill(recno - n + 1, n, recno);
        } else {
            window_ = startWindow;
            fill(recno, std::min(window_, available - recno + 1), recno);
        }
        if (recno < first_ || recno >= first_ + count_)
            throw DbfError(DbfError::Kind::Damaged, file_.name(),
                           "record " + std::to_string(recno) + " is cut short: the file ends inside it");
    }
    return buffer_.data() + size_t(recno - first_) * recordLength_;
}

void RecordCache::fill(uint32_t first, uint32_t records, uint32_t wanted) {
    if (buffer_.empty())
        buffer_.resize(size_t(maxWindow_) * recordLength_);
    // Emptied before the lock and the read, so that if either throws, half-replaced bytes are not
    // served as records.
    count_ = 0;
    const size_t want = size_t(records) * recordLength_;
    std::optional<ScopedLock> copying;
    if (waitForWriters_ && records > 0) {
        // One lock byte stands for one record, so the range is `records` bytes long whatever the
        // record length. It is held until fill returns, past the read.
        copying.emplace(file_.fd(), recordCopyLockOffset(first), records, LockType::Shared, kCopyLockTimeoutMs, file_.name());
        if (!copying->held())
            throw DbfError(DbfError::Kind::InUse, file_.name(),
                           "record " + std::to_string(wanted) + (records > 1 ? " (or one read with it)" : "")
                               + " is still being written by another user; nothing was read, try again");
    }
    const size_t got = file_.readAt(dataStart_ + uint64_t(first - 1) * recordLength_, buffer_.data(), want);
    first_ = first;
    // The division drops a record cut short: 250 bytes of 100-byte records count as 2, and view
    // reports the third if it was the one wanted.
    count_ = static_cast<uint32_t>(got / recordLength_);
}

void RecordCache::update(uint32_t recno, const char* data) {
    if (count_ != 0 && recno >= first_ && recno < first_ + count_)
        std::memcpy(buffer_.data() + size_t(recno - first_) * recordLength_, data, recordLength_);
}

} // namespace dbf::detail
