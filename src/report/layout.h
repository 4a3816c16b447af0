#pragma once
// A report layout as the engine runs it: page setup, bands and their elements, groups and
// report variables. Layouts are data (one file per layout, read by LayoutReader); every
// expression is parsed when the layout is read, so a layout that loads can run.
//
// Measures are millimetres. An element's x is taken from the left margin, its y from the top
// of its band.

#include "data/expression.h"

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace report {

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9.0; // points
    bool bold = false;
    bool italic = false;
};

enum class HAlign { Left, Center, Right };

enum class ElementKind {
    Text,   // fixed text
    Field,  // an expression over the data, the report variables and the globals
    Line,   // from (x, y) to (x + w, y + h)
    Box,    // a rectangle, outlined and/or filled
    Image,  // a picture file beside the layout
    Custom, // a kind registered by another part of the program (charts), see element_kinds.h
};

// How a field's value becomes text.
struct ValueFormat {
    std::optional<int> decimals; // numbers: fixed decimals; unset: as the value carries them
    bool thousands = false;      // numbers: group digits by thousands ("12,345")
    bool blankWhenZero = false;  // numbers: zero prints as nothing
    QString dateFormat = QStringLiteral("MM/dd/yyyy");
};

struct Element {
    ElementKind kind = ElementKind::Text;
    double x = 0, y = 0, w = 0, h = 0;
    FontSpec font;
    QColor color = Qt::black;
    HAlign align = HAlign::Left;
    bool wrap = false;              // text: word-wrap inside the box instead of one elided line
    bool stretch = false;           // text: wrap and grow downwards until every line shows
    // Printed only where this is true for the row (unset: always).
    std::shared_ptr<const data::Expression> printWhen;

    QString text;                                      // Text
    std::shared_ptr<const data::Expression> expression; // Field, Custom
    ValueFormat format;                                // Field
    QString caption;                                   // Field: the spreadsheet column heading

    double lineWidth = 0.25;        // Line, Box outline (0: no outline)
    QColor fill;                    // Box: invalid colour = no fill

    QImage image;                   // Image
    QString customKind;             // Custom: the registered kind name ("chart")
};

struct Band {
    double height = 0;
    std::vector<Element> elements;
    QColor stripe;                  // detail band: background of every other row (invalid = none)
    // Printed only where this is true; a band left out takes no room (unset: always).
    std::shared_ptr<const data::Expression> printWhen;
    bool present() const { return height > 0; }
};

struct Group {
    QString name;
    std::shared_ptr<const data::Expression> expression; // a break when its value changes
    Band header;
    Band footer;
    bool newPage = false;      // each group starts on a page of its own
    bool repeatHeader = false; // the header prints again at the top of every page the group goes on to
};

// Rows of another open table printed under each row of the report's own data (a road section's
// history, the units of a crash form): the child rows whose `childKey` (over the child's row)
// equals `key` (over the report's row), in the child's own order and filter. Header and
// footer print only when there is at least one such row. Inside these bands a bare field
// name is the child's; the report's own row is reached as `alias.field`.
struct RelatedBand {
    QString alias;
    std::shared_ptr<const data::Expression> key;
    std::shared_ptr<const data::Expression> childKey;
    Band header;
    Band detail;
    Band footer;
};

enum class Calculation { None, Count, Sum, Average, Lowest, Highest };

// A report variable, visible to expressions by its name while the report runs.
struct Variable {
    QString name;
    std::shared_ptr<const data::Expression> expression; // not needed for Count
    Calculation calculation = Calculation::None;
    QString resetAt;  // "report" (default), "page", or the name of a group
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginLeft = 15, marginRight = 15, marginTop = 12, marginBottom = 12;

    QSizeF sizeMm() const; // the sheet in its orientation
    double usableWidth() const { return sizeMm().width() - marginLeft - marginRight; }
    double usableHeight() const { return sizeMm().height() - marginTop - marginBottom; }
};

struct Layout {
    QString name;       // as found (the file's base name)
    QString filePath;   // where it was read from
    QString title;      // the document title of PDF output
    PageSetup page;
    FontSpec font;      // the default of every element

    Band titleBand;     // printed once, on the first page, above the page header
    Band pageHeader;
    Band detail;        // once per record
    Band summary;       // once, after the last record
    Band pageFooter;    // at the foot of every page
    std::vector<Group> groups; // outermost first
    std::vector<RelatedBand> related; // printed after the detail band of each row, in this order
    std::vector<Variable> variables;

    // The detail band's field elements in column order (left to right): what a spreadsheet
    // export of this layout puts in its columns.
    std::vector<const Element*> detailColumns() const;
    // Whether any expression of the layout reads the page total (so the run needs two passes).
    bool readsPageTotal() const;
    // Whether the page total can change how the pages fill: it is read by a print condition,
    // a growing text, a group's key or a variable.
    bool pageTotalShapesPages() const;
};

// The variables every run provides.
inline const QString kPageNumber = QStringLiteral("_pageno");
inline const QString kPageTotal = QStringLiteral("_pagetotal");
inline const QString kRecordNumber = QStringLiteral("_rowno"); // 1-based position of the detail row

} // namespace report
