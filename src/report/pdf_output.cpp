#include "report/pdf_output.h"

#include "report/page_painter.h"
#include "report/pdf_metadata.h"
#include "report/replacing_file.h"
#include "report/report_error.h"

#include <QFileInfo>
#include <QPdfWriter>

namespace report {

void writePdf(const Document& doc, const PdfOptions& options)
{
    const QString what = QStringLiteral("PDF file");
    // Qt paints the pages into one temporary; the document information is then rewritten
    // into a second, which replaces the target.
    ReplacingFile pages(options.target, what, QStringLiteral(".pages.pdf"));
    {
        QPdfWriter writer(pages.tempPath());
        writer.setCreator(options.creator);
        writer.setTitle(doc.title);
        writer.setResolution(600);
        PagePainter::preparePage(writer, doc.page);
        try {
            PagePainter::paint(doc, writer, options.progress);
        } catch (const ReportError& e) {
            throw ReportError(ReportError::Kind::Output,
                              QStringLiteral("The PDF file %1 could not be written: %2").arg(options.target, e.message()));
        }
    }
    if (QFileInfo(pages.tempPath()).size() == 0)
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("The PDF file %1 could not be written (is the disk full?)").arg(options.target));

    ReplacingFile finished(options.target, what, QStringLiteral(".pdf"));
    rewritePdfInfo(pages.tempPath(), finished.tempPath(), PdfInfo{options.creator, options.subject});
    finished.commit();
}

} // namespace report
