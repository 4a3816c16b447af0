#pragma once
// The error log: unexpected errors with the time they happened, one entry per line in a text
// file in the current folder (time, kind and message separated by tabs; line_escape.h keeps a
// message on its line). The viewer reads it back. An entry that cannot be written to the file
// is kept in memory for the rest of the run, so the viewer still shows it.
// Entries never hold a secret: callers pass descriptions, never what the user typed.

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>

namespace frame {

struct ErrorLogEntry {
    QDateTime time;
    QString kind;
    QString message;
};

class ErrorLog {
public:
    explicit ErrorLog(QString path);

    const QString& path() const { return path_; }
    // Returns false when the file could not be written (the entry is then kept in memory).
    bool append(const QString& kind, const QString& message);
    // Oldest first: the file's entries, then those it could not take.
    QList<ErrorLogEntry> entries() const;

    // The program's log, installed by start-up; nullptr before.
    static ErrorLog* current();
    static void install(ErrorLog* log);

private:
    QString path_;
    mutable QMutex mutex_;
    QList<ErrorLogEntry> unwritten_;
};

// Writes to the installed log, or to the standard error stream when none is installed.
void logError(const QString& kind, const QString& message);

inline constexpr const char* kErrorLogFileName = "errorlog.txt";

} // namespace frame
