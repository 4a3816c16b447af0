#pragma once
// The report-to-PDF output: paints a laid-out report into a PDF file with the given creator
// and subject and every permission granted. The pages are written to a temporary file beside
// the target and renamed over it only when complete, so a failure never leaves a half file
// (and never destroys an older file of that name).

#include "report/document.h"

#include <QString>
#include <functional>

namespace report {

struct PdfOptions {
    QString target;     // file-system path of the PDF to write; an existing file is replaced
    QString creator;
    QString subject = QStringLiteral("Pdf Output");
    std::function<void(int done, int total)> progress; // pages painted
};

// Throws ReportError(Output), naming the file, when it cannot be written.
void writePdf(const Document& doc, const PdfOptions& options);

} // namespace report
