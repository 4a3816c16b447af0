#include "frame/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace frame {

namespace {

QString systemUserName()
{
    // getpwuid_r with a buffer large enough for any passwd entry we are likely to meet.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size < 0)
        size = 16384;
    std::string buffer(static_cast<size_t>(size), '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(geteuid());
}

QString errnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

} // namespace

MachineIdentity MachineIdentity::current()
{
    return {QSysInfo::machineHostName(), systemUserName()};
}

QString MachineIdentity::text() const
{
    return sanitiseFileNamePart(machine) + QStringLiteral(" # ") + sanitiseFileNamePart(user);
}

QString sanitiseFileNamePart(const QString& part)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(part.size());
    for (QChar c : part) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c) || c.category() == QChar::Other_Format)
            out += QLatin1Char('_');
        else
            out += c;
    }
    return out;
}

QString lockFileName(const QString& module, const MachineIdentity& identity)
{
    return sanitiseFileNamePart(module) + identity.text() + QStringLiteral(".dbf");
}

bool isLockFileName(const QString& fileName, const QString& module)
{
    const QString prefix = sanitiseFileNamePart(module);
    return !prefix.trimmed().isEmpty() && fileName.startsWith(prefix, Qt::CaseInsensitive)
           && fileName.mid(prefix.size()).contains(QStringLiteral(" # "))
           && fileName.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive);
}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

InstanceLock::Outcome InstanceLock::acquire(const QString& folder, const QString& fileName)
{
    release();
    failure_ = 0;
    error_.clear();
    path_ = QDir(folder).filePath(fileName);

    // One step for "open the file if it exists, else create it": two starts at the same
    // moment cannot both see it missing.
    const QByteArray native = QFile::encodeName(path_);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure_ = -1;
        error_ = QStringLiteral("cannot open the lock file %1: %2").arg(path_, errnoText(errno));
        return Outcome::Unavailable;
    }

    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0; // to the end of the file, however long it grows
    int rc = ::fcntl(fd, F_OFD_SETLK, &whole);
    int code = rc == 0 ? 0 : errno;
    if (rc != 0 && code == EINVAL) {
        // A file system without open-file-description locks: flock() belongs to the open
        // file description too.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
        code = rc == 0 ? 0 : errno;
    }
    if (rc == 0) {
        fd_ = fd;
        return Outcome::Acquired;
    }
    ::close(fd);
    if (code == EAGAIN || code == EACCES || code == EWOULDBLOCK) {
        failure_ = -2;
        error_ = QStringLiteral("the lock file %1 is held by another instance").arg(path_);
        return Outcome::AlreadyRunning;
    }
    failure_ = -1;
    error_ = QStringLiteral("cannot lock %1: %2").arg(path_, errnoText(code));
    return Outcome::Unavailable;
}

} // namespace frame
