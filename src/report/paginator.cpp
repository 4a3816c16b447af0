#include "report/paginator.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/workspace.h"
#include "dbf/engine_error.h"
#include "forms/field_values.h"
#include "forms/notices.h"
#include "report/band_block.h"
#include "report/child_rows.h"
#include "report/report_error.h"
#include "report/related_records.h"
#include "report/report_variables.h"
#include "report/value_format.h"

#include <optional>
#include <set>

namespace report {

namespace {

constexpr double kEps = 0.001;

// Values the data could not give: a number field holding another program's overflow marker
// where a band, a condition or a variable needed its number. The run prints them empty and
// goes on; the user is told once, when the run ends, which table, record and field it was.
// The same value met again in a later pass (the page count) is told only once.
class UnreadableValues {
public:
    void note(const data::DataError& e)
    {
        const QString what = QString::fromStdString(e.what());
        if (seen_.insert(what).second && first_.isEmpty())
            first_ = what;
    }

    void tell() const
    {
        if (first_.isEmpty())
            return;
        const size_t more = seen_.size() - 1;
        QString notice = first_ + QStringLiteral("; the report printed it empty and went on");
        if (more > 0)
            notice += QStringLiteral(" (and %1 more value%2 the same way)").arg(more).arg(more == 1 ? "" : "s");
        forms::Notices::instance().show(notice);
    }

private:
    std::set<QString> seen_;
    QString first_;
};

// One pass over the data.
class Pass {
public:
    // `sink` is handed each page when it is complete (none: the pages are only counted);
    // `progress` is told the rows laid out, offset by `progressBase` of `progressTotal`.
    Pass(const Layout& layout, const ReportSource& source, int pageTotal, const PageSink& sink,
         const ProgressFn& progress, int64_t progressBase, int64_t progressTotal, UnreadableValues& unreadable)
        : layout_(layout), source_(source), vars_(layout, source.workspace->globals()), sink_(sink),
          progress_(progress), progressBase_(progressBase), progressTotal_(progressTotal), related_(source, layout.name),
          unreadable_(unreadable)
    {
        vars_.onNoValue([this](const data::DataError& e) { unreadable_.note(e); });
        ctx_.cursor = source.cursor;
        ctx_.workspace = source.workspace;
        ctx_.globals = &source.workspace->globals();
        ctx_.exact = source.workspace->exact();
        vars_.setPageTotal(pageTotal);
        for (const RelatedBand& r : layout.related)
            children_.push_back(std::make_unique<ChildRows>(r, *source.workspace, ctx_, layout.name));
        open_.assign(layout.groups.size(), false);
        sheetHeight_ = layout.page.sizeMm().height();
    }

    // Returns the number of pages.
    int run()
    {
        data::Cursor& cursor = *source_.cursor;
        const int64_t total = cursor.count();
        // The first page's title and header read the first row, as every later page's header
        // reads the row that starts it, not wherever the cursor was left.
        if (total > 0)
            moveTo(0);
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
            if (breakLevel >= 0 && !layout_.groups.empty())
                groupHeaders(breakLevel);
            detail(i);
            relatedRows();
            previousKeys = std::move(keys);
            if (progress_ && (i % 200 == 0 || i + 1 == total))
                progress_(progressBase_ + i + 1, progressTotal_ > 0 ? progressTotal_ : total);
        }
        if (total > 0)
            groupFooters(0);
        place(layout_.summary, "summary band");
        endPage();
        return pageNumber_;
    }

private:
    [[noreturn]] void dataFault(const char* where, const QString& what) const
    {
        throw ReportError(ReportError::Kind::Data,
                          QStringLiteral("Report %1, %2: %3").arg(layout_.name, QLatin1String(where), what));
    }

