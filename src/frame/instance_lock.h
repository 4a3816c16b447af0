#pragma once
// The single-instance lock: a file in the current folder named by the module code, the
// machine identity ("machine # user") and ".dbf", held open under an exclusive lock for the
// life of the process. A second start of the same user on the same machine finds the lock
// taken and stops; another user or machine gets a file of its own. The file stays behind
// when the program ends and is simply locked again by the next start.
//
// The lock is an open-file-description lock on the whole file, so two lock objects in one
// process conflict just as two processes do, and the operating system drops it when the
// process ends however it ends (no stale lock to clean up).

#include <QString>

namespace frame {

// Who runs the program where: the two parts of the lock file's name.
struct MachineIdentity {
    QString machine;
    QString user;

    // The host name and the logged-on user from the operating system (not the environment,
    // which anyone can set to anything).
    static MachineIdentity current();
    // "machine # user", each part sanitised for use inside a file name.
    QString text() const;
};

// Replaces every character that could change the folder a file name points to, or that a
// file system refuses (\ / : * ? " < > | and control characters), with "_".
QString sanitiseFileNamePart(const QString& part);

// nrxmodule + identity + ".dbf", e.g. "NRXHPC01 # jsmith.dbf".
QString lockFileName(const QString& module, const MachineIdentity& identity);

// Whether a file name (without its folder) is a lock file of `module`, of any machine and
// user: not a table, though it ends in ".dbf".
bool isLockFileName(const QString& fileName, const QString& module);

class InstanceLock {
public:
    enum class Outcome {
        Acquired,       // this instance holds the lock
        AlreadyRunning, // another open holds it: a second start of the same user and machine
        Unavailable,    // the file could not be opened or created (read-only folder, ...)
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Opens or creates `folder`/`fileName` in one step and locks it without waiting.
    // A second call releases what the first took.
    Outcome acquire(const QString& folder, const QString& fileName);
    // Closes the file (the lock goes with it); the file stays.
    void release();

    bool held() const { return fd_ >= 0; }
    // The open handle while held; after a failed acquire a negative value (-1 unavailable,
    // -2 already running), as the start-up value `chk` records it.
    int handle() const { return held() ? fd_ : failure_; }
    const QString& path() const { return path_; }
    // Why the last acquire did not succeed, for the error log.
    const QString& error() const { return error_; }

private:
    int fd_ = -1;
    int failure_ = 0;
    QString path_;
    QString error_;
};

} // namespace frame
