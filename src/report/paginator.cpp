#include "report/paginator.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "report/report_error.h"
#include "report/related_records.h"
#include "report/report_variables.h"
#include "report/value_format.h"

namespace report {

namespace {

// One pass over the data.
class Pass {
public:
    Pass(const Layout& layout, const ReportSource& source, int pageTotal, const ProgressFn& progress)
        : layout_(layout), source_(source), vars_(layout, source.workspace->globals()), progress_(progress),
          related_(source, layout.name)
    {
        ctx_.cursor = source.cursor;
        ctx_.workspace = source.workspace;
        ctx_.globals = &source.workspace->globals();
        ctx_.exact = source.workspace->exact();
        vars_.setPageTotal(pageTotal);
        doc_.title = layout.title;
        doc_.page = layout.page;
        sheetHeight_ = layout.page.sizeMm().height();
    }

    Document run()
    {
        data::Cursor& cursor = *source_.cursor;
        const int64_t total = cursor.count();
        startPage();
        std::vector<data::Value> previousKeys;
        for (int64_t i = 0; i < total; ++i) {
            moveTo(i);
            std::vector<data::Value> keys = groupKeys();
            int breakLevel = -1;
            if (i == 0) {
                breakLevel = 0;
            } else {
                for (size_t g = 0; g < keys.size(); ++g)
                    if (!sameKey(keys[g], previousKeys[g])) {
                        breakLevel = int(g);
                        break;
                    }
                if (breakLevel >= 0) {
                    moveTo(i - 1);
                    groupFooters(breakLevel);
                    moveTo(i);
                }
            }
            if (breakLevel >= 0 && !layout_.groups.empty()) {
                // A group's headers go to the next page with its first row rather than stand
                // alone at the foot of this one.
                double needed = layout_.detail.height;
                for (size_t g = size_t(breakLevel); g < layout_.groups.size(); ++g)
                    needed += layout_.groups[g].header.height;
                makeRoom(needed);
                vars_.resetGroups(breakLevel);
                for (size_t g = size_t(breakLevel); g < layout_.groups.size(); ++g)
                    place(layout_.groups[g].header, "group header");
            }
            // Room first: a page break resets the per-page variables, and this row belongs to
            // the new page.
            makeRoom(layout_.detail);
            vars_.setRow(i + 1);
            vars_.accumulate(ctx_);
            put(layout_.detail, "detail band", i % 2 == 1);
            previousKeys = std::move(keys);
            if (progress_ && (i % 200 == 0 || i + 1 == total))
                progress_(i + 1, total);
        }
        if (total > 0)
            groupFooters(0);
        place(layout_.summary, "summary band");
        endPage();
        return std::move(doc_);
    }

private:
    [[noreturn]] void dataFault(const char* where, const QString& what) const
    {
        throw ReportError(ReportError::Kind::Data,
                          QStringLiteral("Report %1, %2: %3").arg(layout_.name, QLatin1String(where), what));
    }

    data::Value evaluate(const data::Expression& e, const char* where) const
    {
        try {
            return e.evaluate(ctx_);
        } catch (const data::DataError& err) {
            dataFault(where, QStringLiteral("%1: %2").arg(e.text(), QString::fromStdString(err.what())));
        } catch (const dbf::DbfError& err) {
            dataFault(where, QString::fromStdString(err.what()));
        }
    }

    void moveTo(int64_t position)
    {
        try {
            source_.cursor->goViewPosition(position);
        } catch (const std::exception& err) {
            dataFault("records", QString::fromStdString(err.what()));
        }
        related_.follow(ctx_);
    }

    std::vector<data::Value> groupKeys() const
    {
        std::vector<data::Value> keys;
        for (const Group& g : layout_.groups)
            keys.push_back(evaluate(*g.expression, "group"));
        return keys;
    }

    static bool sameKey(const data::Value& a, const data::Value& b)
    {
        if (a.type() != b.type())
            return false;
        try {
            // Whole values: a group on a name breaks between "SMITH" and "SMITHFIELD".
            return data::compareValues(a, b, true) == 0;
        } catch (const data::DataError&) {
            return false;
        }
    }

    void groupFooters(int downToLevel)
    {
        for (int g = int(layout_.groups.size()) - 1; g >= downToLevel; --g)
            place(layout_.groups[size_t(g)].footer, "group footer");
    }

    double bodyLimit() const { return sheetHeight_ - layout_.page.marginBottom - layout_.pageFooter.height; }

    void startPage()
    {
        doc_.pages.emplace_back();
        ++pageNumber_;
        vars_.setPage(pageNumber_);
        vars_.resetPage();
        y_ = layout_.page.marginTop;
        if (pageNumber_ == 1)
            put(layout_.titleBand, "title band", false);
        put(layout_.pageHeader, "page header", false);
        bodyStart_ = y_;
    }

    void endPage()
    {
        y_ = bodyLimit();
        put(layout_.pageFooter, "page footer", false);
    }

    // Starts a new page when the band does not fit above the page footer (a band taller than
    // a whole page goes on the page it is given).
    void makeRoom(const Band& band)
    {
        if (band.present())
            makeRoom(band.height);
    }

    void makeRoom(double height)
    {
        if (height > 0 && y_ + height > bodyLimit() + 0.001 && y_ > bodyStart_ + 0.001) {
            endPage();
            startPage();
        }
    }

    void place(const Band& band, const char* where)
    {
        makeRoom(band);
        put(band, where, false);
    }

    void put(const Band& band, const char* where, bool striped)
    {
        if (!band.present())
            return;
        Page& page = doc_.pages.back();
        const double left = layout_.page.marginLeft;
        if (striped && band.stripe.isValid()) {
            PageItem box;
            box.kind = PageItem::Kind::Box;
            box.rect = QRectF(left, y_, layout_.page.usableWidth(), band.height);
            box.fill = band.stripe;
            page.items.push_back(std::move(box));
        }
        for (const Element& e : band.elements) {
            PageItem item;
            item.rect = QRectF(left + e.x, y_ + e.y, e.w, e.h);
            item.color = e.color;
            switch (e.kind) {
            case ElementKind::Text:
            case ElementKind::Field:
                item.kind = PageItem::Kind::Text;
                item.text = e.kind == ElementKind::Text ? e.text
                                                         : formatValue(evaluate(*e.expression, where), e.format);
                item.font = e.font;
                item.align = e.align;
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
                item.value = evaluate(*e.expression, where);
                break;
            }
            page.items.push_back(std::move(item));
        }
        y_ += band.height;
    }

    const Layout& layout_;
    const ReportSource& source_;
    ReportVariables vars_;
    const ProgressFn& progress_;
    data::EvalContext ctx_;
    RelatedRecords related_;
    Document doc_;
    double sheetHeight_ = 0;
    double y_ = 0;
    double bodyStart_ = 0;
    int pageNumber_ = 0;
};

} // namespace

Document Paginator::run(const Layout& layout, const ReportSource& source, const ProgressFn& progress)
{
    if (!source.workspace || !source.cursor)
        throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: there is no data to report").arg(layout.name));
    CursorPositionGuard guard(*source.cursor);
    int pageTotal = 0;
    if (layout.readsPageTotal())
        pageTotal = Pass(layout, source, 0, {}).run().pageCount();
    return Pass(layout, source, pageTotal, progress).run();
}

} // namespace report
