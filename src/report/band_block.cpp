/*
 * Turns one band and its row's contents into positioned page items, and divides the result when it
 * does not fit on a page. layOutBand works in passes that depend on each other: it breaks growing
 * texts into lines, pushes down what lies below them, stretches the boxes and rules around them,
 * and only then fixes the block's height and emits the items. The caller can then ask cutAt for a
 * place to cut and hand that place to splitAt, which leaves the upper part in the block and
 * returns the lower one.
 */
#include "report/band_block.h"

#include "report/text_lines.h"

#include <algorithm>
#include <numeric>

namespace report {

namespace {

// Layouts are written in tenths of millimetres; anything finer is rounding.
constexpr double kEps = 0.001;

bool growsText(const Element& e)
{
    return e.stretch && (e.kind == ElementKind::Text || e.kind == ElementKind::Field);
}

// Boxes and rules can be cut anywhere, so cutAt ignores them and splitAt draws a piece on each
// side.
bool divisible(const PageItem& item)
{
    return item.kind == PageItem::Kind::Box || item.kind == PageItem::Kind::Line;
}

// An element drawn one line high keeps its line where a one-line text beside it prints (in
// the middle of the box), and keeps as much room below its last line.
double linePad(const Element& e, const TextLines& lines)
{
    if (e.h < 2 * lines.lineHeight)
        return std::max(0.0, (e.h - lines.lineHeight) / 2);
    return 0.0;
}

} // namespace

BandBlock layOutBand(const Band& band, double left, double width, const std::vector<ElementContent>& contents,
                     bool striped)
{
    const size_t n = band.elements.size();
    std::vector<TextLines> lines(n);
    std::vector<double> growth(n, 0.0), shift(n, 0.0), height(n, 0.0), pad(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const Element& e = band.elements[i];
        height[i] = e.h;
        // A hidden element keeps a growth of 0 and so pushes nothing down.
        if (contents[i].shown && growsText(e)) {
            lines[i] = breakIntoLines(contents[i].text, e.font, e.w);
            pad[i] = linePad(e, lines[i]);
            // Growth is only what the design height cannot hold: for an element 5 high with 0.5
            // padding, text 4 high gives 4 + 1 - 5 = 0, text 12 high gives 8.
            growth[i] = std::max(0.0, lines[i].height() + 2 * pad[i] - e.h);
        }
    }

    // Elements in the order of their design tops, so that whatever pushes an element down has
    // already been pushed itself.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return band.elements[a].y < band.elements[b].y; });
    for (size_t x : order) {
        const Element& ex = band.elements[x];
        // The largest push counts, not the sum, so two growing texts side by side do not add up,
        // while stacked ones do through shift[s]. Example: A grows by 10, B below it by 5; B moves
        // 10 and C below both moves 15. Only vertical design places are compared, so a text pushes
        // whatever lies wholly below it, wherever it stands across the band.
        for (size_t s : order) {
            const Element& es = band.elements[s];
            if (s == x || growth[s] <= 0)
                continue;
            if (es.y + es.h <= ex.y + kEps)
                shift[x] = std::max(shift[x], shift[s] + growth[s]);
        }
    }
    // A frame or a rule beside a growing text keeps its distance below the text's end.
    for (size_t x = 0; x < n; ++x) {
        const Element& ex = band.elements[x];
        if (!contents[x].shown || (ex.kind != ElementKind::Box && ex.kind != ElementKind::Line))
            continue;
        double bottom = ex.y + ex.h + shift[x];
        for (size_t s = 0; s < n; ++s) {
            const Element& es = band.elements[s];
            if (s == x || growth[s] <= 0)
                continue;
            // The last term is the design gap between the two lower edges. A box from 0 to 10
            // around a text from 2 to 7 that grows by 6 ends at 7 + 6 + 3 = 16.
            if (ex.y <= es.y + kEps && ex.y + ex.h >= es.y + es.h - kEps && ex.h > es.h - kEps)
                bottom = std::max(bottom, es.y + es.h + shift[s] + growth[s] + (ex.y + ex.h - (es.y + es.h)));
        }
        height[x] = bottom - (ex.y + shift[x]);
    }

    BandBlock block;
    double extra = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!contents[i].shown)
            continue;
        const Element& e = band.elements[i];
        // For growing texts height[i] is still the design height, so their growth is added here;
        // boxes and rules already carry theirs. Starting from 0 means the band never gets lower
        // than designed.
        const double grownHeight = growsText(e) ? e.h + growth[i] : height[i];
        extra = std::max(extra, e.y + shift[i] + grownHeight - (e.y + e.h));
    }
    block.height = band.height + extra;

    // Goes in first so that the other items are drawn over it, and needs the final block height to
    // cover the grown band.
    if (striped && band.stripe.isValid()) {
        PageItem box;
        box.kind = PageItem::Kind::Box;
        box.rect = QRectF(left, 0, width, block.height);
        box.fill = band.stripe;
        block.items.push_back(std::move(box));
    }
    for (size_t i = 0; i < n; ++i) {
        if (!contents[i].shown)
            continue;
        const Element& e = band.elements[i];
        const double top = e.y + shift[i];
        PageItem item;
        item.rect = QRectF(left + e.x, top, e.w, height[i]);
        item.color = e.color;
        switch (e.kind) {
        case ElementKind::Text:
        case ElementKind::Field:
            item.kind = PageItem::Kind::Text;
            item.font = e.font;
            item.align = e.align;
            if (growsText(e)) {
                const TextLines& t = lines[i];
                // Each line becomes an item of its own, which is what lets cutAt find a place
                // between two lines. Empty lines yield no item, but k still counts them, so the
                // lines after them keep their place.
                for (int k = 0; k < t.lines.size(); ++k) {
                    if (t.lines[k].isEmpty())
                        continue;
                    PageItem line = item;
                    line.rect = QRectF(left + e.x, top + pad[i] + k * t.lineHeight, e.w, t.lineHeight);
                    line.text = t.lines[k];
                    line.elide = false;
                    block.items.push_back(std::move(line));
                }
                // Continues the element loop, not the switch: the lines are already added, and the
                // shared item must not follow them.
                continue;
            }
            item.text = contents[i].text;
            item.wrap = e.wrap;
            if (item.text.isEmpty())
                continue;
            break;
        case ElementKind::Line:
            item.kind = PageItem::Kind::Line;
            item.lineWidth = e.lineWidth;
            break;
        case ElementKind::Box:
            item.kind = PageItem::Kind::Box;
            item.lineWidth = e.lineWidth;
            item.fill = e.fill;
            break;
        case ElementKind::Image:
            item.kind = PageItem::Kind::Image;
            item.image = e.image;
            break;
        case ElementKind::Custom:
            item.kind = PageItem::Kind::Custom;
            item.customKind = e.customKind;
            item.value = contents[i].value;
            break;
        }
        block.items.push_back(std::move(item));
    }
    return block;
}

