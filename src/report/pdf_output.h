#pragma once
// The report-to-PDF output: paints a laid-out report into a PDF file with the given creator
// and subject and every permission granted. The pages are written to a temporary file beside
// the target and renamed over it only when complete, so a failure never leaves a half file
// (and never destroys an older file of that name).

#include "report/document.h"
#include "report/paginator.h"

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

// Lays the report out and paints each page into the PDF as soon as it is laid out, keeping
// only that page, however long the report (`options.progress` is not used: `progress` is
// told the rows laid out over the run's passes). Returns the number of pages. Throws
// ReportError(Output) as above, ReportError(Data) when the data cannot be read, and whatever
// `progress` throws to stop the run (ReportError(Cancelled)); after any of them no file is
// left at the target, and an older file there is kept.
int writePdf(const Layout& layout, const ReportSource& source, const PdfOptions& options,
             const ProgressFn& progress = {});

} // namespace report
