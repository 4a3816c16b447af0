#include "report/pdf_output.h"

#include "report/page_painter.h"
#include "report/pdf_metadata.h"
#include "report/replacing_file.h"
#include "report/report_error.h"

#include <QFileInfo>
#include <QPdfWriter>

namespace report {

namespace {

// Qt paints the pages into one temporary; the document information is then rewritten into a
// second, which replaces the target.
void writeThroughTemporaries(const QString& title, const PageSetup& sheet, const PdfOptions& options,
                             const std::function<void(QPdfWriter&)>& paint)
{
    const QString what = QStringLiteral("PDF file");
    ReplacingFile pages(options.target, what, QStringLiteral(".pages.pdf"));
    {
        QPdfWriter writer(pages.tempPath());
        writer.setCreator(options.creator);
        writer.setTitle(title);
        writer.setResolution(600);
        PagePainter::preparePage(writer, sheet);
        try {
            paint(writer);
        } catch (const ReportError& e) {
            if (e.kind() != ReportError::Kind::Output)
                throw;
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

} // namespace

void writePdf(const Document& doc, const PdfOptions& options)
{
    writeThroughTemporaries(doc.title, doc.page, options,
                            [&](QPdfWriter& writer) { PagePainter::paint(doc, writer, options.progress); });
}

int writePdf(const Layout& layout, const ReportSource& source, const PdfOptions& options, const ProgressFn& progress)
{
    int pages = 0;
    writeThroughTemporaries(layout.title, layout.page, options, [&](QPdfWriter& writer) {
        PageStream stream(writer);
        pages = Paginator::run(layout, source, [&stream](Page&& page, int) { stream.add(page); }, progress);
        stream.finish();
    });
    return pages;
}

} // namespace report
