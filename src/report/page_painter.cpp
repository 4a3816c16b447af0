#include "report/page_painter.h"

#include "report/element_kinds.h"
#include "report/report_error.h"
#include "report/text_lines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <deque>

namespace report {

namespace {

Qt::Alignment qalign(HAlign a)
{
    switch (a) {
    case HAlign::Left: return Qt::AlignLeft;
    case HAlign::Center: return Qt::AlignHCenter;
    case HAlign::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

class SheetPainter {
public:
    SheetPainter(QPainter& p, double dpi) : p_(p), scale_(dpi / 25.4) {}

    QRectF px(const QRectF& mm) const
    {
        return QRectF(mm.left() * scale_, mm.top() * scale_, mm.width() * scale_, mm.height() * scale_);
    }
    double px(double mm) const { return mm * scale_; }

    void paint(const Page& page)
    {
        current_ = nullptr; // a new sheet may start from the device's own font
        for (const PageItem& item : page.items) {
            switch (item.kind) {
            case PageItem::Kind::Text: text(item); break;
            case PageItem::Kind::Line: line(item); break;
            case PageItem::Kind::Box: box(item); break;
            case PageItem::Kind::Image: image(item); break;
            case PageItem::Kind::Custom: custom(item); break;
            }
        }
    }

private:
    // A sheet's texts come in a few fonts: each is made once, with its metrics and the
    // advances of the code page's characters, measured as they are first met.
    struct MeasuredFont {
        FontSpec style;
        QFont font;
        QFontMetricsF metrics;
        std::array<qreal, 256> advance;
    };

    static bool sameStyle(const FontSpec& a, const FontSpec& b)
    {
        return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
    }

    MeasuredFont& measured(const FontSpec& style)
    {
        for (MeasuredFont& m : fonts_)
            if (sameStyle(m.style, style))
                return m;
        const QFont f = toQFont(style);
        MeasuredFont m{style, f, QFontMetricsF(f, p_.device()), {}};
        m.advance.fill(-1);
        fonts_.push_back(std::move(m));
        return fonts_.back();
    }

    // Whether a line of text surely fits `width` without measuring it whole: the advances of
    // its characters one by one, with room to spare for what kerning may add. Most fields of a
    // listing fit, and measuring each whole for an ellipsis costs as much as drawing it.
    static bool surelyFits(MeasuredFont& m, const QString& text, qreal width)
    {
        qreal sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 256)
                return false;
            qreal& a = m.advance[u];
            if (a < 0)
                a = m.metrics.horizontalAdvance(c);
            sum += a;
        }
        return sum * 1.02 + 1 <= width;
    }

    void text(const PageItem& item)
    {
        MeasuredFont& m = measured(item.font);
        const QFont& font = m.font;
        if (!current_ || !sameStyle(current_->style, item.font)) {
            p_.setFont(font);
            current_ = &m;
        }
        p_.setPen(item.color);
        const QRectF r = px(item.rect);
        if (item.wrap) {
            p_.save();
            p_.setClipRect(r);
            p_.drawText(r, int(qalign(item.align) | Qt::AlignTop | Qt::TextWordWrap), item.text);
            p_.restore();
            return;
        }
        // One line: what does not fit ends in an ellipsis rather than running into the next
        // column.
        const bool fits = surelyFits(m, item.text, r.width()) && r.height() >= m.metrics.ascent() + m.metrics.descent();
        if (fits && plainLine(item.text)) {
            drawLine(m, r, item.align, item.text);
            return;
        }
        const QString shown =
            item.elide && !fits ? m.metrics.elidedText(item.text, Qt::ElideRight, r.width()) : item.text;
        const int dontClip = item.elide ? 0 : int(Qt::TextDontClip);
        p_.drawText(r, int(qalign(item.align) | Qt::AlignVCenter | Qt::TextSingleLine) | dontClip, shown);
    }

    // Text without control characters, which a single line shows as they stand.
    static bool plainLine(const QString& text)
    {
        return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
    }

    // A line known to fit its box, placed where the painter's own text layout would put it
    // (centred on the box's height; trailing blanks not counted against right or centred
    // alignment), without laying it out as a paragraph first: most of what a listing draws.
    void drawLine(const MeasuredFont& m, const QRectF& r, HAlign align, const QString& text)
    {
        qsizetype n = text.size();
        if (align != HAlign::Left)
            while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
                --n;
        if (n == 0)
            return;
        const QString shown = n == text.size() ? text : text.left(n);
        qreal x = r.left();
        if (align != HAlign::Left) {
            const qreal width = m.metrics.horizontalAdvance(shown);
            x = align == HAlign::Right ? r.right() - width : r.left() + (r.width() - width) / 2;
        }
        const qreal y = r.top() + (r.height() - (m.metrics.ascent() + m.metrics.descent())) / 2 + m.metrics.ascent();
        p_.drawText(QPointF(x, y), shown);
    }

    QPen pen(const PageItem& item) const
    {
        QPen pen(item.color);
        pen.setWidthF(std::max(px(item.lineWidth), 1.0));
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    void line(const PageItem& item)
    {
        p_.setPen(pen(item));
        const QRectF r = px(item.rect);
        p_.drawLine(r.topLeft(), r.bottomRight());
    }

    void box(const PageItem& item)
    {
        const QRectF r = px(item.rect);
        if (item.fill.isValid())
            p_.fillRect(r, item.fill);
        if (item.lineWidth > 0) {
            p_.setPen(pen(item));
            p_.setBrush(Qt::NoBrush);
            p_.drawRect(r);
        }
    }

    void image(const PageItem& item)
    {
        if (item.image.isNull())
            return;
        const QRectF r = px(item.rect);
        QSizeF size = item.image.size();
        size.scale(r.size(), Qt::KeepAspectRatio);
        const QRectF target(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2,
                            size.width(), size.height());
        p_.drawImage(target, item.image);
    }

    void custom(const PageItem& item)
    {
        if (const ElementPainter* painter = ElementKinds::instance().find(item.customKind)) {
            p_.save();
            (*painter)(p_, px(item.rect), item.value);
            p_.restore();
        }
    }

    QPainter& p_;
    double scale_;
    std::deque<MeasuredFont> fonts_; // a deque: `current_` stays valid as fonts are added
    const MeasuredFont* current_ = nullptr;
};

void PagePainter::preparePage(QPagedPaintDevice& device, const PageSetup& page)
{
    QPageLayout layout(QPageSize(page.size), page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

void PagePainter::paint(const Document& doc, QPagedPaintDevice& device,
                        const std::function<void(int done, int total)>& progress)
{
    std::vector<int> all(size_t(doc.pageCount()));
    for (int i = 0; i < doc.pageCount(); ++i)
        all[size_t(i)] = i;
    paint(doc, device, all, progress);
}

void PagePainter::paint(const Document& doc, QPagedPaintDevice& device, const std::vector<int>& pages,
                        const std::function<void(int done, int total)>& progress)
{
    PageStream stream(device);
    const int total = int(pages.size());
    const Page blank;
    for (int i = 0; i < total; ++i) {
        const int page = pages[size_t(i)];
        stream.add(page >= 0 && page < doc.pageCount() ? doc.pages[size_t(page)] : blank);
        if (progress)
            progress(i + 1, total);
    }
    stream.finish();
}

PageStream::PageStream(QPagedPaintDevice& device) : device_(device), painter_(std::make_unique<QPainter>())
{
    if (!painter_->begin(&device))
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The report could not be started on its output"));
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::TextAntialiasing);
    dpi_ = device.logicalDpiX();
    sheet_ = std::make_unique<SheetPainter>(*painter_, dpi_);
}

PageStream::~PageStream()
{
    if (painter_->isActive())
        painter_->end();
}

void PageStream::add(const Page& page)
{
    if (pages_ > 0 && !device_.newPage()) {
        painter_->end();
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The output refused page %1").arg(pages_ + 1));
    }
    sheet_->paint(page);
    ++pages_;
}

void PageStream::finish()
{
    if (!painter_->end())
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The report could not be finished on its output"));
}

std::vector<int> PagePainter::pagesToPrint(int pageCount, int fromPage, int toPage, int copies, bool collate)
{
    // Printer dialogs number pages from 1; 0 for both ends means the whole document.
    int first = 1;
    int last = pageCount;
    if (fromPage > 0 || toPage > 0) {
        first = std::max(1, fromPage);
        last = std::min(pageCount, toPage > 0 ? toPage : pageCount);
    }
    std::vector<int> range;
    for (int p = first; p <= last; ++p)
        range.push_back(p - 1);
    std::vector<int> out;
    const int n = std::max(1, copies);
    if (collate) {
        for (int c = 0; c < n; ++c)
            out.insert(out.end(), range.begin(), range.end());
    } else {
        for (int p : range)
            out.insert(out.end(), size_t(n), p);
    }
    return out;
}

void PagePainter::paintPage(const Document& doc, int page, QPainter& painter, double dpi)
{
    if (page < 0 || page >= doc.pageCount())
        return;
    SheetPainter(painter, dpi).paint(doc.pages[size_t(page)]);
}

} // namespace report