    // A value the data cannot give (see UnreadableValues) comes back as no value, with
    // `unreadable` set when the caller asks.
    data::Value evaluate(const data::Expression& e, const char* where, bool* unreadable = nullptr) const
    {
        try {
            return e.evaluate(ctx_);
        } catch (const dbf::EngineError& err) {
            const auto* missing = dynamic_cast<const data::DataError*>(&err);
            if (!missing || missing->kind() != data::DataError::Kind::NoValue)
                dataFault(where, QStringLiteral("%1: %2").arg(e.text(), QString::fromStdString(err.what())));
            unreadable_.note(*missing);
            if (unreadable)
                *unreadable = true;
            return {};
        }
    }

    // A field element that names just a field prints it as stored (the asterisks another
    // program left there); anything computed from it prints blank.
    QString fieldText(const Element& e, const char* where) const
    {
        bool unreadable = false;
        const data::Value v = evaluate(*e.expression, where, &unreadable);
        if (!unreadable)
            return formatValue(v, e.format);
        const QStringList names = e.expression->names();
        if (names.size() != 1 || e.expression->text().trimmed().compare(names.front(), Qt::CaseInsensitive) != 0)
            return {};
        QString alias;
        QString field = names.front();
        for (const QString separator : {QStringLiteral("->"), QStringLiteral(".")})
            if (const qsizetype at = field.indexOf(separator); at > 0) {
                alias = field.left(at);
                field = field.mid(at + separator.size());
                break;
            }
        const data::Cursor* cursor = ctx_.cursor;
        if (!alias.isEmpty() && !(cursor && cursor->alias().compare(alias, Qt::CaseInsensitive) == 0))
            cursor = ctx_.workspace ? ctx_.workspace->find(alias) : nullptr;
        const int index = cursor ? cursor->fieldIndex(field) : -1;
        return index < 0 ? QString() : forms::displayText(data::Value(), &cursor->fields()[size_t(index)]);
    }

