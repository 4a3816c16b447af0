#pragma once
// Open-file-description locks (F_OFD_SETLK). Unlike classic POSIX record locks they belong
// to the open file description, not the process: two TableFile objects in one process
// conflict just as two processes do, and closing some other descriptor of the same file does
// not silently drop a lock.

#include <cstdint>
#include <string>

namespace dbf::detail {

enum class LockType { Shared, Exclusive };

// One attempt: true when granted, false when another holder conflicts. Other failures throw
// DbfError(Io) naming `fileName`.
bool tryLock(int fd, uint64_t start, uint64_t length, LockType type, const std::string& fileName);
// Retries with short pauses for up to `timeoutMs` (0: a single attempt).
bool lockWithRetry(int fd, uint64_t start, uint64_t length, LockType type, int timeoutMs, const std::string& fileName);
void unlock(int fd, uint64_t start, uint64_t length);
// Whether another open file description holds any lock that overlaps the range. Works on a
// descriptor opened for reading only, where a write lock cannot be taken.
bool lockedByOthers(int fd, uint64_t start, uint64_t length, const std::string& fileName);

// The usual xBase lock offsets.
constexpr uint64_t kHeaderLockOffset = 0x7FFFFFFE;
inline uint64_t recordLockOffset(uint32_t recno) { return kHeaderLockOffset - recno; }

// A record's bytes are not copied in or out of the file at once: a read beside a write of the
// same record can get the front of the new version and the back of the old one. A write holds
// a byte of its own per record in this range (far past the xBase offsets and a table's open
// marker, so other programs' locks never meet it) for the length of the write alone, and a read
// holds the bytes of the records it reads, shared, for the length of the read. Neither waits on
// anything else while it holds them, so they cannot deadlock, and a user's record lock never
// stops a reader.
constexpr uint64_t kRecordCopyLockOffset = 0x200000000ULL;
inline uint64_t recordCopyLockOffset(uint32_t recno) { return kRecordCopyLockOffset + recno; }

// A lock held for one scope; held() is false when it could not be had within the time.
class ScopedLock {
public:
    ScopedLock(int fd, uint64_t start, uint64_t length, LockType type, int timeoutMs, const std::string& fileName);
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    uint64_t start_, length_;
    bool held_;
};

} // namespace dbf::detail
