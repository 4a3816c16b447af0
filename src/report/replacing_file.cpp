#include "report/replacing_file.h"

#include "report/report_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace report {

ReplacingFile::ReplacingFile(const QString& target, const QString& what, const QString& suffix)
    : target_(QFileInfo(target).absoluteFilePath()), what_(what)
{
    const QFileInfo info(target_);
    if (target.trimmed().isEmpty() || !info.absoluteDir().exists())
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("The %1 %2 cannot be created: its folder does not exist").arg(what_, target));
    if (info.isDir())
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("The %1 %2 cannot be created: a folder has that name").arg(what_, target));
    QTemporaryFile probe(info.absoluteDir().filePath(QStringLiteral(".") + info.completeBaseName() +
                                                     QStringLiteral("-XXXXXX") + suffix));
    probe.setAutoRemove(false);
    if (!probe.open())
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("The %1 %2 cannot be created: %3").arg(what_, target, probe.errorString()));
    temp_ = probe.fileName();
}

ReplacingFile::~ReplacingFile()
{
    if (!temp_.isEmpty())
        QFile::remove(temp_);
}

void ReplacingFile::commit()
{
    const QByteArray from = QFile::encodeName(temp_);
    const QByteArray to = QFile::encodeName(target_);
    // Temporary files are private to their owner; the finished file gets what any new file
    // of this user gets, so colleagues on the share can open it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(from.constData(), 0666 & ~mask);
    if (std::rename(from.constData(), to.constData()) != 0)
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The %1 %2 could not be replaced: %3")
                                                         .arg(what_, target_, QString::fromLocal8Bit(std::strerror(errno))));
    temp_.clear();
}

} // namespace report
