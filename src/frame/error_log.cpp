#include "frame/error_log.h"

#include "frame/line_escape.h"

#include <QFile>
#include <QMutexLocker>

#include <cstdio>

namespace frame {

namespace {

ErrorLog* g_log = nullptr;

QByteArray formatLine(const ErrorLogEntry& e)
{
    return (e.time.toString(Qt::ISODateWithMs) + u'\t' + escapeLineValue(e.kind) + u'\t' + escapeLineValue(e.message) +
            u'\n')
        .toUtf8();
}

ErrorLogEntry parseLine(const QString& line)
{
    const QStringList parts = line.split(u'\t');
    if (parts.size() == 3) {
        const QDateTime time = QDateTime::fromString(parts[0], Qt::ISODateWithMs);
        const auto kind = unescapeLineValue(parts[1]);
        const auto message = unescapeLineValue(parts[2]);
        if (time.isValid() && kind && message)
            return {time, *kind, *message};
    }
    // A line the program did not write this way: shown as it stands.
    return {QDateTime(), QString(), line};
}

} // namespace

ErrorLog::ErrorLog(QString path) : path_(std::move(path)) {}

ErrorLog* ErrorLog::current() { return g_log; }
void ErrorLog::install(ErrorLog* log) { g_log = log; }

bool ErrorLog::append(const QString& kind, const QString& message)
{
    const ErrorLogEntry entry{QDateTime::currentDateTime(), kind, message};
    QMutexLocker lock(&mutex_);
    QFile file(path_);
    const QByteArray line = formatLine(entry);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size() && file.flush())
        return true;
    unwritten_.push_back(entry);
    return false;
}

QList<ErrorLogEntry> ErrorLog::entries() const
{
    QMutexLocker lock(&mutex_);
    QList<ErrorLogEntry> out;
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).remove(u'\r');
            if (!line.isEmpty())
                out.push_back(parseLine(line));
        }
    }
    out += unwritten_;
    return out;
}

void logError(const QString& kind, const QString& message)
{
    if (ErrorLog* log = ErrorLog::current()) {
        log->append(kind, message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", kind.toLocal8Bit().constData(), message.toLocal8Bit().constData());
}

} // namespace frame
