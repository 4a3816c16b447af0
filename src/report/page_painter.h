#pragma once
// Paints a laid-out report on any paged device (printer, preview printer, PDF writer) or on
// one painter for a single page (pictures of a page). One painter for all, so the printer,
// the preview and the PDF show the same pages.

#include "report/document.h"

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace report {

class SheetPainter;

class PagePainter {
public:
    // Gives the device the document's sheet (size, orientation) in full-page mode: the
    // layout's own margins place the bands, so the device adds none.
    static void preparePage(QPagedPaintDevice& device, const PageSetup& page);
    // Paints every page, each after the first on a new sheet. Throws ReportError(Output) when
    // the device cannot be painted on (a file that cannot be created, a printer that fails).
    static void paint(const Document& doc, QPagedPaintDevice& device,
                      const std::function<void(int done, int total)>& progress = {});
    // The same for the given pages only (0-based, in the order given, a page may repeat).
    static void paint(const Document& doc, QPagedPaintDevice& device, const std::vector<int>& pages,
                      const std::function<void(int done, int total)>& progress = {});
    // The pages a printer dialog's answer asks for: its page range (all pages when none was
    // chosen, pages past the end left out), repeated for each copy the printer does not make
    // itself, collated or not as chosen.
    static std::vector<int> pagesToPrint(int pageCount, int fromPage, int toPage, int copies, bool collate);
    // Paints one page with a painter whose device has `dpi` pixels per inch, the sheet's top
    // left corner at the painter's origin.
    static void paintPage(const Document& doc, int page, QPainter& painter, double dpi);
};

// Paints pages one after another as they are laid out, each after the first on a new sheet,
// so that no page needs to be kept once it is painted.
class PageStream {
public:
    // Throws ReportError(Output) when the device cannot be painted on.
    explicit PageStream(QPagedPaintDevice& device);
    ~PageStream();
    PageStream(const PageStream&) = delete;
    PageStream& operator=(const PageStream&) = delete;

    // Throws ReportError(Output) when the device refuses a new sheet.
    void add(const Page& page);
    int pages() const { return pages_; }
    // Throws ReportError(Output) when the device cannot be finished.
    void finish();

private:
    QPagedPaintDevice& device_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<SheetPainter> sheet_; // kept from page to page with the fonts it has measured
    double dpi_ = 0;
    int pages_ = 0;
};

} // namespace report