double BandBlock::cutAt(double limit) const
{
    double cut = limit;
    // Moving the cut up can make it cross an item that was clear before, so the scan repeats until
    // nothing moves. With limit 100, an item from 95 to 105 moves the cut to 95, and one from 90
    // to 97 then moves it to 90. Each move goes strictly upwards to the top of an item, so the
    // loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const PageItem& item : items) {
            if (divisible(item))
                continue;
            if (item.rect.top() < cut - kEps && item.rect.bottom() > cut + kEps) {
                cut = item.rect.top();
                moved = true;
            }
        }
    }
    return std::max(0.0, cut);
}

BandBlock BandBlock::splitAt(double cut)
{
    BandBlock rest;
    rest.height = std::max(0.0, height - cut);
    height = cut;
    std::vector<PageItem> above;
    for (PageItem& item : items) {
        const QRectF r = item.rect;
        // Tested first, so a flat rule lying exactly on the cut stays in the upper part.
        if (r.bottom() <= cut + kEps) {
            above.push_back(std::move(item));
        } else if (r.top() >= cut - kEps) {
            item.rect.translate(0, -cut);
            rest.items.push_back(std::move(item));
        } else if (item.kind == PageItem::Kind::Line) {
            // From the top left corner to the bottom right one: divided where it crosses the cut.
            const double t = (cut - r.top()) / r.height();
            // Only lines reaching past the cut on both sides get here, so the height divided by is
            // not zero. A line from (0,0) to (10,20) cut at 5 gives t = 0.25 and x = 2.5: the
            // upper piece ends at (2.5,5), the lower runs from (2.5,0) to (10,15).
            const double x = r.left() + t * r.width();
            PageItem lower = item;
            item.rect = QRectF(QPointF(r.left(), r.top()), QPointF(x, cut));
            lower.rect = QRectF(QPointF(x, 0), QPointF(r.right(), r.bottom() - cut));
            above.push_back(std::move(item));
            rest.items.push_back(std::move(lower));
        } else if (item.kind == PageItem::Kind::Box) {
            PageItem lower = item;
            item.rect.setBottom(cut);
            lower.rect = QRectF(r.left(), 0, r.width(), r.bottom() - cut);
            above.push_back(std::move(item));
            rest.items.push_back(std::move(lower));
        } else {
            item.rect.setBottom(cut);
            above.push_back(std::move(item));
        }
    }
    items = std::move(above);
    return rest;
}

} // namespace report
