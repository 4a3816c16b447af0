#include "crashes/crash_file_lines.h"

namespace crashes {

CrashFileLines::CrashFileLines(const QString& path) : file_(path) {}

bool CrashFileLines::open()
{
    return file_.open(QIODevice::ReadOnly);
}

bool CrashFileLines::next(QByteArray& line)
{
    for (;;) {
        if (ended_ || file_.atEnd())
            return false;
        line = file_.readLine();
        if (line.isEmpty()) {
            failed_ = file_.error() != QFileDevice::NoError;
            return false;
        }
        ++lineNumber_;
        qsizetype end = line.size();
        if (end > 0 && line[end - 1] == '\n')
            --end;
        if (end > 0 && line[end - 1] == '\r')
            --end;
        // The end-of-file character ends the text where it stands.
        const qsizetype eof = line.indexOf('\x1a');
        if (eof >= 0 && eof < end) {
            end = eof;
            ended_ = true;
        }
        line.truncate(end);
        bool blank = true;
        for (char c : line)
            if (c != ' ' && c != '\t') {
                blank = false;
                break;
            }
        if (!blank)
            return true;
    }
}

} // namespace crashes
