#pragma once
// One band laid out for the row being printed, before it is put on a page: its items placed
// from the band's top, and its height once growing texts have taken the room they need.
// Growth: an element marked "stretch" takes as many lines as its text needs at its width;
// elements that lie wholly below it move down by what it grew, boxes and lines that span it
// from above to below grow with it, and the band grows by the most any element moved past its
// own design place. A block taller than the room on a page is split between two lines of
// text (see cutAt and splitAt).

#include "data/value.h"
#include "report/document.h"
#include "report/layout.h"

#include <QString>
#include <vector>

namespace report {

// What one element of the band shows for the row: whether it prints at all, its text (text
// and field elements) or its value (registered kinds).
struct ElementContent {
    bool shown = true;
    QString text;
    data::Value value;
};

struct BandBlock {
    double height = 0;
    std::vector<PageItem> items; // tops measured from the band's top, lefts from the sheet's edge

    // The lowest place at or above `limit` where the block can be cut without cutting through a
    // line of text, a picture or a registered element: `limit` itself when nothing of those
    // crosses it, else the top of what crosses it. 0 when no such place is left.
    double cutAt(double limit) const;
    // Keeps what lies above `cut` and returns the rest, moved up by `cut`. Boxes and lines that
    // cross the cut are divided between the two parts; anything else that crosses it (only
    // when the block could be cut nowhere better) stays above, cut short.
    BandBlock splitAt(double cut);
};

// `contents` holds one entry per element of the band, in the band's order. `left` is the
// sheet's left margin and `width` the width a stripe spans; `striped` asks for the band's
// stripe behind it.
BandBlock layOutBand(const Band& band, double left, double width, const std::vector<ElementContent>& contents,
                     bool striped);

} // namespace report
