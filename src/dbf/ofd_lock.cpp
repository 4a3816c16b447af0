/*
 * Takes, tests and releases byte-range locks with fcntl. lockCommand sends one non-blocking
 * request, tryLock reads errno straight after it to tell a conflict from a real failure, and
 * lockWithRetry repeats tryLock until a deadline. ScopedLock ties one such wait to a scope. The
 * kernel keeps the locks without counting repeats, so one unlock of a range frees it however often
 * the same descriptor locked it.
 */
#include "dbf/ofd_lock.h"

#include "dbf/dbf_error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <thread>

namespace dbf::detail {

namespace {

int lockCommand(int fd, short type, uint64_t start, uint64_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    // A length of 0 reaches to the end of the file however far it grows; with start 0 it covers
    // the whole file.
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0; // required for open-file-description locks
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

bool tryLock(int fd, uint64_t start, uint64_t length, LockType type, const std::string& fileName) {
    if (lockCommand(fd, type == LockType::Exclusive ? F_WRLCK : F_RDLCK, start, length) == 0)
        return true;
    // Either code may report a conflicting lock, so both mean "try later".
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw DbfError(DbfError::Kind::Io, fileName, std::string("cannot lock the file: ") + std::strerror(errno));
}

bool lockWithRetry(int fd, uint64_t start, uint64_t length, LockType type, int timeoutMs, const std::string& fileName) {
    using clock = std::chrono::steady_clock;
    // A negative timeout counts as 0, which still gives one attempt because the clock is checked
    // after tryLock.
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // Locks are held for microseconds by appenders, so begin with very short pauses and back
    // off towards 20 ms for locks held by an editing user.
    auto pause = std::chrono::microseconds(50);
    for (;;) {
        if (tryLock(fd, start, length, type, fileName))
            return true;
        const auto now = clock::now();
        if (now >= deadline)
            return false;
        // The sleep never runs past the deadline, so a last attempt follows it. Pauses go 50, 100,
        // 200 microseconds and so on up to 12.8 ms, then stay at 20 ms.
        std::this_thread::sleep_for(std::min<clock::duration>(pause, deadline - now));
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
    }
}

void unlock(int fd, uint64_t start, uint64_t length) { lockCommand(fd, F_UNLCK, start, length); }

ScopedLock::ScopedLock(int fd, uint64_t start, uint64_t length, LockType type, int timeoutMs, const std::string& fileName)
    : fd_(fd), start_(start), length_(length), held_(lockWithRetry(fd, start, length, type, timeoutMs, fileName)) {}

ScopedLock::~ScopedLock() {
    if (held_)
        unlock(fd_, start_, length_);
}

bool lockedByOthers(int fd, uint64_t start, uint64_t length, const std::string& fileName) {
    struct flock fl {};
    // Probing as a writer conflicts with shared and exclusive locks alike; a read probe would miss
    // the shared ones.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        throw DbfError(DbfError::Kind::Io, fileName, std::string("cannot test the file's locks: ") + std::strerror(errno));
    // The kernel overwrites fl with a conflicting lock, or sets just its type to F_UNLCK when
    // there is none.
    return fl.l_type != F_UNLCK;
}

} // namespace dbf::detail
