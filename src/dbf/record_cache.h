#pragma once
// Read-ahead of consecutive records. A scan asks for records one by one; reading each with its
// own system call costs more than the copying, so a run of records is read at once and served
// from memory. Random access reads little; runs forwards or backwards read more and more, up
// to a limit. The table invalidates the cache whenever the file may have changed under it.

#include "dbf/posix_file.h"

#include <cstdint>
#include <vector>

namespace dbf::detail {

class RecordCache {
public:
    RecordCache(const PosixFile& file, uint64_t dataStart, int recordLength);

    // Copies record `recno` (1-based, at most `available` records exist) into `buffer`.
    // Throws DbfError(Damaged) when the file ends inside the record.
    void read(uint32_t recno, uint32_t available, char* buffer);
    // The record's bytes where the cache holds them, valid until the next read, fill or update.
    const char* view(uint32_t recno, uint32_t available);
    // Keeps a cached copy current after this process wrote the record.
    void update(uint32_t recno, const char* data);
    void invalidate() { count_ = 0; }
    // Reads wait for writes of the same records by other users to finish (see
    // recordCopyLockOffset); needless where nobody else can write.
    void waitForWriters(bool on) { waitForWriters_ = on; }

private:
    void fill(uint32_t first, uint32_t records, uint32_t wanted);

    const PosixFile& file_;
    uint64_t dataStart_;
    uint32_t recordLength_;
    std::vector<char> buffer_;
    uint32_t first_ = 0;     // first cached record
    uint32_t count_ = 0;     // records cached
    uint32_t window_ = 1;    // records the next sequential fill reads
    uint32_t maxWindow_ = 1;
    bool waitForWriters_ = false;
};

} // namespace dbf::detail
