#pragma once
// The lines of the state's crash text file, as the bytes they hold (Windows-1252, the crash
// table's own code page, so a line's text goes into the fields unchanged). Lines end with
// CR LF or LF alone; empty lines, lines of blanks only and the end-of-file character that old
// editors append are passed over, but still counted, so a line number is the one an editor
// shows.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace crashes {

class CrashFileLines {
public:
    explicit CrashFileLines(const QString& path);

    // False, with errorString(), when the file cannot be opened.
    bool open();
    QString errorString() const { return file_.errorString(); }

    // The next line that holds something, without its line ending; false at the end of the
    // file or when reading fails (failed() then says so).
    bool next(QByteArray& line);
    int lineNumber() const { return lineNumber_; }
    bool failed() const { return failed_; }

    qint64 size() const { return file_.size(); }
    qint64 position() const { return file_.pos(); }

private:
    QFile file_;
    int lineNumber_ = 0;
    bool failed_ = false;
    bool ended_ = false;
};

} // namespace crashes
