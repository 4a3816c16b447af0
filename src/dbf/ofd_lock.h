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

} // namespace dbf::detail
