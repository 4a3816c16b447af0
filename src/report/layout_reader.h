#pragma once
// Reads a layout file (JSON) into a Layout. The format, in short:
//
//   { "title": "Table Listing",
//     "page": { "size": "Letter", "orientation": "portrait",
//               "margins": { "left": 15, "right": 15, "top": 12, "bottom": 12 } },
//     "font": { "family": "DejaVu Sans", "size": 9 },
//     "variables": [ { "name": "tables", "calc": "count" },
//                    { "name": "miles", "expr": "length", "calc": "sum", "reset": "township" } ],
//     "groups": [ { "name": "township", "expr": "twp", "header": BAND, "footer": BAND,
//                   "newPage": false, "repeatHeader": false } ],
//     "related": [ { "alias": "rdhist", "key": "recnum", "childKey": "recnum",
//                    "header": BAND, "detail": BAND, "footer": BAND } ],
//     "bands": { "title": BAND, "pageHeader": BAND, "detail": BAND, "summary": BAND,
//                "pageFooter": BAND } }
//
//   BAND    = { "height": 6, "stripe": "#f2f2f2", "printWhen": "EXPR", "elements": [ ELEMENT, ... ] }
//   ELEMENT = { "type": "text" | "field" | "line" | "box" | "image" | a registered kind,
//               "x": 0, "y": 0, "w": 40, "h": 5,
//               "text": "...",                      (text)
//               "expr": "UPPER(roadname)",          (field and registered kinds)
//               "caption": "Road Name",             (field: spreadsheet column heading)
//               "decimals": 2, "thousands": true, "blankWhenZero": true, "dateFormat": "MM/dd/yyyy",
//               "font": { "size": 8, "bold": true, "italic": false, "family": "..." },
//               "align": "left" | "center" | "right", "wrap": false, "stretch": false, "color": "#000000",
//               "lineWidth": 0.25, "fill": "#e0e0e0",  (line, box)
//               "file": "logo.png",                 (image, beside the layout file)
//               "printWhen": "EXPR" }                (any element)
//
// "printWhen" is an expression of the data layer that gives true or false for the row being
// printed: false leaves the element out, or the whole band, which then takes no room.
// "stretch" (text and field) wraps the text at the element's width and lets the element grow
// downwards until every line shows: the band grows by as much, elements that lie wholly below
// the growing one move down with it, and a box or line that spans it from above to below
// grows with it. A grown band that does not fit the room left on the page goes to the next
// one; a band taller than a whole page is split between lines of text and continues on the
// following pages. The page footer cannot grow.
//
// A group with "newPage" starts each of its groups on a new page; with "repeatHeader" its
// header prints again at the top of each page the group continues on, below the page header.
// "related" prints, below each row's detail band, the rows of another open table (alias)
// whose "childKey" equals the row's "key" (see RelatedBand in layout.h).
//
// Unknown keys are refused, so that a misspelt key is found when the layout is read rather
// than as a report that silently lacks something.

#include "report/layout.h"

#include <QByteArray>
#include <QString>

namespace report {

class LayoutReader {
public:
    // Throws ReportError(BadLayout) naming the file and the place of the fault.
    static Layout readFile(const QString& path);
    // `origin` names the layout in messages; images are looked for in `folder`.
    static Layout read(const QByteArray& json, const QString& origin, const QString& folder);
};

} // namespace report
