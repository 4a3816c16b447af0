#pragma once
// A report laid out into pages: what every page shows, with every expression already
// evaluated. The same document is painted on the printer, in the preview and into a PDF, so
// all three show the same pages; tests read the texts without painting.

#include "data/value.h"
#include "report/layout.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace report {

struct PageItem {
    enum class Kind { Text, Line, Box, Image, Custom };
    Kind kind = Kind::Text;
    QRectF rect;            // millimetres from the sheet's top left corner
    QString text;           // Text
    FontSpec font;          // Text
    HAlign align = HAlign::Left;
    bool wrap = false;
    // One line that does not fit ends in an ellipsis; the lines of a growing text were
    // measured to fit and are drawn whole.
    bool elide = true;
    QColor color = Qt::black;
    double lineWidth = 0;   // Line, Box
    QColor fill;            // Box
    QImage image;           // Image (implicitly shared, so copies are cheap)
    QString customKind;     // Custom
    data::Value value;      // Custom
};

struct Page {
    std::vector<PageItem> items;
};

struct Document {
    QString title;
    PageSetup page;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Every text of a page, top to bottom and left to right, one per line (for tests).
    QString pageText(int page) const;
};

} // namespace report
