#pragma once
// Rewrites a PDF file's document information (creator, subject) and writes it unencrypted,
// which grants every permission (adding notes, copying, editing, printing) to every reader.
// Qt's PDF writer sets neither a subject nor permissions, so this step follows it.

#include <QString>

namespace report {

struct PdfInfo {
    QString creator;
    QString subject;
};

// Reads `source` and writes the result to `target` (another path). Throws
// ReportError(Output) when either cannot be done.
void rewritePdfInfo(const QString& source, const QString& target, const PdfInfo& info);

} // namespace report