    bool printed(const std::shared_ptr<const data::Expression>& printWhen, const char* where) const
    {
        if (!printWhen)
            return true;
        bool unreadable = false;
        const data::Value v = evaluate(*printWhen, where, &unreadable);
        // A condition the record cannot answer leaves the band as if it had none: what it
        // shows is printed rather than silently left out.
        if (unreadable)
            return true;
        if (v.type() != data::Value::Type::Logical)
            dataFault(where, QStringLiteral("printWhen \"%1\" must give true or false").arg(printWhen->text()));
        return v.asLogical();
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

    // ---- bands ----

    // The band as it prints for the current row, or nothing when it is absent or left out.
    std::optional<BandBlock> layOut(const Band& band, const char* where, bool striped) const
    {
        if (!band.present() || !printed(band.printWhen, where))
            return std::nullopt;
        std::vector<ElementContent> contents(band.elements.size());
        for (size_t i = 0; i < band.elements.size(); ++i) {
            const Element& e = band.elements[i];
            ElementContent& c = contents[i];
            c.shown = printed(e.printWhen, where);
            if (!c.shown)
                continue;
            if (e.kind == ElementKind::Text)
                c.text = e.text;
            else if (e.kind == ElementKind::Field)
                c.text = fieldText(e, where);
            else if (e.kind == ElementKind::Custom)
                c.value = evaluate(*e.expression, where);
        }
        return layOutBand(band, layout_.page.marginLeft, layout_.page.usableWidth(), contents, striped);
    }

    // Lays the band out and puts it on the page. When it has to start a new page it is laid out
    // again there, so that it shows that page's number and per-page values; `count` takes the
    // row into the variables, before each lay-out, and `uncount` takes it back.
    void place(const Band& band, const char* where, bool striped = false, const std::function<void()>& count = {},
               const std::function<void()>& uncount = {})
    {
        if (count)
            count();
        std::optional<BandBlock> block = layOut(band, where, striped);
        if (block && movesToNextPage(block->height)) {
            if (uncount)
                uncount();
            newPage();
            if (count)
                count();
            block = layOut(band, where, striped);
        }
        if (block)
            flow(std::move(*block));
    }

    void detail(int64_t i)
    {
        ReportVariables::Saved before;
        auto count = [&] {
            before = vars_.save();
            vars_.setRow(i + 1);
            vars_.accumulate(ctx_);
        };
        place(layout_.detail, "detail band", i % 2 == 1, count, [&] { vars_.restore(before); });
    }

    // Each related table's rows of the current row, with their header and footer.
    void relatedRows()
    {
        for (size_t r = 0; r < children_.size(); ++r) {
            const ChildRows& rows = *children_[r];
            const std::vector<int64_t> records = rows.of(ctx_);
            if (records.empty())
                continue;
            const RelatedBand& band = layout_.related[r];
            data::Cursor* const parent = ctx_.cursor;
            ctx_.cursor = &rows.cursor();
            try {
                rows.cursor().go(records.front());
                place(band.header, "related header");
                for (size_t k = 0; k < records.size(); ++k) {
                    rows.cursor().go(records[k]);
                    place(band.detail, "related detail", k % 2 == 1);
                }
                place(band.footer, "related footer");
            } catch (...) {
                ctx_.cursor = parent;
                throw;
            }
            ctx_.cursor = parent;
        }
    }

    void groupHeaders(int fromLevel)
    {
        // A group that starts on a page of its own does so once the groups that end have
        // printed their footers.
        bool ownPage = false;
        for (size_t g = size_t(fromLevel); g < layout_.groups.size(); ++g)
            ownPage = ownPage || layout_.groups[g].newPage;
        if (ownPage && !onEmptyBody())
            newPage();
        vars_.resetGroups(fromLevel);
        auto headers = [&] {
            std::vector<BandBlock> blocks;
            for (size_t g = size_t(fromLevel); g < layout_.groups.size(); ++g)
                if (std::optional<BandBlock> b = layOut(layout_.groups[g].header, "group header", false))
                    blocks.push_back(std::move(*b));
            return blocks;
        };
        std::vector<BandBlock> blocks = headers();
        // A group's headers go to the next page with its first row rather than stand alone at
        // the foot of this one.
        double needed = layout_.detail.height;
        for (const BandBlock& b : blocks)
            needed += b.height;
        if (movesToNextPage(needed)) {
            newPage();
            blocks = headers();
        }
        for (BandBlock& b : blocks)
            flow(std::move(b));
        for (size_t g = size_t(fromLevel); g < layout_.groups.size(); ++g)
            open_[g] = true;
    }

    // A group goes on until its footer has printed: a footer moved to the next page has its
    // group's header repeated above it.
    void groupFooters(int downToLevel)
    {
        for (int g = int(layout_.groups.size()) - 1; g >= downToLevel; --g) {
            place(layout_.groups[size_t(g)].footer, "group footer");
            open_[size_t(g)] = false;
        }
    }

    // ---- pages ----

    double bodyLimit() const { return sheetHeight_ - layout_.page.marginBottom - layout_.pageFooter.height; }

    // The room a page has for the body once its page header and repeated group headers are
    // printed (by their design heights).
    double roomOnANewPage() const
    {
        double room = bodyLimit() - layout_.page.marginTop - layout_.pageHeader.height;
        for (size_t g = 0; g < layout_.groups.size(); ++g)
            if (open_[g] && layout_.groups[g].repeatHeader)
                room -= layout_.groups[g].header.height;
        return room;
    }

    bool onEmptyBody() const { return y_ <= bodyStart_ + kEps; }

    // Whether something of this height should start the next page: it does not fit here, but
    // it would fit a page of its own (what is taller is split wherever it starts).
    bool movesToNextPage(double height) const
    {
        return height > bodyLimit() - y_ + kEps && !onEmptyBody() && height <= roomOnANewPage() + kEps;
    }

    void startPage()
    {
        page_ = Page{};
        ++pageNumber_;
        vars_.setPage(pageNumber_);
        vars_.resetPage();
        y_ = layout_.page.marginTop;
        if (pageNumber_ == 1)
            putAtTop(layout_.titleBand, "title band");
        putAtTop(layout_.pageHeader, "page header");
        for (size_t g = 0; g < layout_.groups.size(); ++g)
            if (open_[g] && layout_.groups[g].repeatHeader)
                putAtTop(layout_.groups[g].header, "group header");
        bodyStart_ = y_;
    }

    void endPage()
    {
        y_ = bodyLimit();
        if (std::optional<BandBlock> b = layOut(layout_.pageFooter, "page footer", false))
            put(std::move(*b));
        if (sink_)
            sink_(std::move(page_), pageNumber_);
        page_ = Page{};
    }

    // The page's own bands are over the report's row, also when the break comes among the
    // rows of a related table.
    void newPage()
    {
        data::Cursor* const current = ctx_.cursor;
        ctx_.cursor = source_.cursor;
        endPage();
        startPage();
        ctx_.cursor = current;
    }

    // The title band and the page header take what room they need above the body.
    void putAtTop(const Band& band, const char* where)
    {
        if (std::optional<BandBlock> b = layOut(band, where, false))
            put(std::move(*b));
    }

    // Puts the block on the page, continuing it on the next pages as far as it reaches past
    // this one.
    void flow(BandBlock block)
    {
        for (;;) {
            const double room = bodyLimit() - y_;
            if (block.height <= room + kEps) {
                put(std::move(block));
                return;
            }
            if (movesToNextPage(block.height)) {
                newPage();
                continue;
            }
            double cut = block.cutAt(room);
            if (cut <= kEps) {
                if (!onEmptyBody()) {
                    newPage();
                    continue;
                }
                if (room <= kEps) { // not even a page of its own has room: printed as it is
                    put(std::move(block));
                    return;
                }
                cut = room;
            }
            BandBlock rest = block.splitAt(cut);
            put(std::move(block));
            newPage();
            block = std::move(rest);
        }
    }

    void put(BandBlock block)
    {
        Page& page = page_;
        for (PageItem& item : block.items) {
            item.rect.translate(0, y_);
            page.items.push_back(std::move(item));
        }
        y_ += block.height;
    }

    const Layout& layout_;
    const ReportSource& source_;
    ReportVariables vars_;
    const PageSink& sink_;
    const ProgressFn& progress_;
    int64_t progressBase_ = 0;
    int64_t progressTotal_ = 0;
    data::EvalContext ctx_;
    RelatedRecords related_;
    std::vector<std::unique_ptr<ChildRows>> children_;
    std::vector<bool> open_; // groups whose header has printed and whose footer has not
    Page page_; // the one being laid out
    double sheetHeight_ = 0;
    double y_ = 0;
    double bodyStart_ = 0;
    int pageNumber_ = 0;
    UnreadableValues& unreadable_;
};

} // namespace

Document Paginator::run(const Layout& layout, const ReportSource& source, const ProgressFn& progress)
{
    Document doc;
    doc.title = layout.title;
    doc.page = layout.page;
    run(layout, source, [&doc](Page&& page, int) { doc.pages.push_back(std::move(page)); }, progress);
    return doc;
}

int Paginator::run(const Layout& layout, const ReportSource& source, const PageSink& sink, const ProgressFn& progress)
{
    if (!source.workspace || !source.cursor)
        throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: there is no data to report").arg(layout.name));
    CursorPositionGuard guard(*source.cursor);
    const int64_t rows = source.cursor->count();
    UnreadableValues unreadable;
    if (!layout.readsPageTotal()) {
        const int pages = Pass(layout, source, 0, sink, progress, 0, rows, unreadable).run();
        unreadable.tell();
        return pages;
    }
    // The pages are counted in a pass that keeps none of them. Where the total itself changes
    // how the pages fill (a condition or a growing text that reads it), the pages are counted
    // again with the count the pass before gave, until two passes agree.
    const PageSink none;
    int pageTotal = Pass(layout, source, 0, none, progress, 0, 2 * rows, unreadable).run();
    if (layout.pageTotalShapesPages()) {
        for (int tries = 0; tries < 2; ++tries) {
            const int count = Pass(layout, source, pageTotal, none, {}, 0, 0, unreadable).run();
            if (count == pageTotal)
                break;
            pageTotal = count;
        }
    }
    const int pages = Pass(layout, source, pageTotal, sink, progress, rows, 2 * rows, unreadable).run();
    unreadable.tell();
    return pages;
}

} // namespace report
