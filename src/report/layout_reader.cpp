/*
 * Turns layout JSON into a checked Layout and stops at the first fault with an error that names
 * the layout and the place. readFile loads the bytes and hands them to read, which parses them and
 * lets one Reader walk the tree: layout calls band, band calls element, and they take their values
 * through small typed getters. The order of the walk matters: the page gives the limits that bands
 * and elements are measured against, the font gives the defaults they inherit, and the groups must
 * be known before the variables that reset on them.
 */
#include "report/layout_reader.h"

#include "data/data_error.h"
#include "report/element_kinds.h"
#include "report/report_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

namespace report {

namespace {

// Reading context: the layout's name for messages and the folder of its pictures.
class Reader {
public:
    Reader(QString origin, QString folder) : origin_(std::move(origin)), folder_(std::move(folder)) {}

    // Every refusal in this class ends here. Because it never returns, callers can go on with a
    // checked value without an else, and expression() can end in it without a return value.
    [[noreturn]] void fail(const QString& where, const QString& what) const
    {
        throw ReportError(ReportError::Kind::BadLayout,
                          QStringLiteral("Report layout %1: %2: %3").arg(origin_, where, what));
    }

    // Keys are compared with regard to case, so "Height" is refused where "height" is allowed,
    // although several values, such as "type" and "align", are read without regard to case.
    void allowOnly(const QJsonObject& o, const QString& where, std::initializer_list<const char*> keys) const
    {
        QSet<QString> allowed;
        for (const char* k : keys)
            allowed.insert(QString::fromLatin1(k));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }

    QJsonObject object(const QJsonValue& v, const QString& where) const
    {
        // A missing key arrives as an undefined value and is refused here too. Callers that allow
        // absence, such as page(), font() and band(), test for it before they call.
        if (!v.isObject())
            fail(where, QStringLiteral("an object was expected"));
        return v.toObject();
    }

    // Absence and a wrong type are kept apart: a missing key gives the fallback, while an explicit
    // null is refused because it is not a number. text() and flag() work the same way.
    double number(const QJsonObject& o, const char* key, const QString& where, double fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            fail(where, QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
        return v.toDouble();
    }

    // Zero passes. Callers that need a real extent, such as text and field elements, test for that
    // themselves.
    double measure(const QJsonObject& o, const char* key, const QString& where, double fallback = 0) const
    {
        const double d = number(o, key, where, fallback);
        if (d < 0)
            fail(where, QStringLiteral("\"%1\" must not be negative").arg(QLatin1String(key)));
        return d;
    }

    QString text(const QJsonObject& o, const char* key, const QString& where, const QString& fallback = {}) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            fail(where, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
        return v.toString();
    }

    bool flag(const QJsonObject& o, const char* key, const QString& where, bool fallback = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }

    // An empty text counts as absent and gives the fallback. For "fill" and "stripe" the fallback
    // is an invalid QColor, which is how a Layout shows that no colour was given.
    QColor color(const QJsonObject& o, const char* key, const QString& where, const QColor& fallback) const
    {
        const QString name = text(o, key, where);
        if (name.isEmpty())
            return fallback;
        QColor c = QColor::fromString(name);
        if (!c.isValid())
            fail(where, QStringLiteral("\"%1\" is not a colour").arg(name));
        return c;
    }

    // A list of the layout's top level; absent means empty.
    QJsonArray list(const QJsonObject& root, const char* key) const
    {
        const QJsonValue v = root.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isArray())
            fail(QLatin1String(key), QStringLiteral("a list was expected"));
        return v.toArray();
    }

    // Parsing while the layout is read reports a bad expression with its place in the file, before
    // any row is printed. The data layer's DataError is turned into a ReportError, so a syntax
    // fault looks like any other layout fault. A required key that is missing arrives here as
    // empty text and is caught by the first test.
    std::shared_ptr<const data::Expression> expression(const QString& source, const QString& where) const
    {
        if (source.trimmed().isEmpty())
            fail(where, QStringLiteral("the expression is empty"));
        try {
            return data::Expression::parse(source);
        } catch (const data::DataError& e) {
            fail(where, QStringLiteral("expression \"%1\": %2").arg(source, QString::fromStdString(e.what())));
        }
    }

    // `base` is a copy that is overwritten key by key, so a font inherits whatever it does not
    // state. With a layout font of size 9, an element's { "bold": true } gives size 9 in bold and
    // leaves the layout font unchanged.
    FontSpec font(const QJsonValue& v, const QString& where, FontSpec base) const
    {
        if (v.isUndefined())
            return base;
        const QJsonObject o = object(v, where);
        allowOnly(o, where, {"family", "size", "bold", "italic"});
        base.family = text(o, "family", where, base.family);
        base.size = number(o, "size", where, base.size);
        // Tested after the fallback is applied, so the size that results is checked, wherever it
        // came from.
        if (base.size <= 0)
            fail(where, QStringLiteral("a font size must be above zero"));
        base.bold = flag(o, "bold", where, base.bold);
        base.italic = flag(o, "italic", where, base.italic);
        return base;
    }

    PageSetup page(const QJsonValue& v) const
    {
        PageSetup p;
        if (v.isUndefined())
            return p;
        const QString where = QStringLiteral("page");
        const QJsonObject o = object(v, where);
        allowOnly(o, where, {"size", "orientation", "margins"});
        // Size and orientation are compared in lower case, so "A4" and "a4" select the same sheet.
        const QString size = text(o, "size", where, QStringLiteral("Letter")).toLower();
        if (size == QLatin1String("letter"))
            p.size = QPageSize::Letter;
        else if (size == QLatin1String("legal"))
            p.size = QPageSize::Legal;
        else if (size == QLatin1String("a4"))
            p.size = QPageSize::A4;
        else if (size == QLatin1String("tabloid"))
            p.size = QPageSize::Tabloid;
        else
            fail(where, QStringLiteral("unknown page size \"%1\" (Letter, Legal, Tabloid or A4)").arg(size));
        const QString orientation = text(o, "orientation", where, QStringLiteral("portrait")).toLower();
        if (orientation == QLatin1String("portrait"))
            p.orientation = QPageLayout::Portrait;
        else if (orientation == QLatin1String("landscape"))
            p.orientation = QPageLayout::Landscape;
        else
            fail(where, QStringLiteral("orientation must be \"portrait\" or \"landscape\""));
        // Each margin falls back on its own to the value PageSetup starts with, so giving only
        // "left" leaves the other three alone.
        if (o.contains(QLatin1String("margins"))) {
            const QString mw = QStringLiteral("page margins");
            const QJsonObject m = object(o.value(QLatin1String("margins")), mw);
            allowOnly(m, mw, {"left", "right", "top", "bottom"});
            p.marginLeft = measure(m, "left", mw, p.marginLeft);
            p.marginRight = measure(m, "right", mw, p.marginRight);
            p.marginTop = measure(m, "top", mw, p.marginTop);
            p.marginBottom = measure(m, "bottom", mw, p.marginBottom);
        }
        // This has to follow size, orientation and margins, since the usable room depends on all
        // of them. Left and right margins of 110 each add up to 220, more than the 215.9 mm of an
        // upright Letter sheet, and are refused.
        if (p.usableWidth() <= 0 || p.usableHeight() <= 0)
            fail(where, QStringLiteral("the margins leave no room on the page"));
        return p;
    }

    Element element(const QJsonValue& v, const QString& where, const FontSpec& baseFont) const
    {
        const QJsonObject o = object(v, where);
        // The type is read first because it decides which keys allowOnly() accepts. An element
        // without one has an empty type here, matches no branch and is refused as unknown at the
        // end.
        const QString type = text(o, "type", where).toLower();
        Element e;
        e.x = measure(o, "x", where);
        e.y = measure(o, "y", where);
        e.w = measure(o, "w", where);
        e.h = measure(o, "h", where);
        e.color = color(o, "color", where, Qt::black);
        // Both kinds share font, alignment, wrapping and the size check below; they differ in
        // where the content comes from and in the formatting keys a field adds.
        if (type == QLatin1String("text") || type == QLatin1String("field")) {
            if (type == QLatin1String("text")) {
                allowOnly(o, where, {"type", "x", "y", "w", "h", "text", "font", "align", "wrap", "stretch", "color",
                                     "printWhen"});
                e.kind = ElementKind::Text;
                e.text = text(o, "text", where);
            } else {
                allowOnly(o, where, {"type", "x", "y", "w", "h", "expr", "caption", "font", "align", "wrap", "stretch",
                                     "color", "decimals", "thousands", "blankWhenZero", "dateFormat", "printWhen"});
                e.kind = ElementKind::Field;
                e.expression = expression(text(o, "expr", where), where);
                e.caption = text(o, "caption", where);
                // Read only when present, so that an absent key leaves the format's own default
                // instead of setting 0.
                if (o.contains(QLatin1String("decimals"))) {
                    const double d = number(o, "decimals", where, 0);
                    // The range is tested before the cast, so int(d) only sees values it can hold.
                    // 2.5 is refused because int(2.5) is 2.
                    if (d < 0 || d > 10 || d != int(d))
                        fail(where, QStringLiteral("\"decimals\" must be a whole number from 0 to 10"));
                    e.format.decimals = int(d);
                }
                e.format.thousands = flag(o, "thousands", where);
                e.format.blankWhenZero = flag(o, "blankWhenZero", where);
                e.format.dateFormat = text(o, "dateFormat", where, e.format.dateFormat);
            }
            e.font = font(o.value(QLatin1String("font")), where, baseFont);
            const QString align = text(o, "align", where, QStringLiteral("left")).toLower();
            if (align == QLatin1String("left"))
                e.align = HAlign::Left;
            else if (align == QLatin1String("center"))
                e.align = HAlign::Center;
            else if (align == QLatin1String("right"))
                e.align = HAlign::Right;
            else
                fail(where, QStringLiteral("\"align\" must be left, center or right"));
            e.wrap = flag(o, "wrap", where);
            e.stretch = flag(o, "stretch", where);
            // Lines and boxes are not held to this: a horizontal line may well have a height of
            // zero.
            if (e.w <= 0 || e.h <= 0)
                fail(where, QStringLiteral("a text or field needs a width and a height"));
        } else if (type == QLatin1String("line")) {
            allowOnly(o, where, {"type", "x", "y", "w", "h", "lineWidth", "color", "printWhen"});
            e.kind = ElementKind::Line;
            e.lineWidth = measure(o, "lineWidth", where, e.lineWidth);
        } else if (type == QLatin1String("box")) {
            allowOnly(o, where, {"type", "x", "y", "w", "h", "lineWidth", "color", "fill", "printWhen"});
            e.kind = ElementKind::Box;
            e.lineWidth = measure(o, "lineWidth", where, e.lineWidth);
            e.fill = color(o, "fill", where, QColor());
        } else if (type == QLatin1String("image")) {
            allowOnly(o, where, {"type", "x", "y", "w", "h", "file", "printWhen"});
            e.kind = ElementKind::Image;
            const QString file = text(o, "file", where);
            const QString path = QDir(folder_).filePath(file);
            // The picture is loaded now, so a missing file is a fault of the layout and not a
            // surprise while printing. An empty name is refused before any load is tried.
            if (file.isEmpty() || !e.image.load(path))
                fail(where, QStringLiteral("picture \"%1\" cannot be read").arg(file));
        } else if (!type.isEmpty() && ElementKinds::instance().find(type)) {
            // The registered kind was looked up by the lower-case type. Built-in names are tested
            // first, so a kind registered under one of them is not reached from here.
            allowOnly(o, where, {"type", "x", "y", "w", "h", "expr", "printWhen"});
            e.kind = ElementKind::Custom;
            e.customKind = type;
            e.expression = expression(text(o, "expr", where), where);
        } else {
            fail(where, QStringLiteral("unknown element type \"%1\"").arg(type));
        }
        // Presence is tested, not content: an absent key leaves printWhen unset, while
        // "printWhen": "" is refused by expression() as empty.
        if (o.contains(QLatin1String("printWhen")))
            e.printWhen = expression(text(o, "printWhen", where), where + QStringLiteral(", printWhen"));
        // Half a millimetre of slack: columns laid out in whole millimetres end at 186 on a
        // Letter sheet whose usable width is 185.9, which prints well inside the margin.
        if (e.x + e.w > pageWidth_ + 0.5)
            fail(where, QStringLiteral("the element reaches past the right margin"));
        return e;
    }

    // An absent band comes back as a default Band without further checks. Elements are checked in
    // two places: element() tests the right edge against the page, and the lower edge is tested
    // here, where the band's height is known.
    Band band(const QJsonValue& v, const QString& where, const FontSpec& baseFont) const
    {
        Band b;
        if (v.isUndefined())
            return b;
        const QJsonObject o = object(v, where);
        allowOnly(o, where, {"height", "elements", "stripe", "printWhen"});
        b.height = measure(o, "height", where);
        b.stripe = color(o, "stripe", where, QColor());
        if (o.contains(QLatin1String("printWhen")))
            b.printWhen = expression(text(o, "printWhen", where), where + QStringLiteral(", printWhen"));
        const QJsonValue elements = o.value(QLatin1String("elements"));
        if (!elements.isUndefined() && !elements.isArray())
            fail(where, QStringLiteral("\"elements\" must be a list"));
        const QJsonArray list = elements.toArray();
        for (int i = 0; i < list.size(); ++i) {
            Element e = element(list.at(i), QStringLiteral("%1, element %2").arg(where).arg(i + 1), baseFont);
            // The slack absorbs binary rounding: 0.1 + 0.2 comes out slightly above 0.3, and
            // without it such an element would be refused in a band of height 0.3.
            if (e.y + e.h > b.height + 0.01)
                fail(QStringLiteral("%1, element %2").arg(where).arg(i + 1),
                     QStringLiteral("the element reaches below its band"));
            b.elements.push_back(std::move(e));
        }
        // This concerns the height stated in the file; a band exactly as tall as the usable page
        // passes.
        if (b.height > pageHeight_)
            fail(where, QStringLiteral("the band is taller than the page"));
        return b;
    }

    Layout layout(const QJsonObject& root)
    {
        Layout l;
        allowOnly(root, QStringLiteral("layout"), {"title", "page", "font", "variables", "groups", "related", "bands"});
        l.title = text(root, "title", QStringLiteral("layout"));
        l.page = page(root.value(QLatin1String("page")));
        // These limits must be set before the first band() call. Until then they hold values so
        // large that no width or height check would refuse anything.
        pageWidth_ = l.page.usableWidth();
        pageHeight_ = l.page.usableHeight();
        l.font = font(root.value(QLatin1String("font")), QStringLiteral("font"), FontSpec{});

        // Of the top-level keys this one is required, since object() refuses an absent value. The
        // bands inside it may each be left out.
        const QJsonObject bands = object(root.value(QLatin1String("bands")), QStringLiteral("bands"));
        allowOnly(bands, QStringLiteral("bands"), {"title", "pageHeader", "detail", "summary", "pageFooter"});
        l.titleBand = band(bands.value(QLatin1String("title")), QStringLiteral("title band"), l.font);
        l.pageHeader = band(bands.value(QLatin1String("pageHeader")), QStringLiteral("page header"), l.font);
        l.detail = band(bands.value(QLatin1String("detail")), QStringLiteral("detail band"), l.font);
        l.summary = band(bands.value(QLatin1String("summary")), QStringLiteral("summary band"), l.font);
        l.pageFooter = band(bands.value(QLatin1String("pageFooter")), QStringLiteral("page footer"), l.font);
        // The page footer's room is kept free on every page before the page is filled.
        for (const Element& e : l.pageFooter.elements)
            if (e.stretch)
                fail(QStringLiteral("page footer"), QStringLiteral("a page footer cannot grow (\"stretch\")"));
        // A page must hold at least its header, one detail row and its footer. On Letter with 12
        // mm above and below, 255.4 mm remain: a header of 20, a footer of 15 and a detail of 220
        // make 255 and pass, while a detail of 225 makes 260 and is refused. Group and related
        // bands are not part of this sum.
        if (l.pageHeader.height + l.pageFooter.height + l.detail.height > pageHeight_)
            fail(QStringLiteral("bands"), QStringLiteral("page header, detail and page footer do not fit on one page"));

        const QJsonArray glist = list(root, "groups");
        for (int i = 0; i < glist.size(); ++i) {
            const QString where = QStringLiteral("group %1").arg(i + 1);
            const QJsonObject o = object(glist.at(i), where);
            allowOnly(o, where, {"name", "expr", "header", "footer", "newPage", "repeatHeader"});
            Group g;
            g.name = text(o, "name", where);
            if (g.name.isEmpty())
                fail(where, QStringLiteral("a group needs a name"));
            g.expression = expression(text(o, "expr", where), where);
            g.header = band(o.value(QLatin1String("header")), where + QStringLiteral(" header"), l.font);
            g.footer = band(o.value(QLatin1String("footer")), where + QStringLiteral(" footer"), l.font);
            g.newPage = flag(o, "newPage", where);
            g.repeatHeader = flag(o, "repeatHeader", where);
            l.groups.push_back(std::move(g));
        }

        const QJsonArray rlist = list(root, "related");
        for (int i = 0; i < rlist.size(); ++i) {
            const QString where = QStringLiteral("related rows %1").arg(i + 1);
            const QJsonObject o = object(rlist.at(i), where);
            allowOnly(o, where, {"alias", "key", "childKey", "header", "detail", "footer"});
            RelatedBand r;
            // Trimmed before the test, so an alias of blanks alone counts as missing. Group and
            // variable names are taken as written.
            r.alias = text(o, "alias", where).trimmed();
            if (r.alias.isEmpty())
                fail(where, QStringLiteral("the alias of the related table is missing"));
            r.key = expression(text(o, "key", where), where + QStringLiteral(", key"));
            r.childKey = expression(text(o, "childKey", where), where + QStringLiteral(", childKey"));
            r.header = band(o.value(QLatin1String("header")), where + QStringLiteral(" header"), l.font);
            r.detail = band(o.value(QLatin1String("detail")), where + QStringLiteral(" detail"), l.font);
            r.footer = band(o.value(QLatin1String("footer")), where + QStringLiteral(" footer"), l.font);
            // Header and footer of related rows are optional, but without a detail band there
            // would be nothing to print for each row.
            if (!r.detail.present())
                fail(where, QStringLiteral("a detail band is needed"));
            l.related.push_back(std::move(r));
        }

        // Variables are read after the groups because "reset" may name one, and the check below
        // searches l.groups.
        const QJsonArray vlist = list(root, "variables");
        for (int i = 0; i < vlist.size(); ++i) {
            const QString where = QStringLiteral("variable %1").arg(i + 1);
            const QJsonObject o = object(vlist.at(i), where);
            allowOnly(o, where, {"name", "expr", "calc", "reset"});
            Variable v;
            v.name = text(o, "name", where);
            if (v.name.isEmpty())
                fail(where, QStringLiteral("a variable needs a name"));
            const QString calc = text(o, "calc", where, QStringLiteral("none")).toLower();
            static const std::pair<const char*, Calculation> calcs[] = {
                {"none", Calculation::None},       {"count", Calculation::Count},   {"sum", Calculation::Sum},
                {"average", Calculation::Average}, {"lowest", Calculation::Lowest}, {"highest", Calculation::Highest}};
            // A separate flag is needed because "none" is itself a valid calculation, so the value
            // of v.calculation cannot tell a match from a miss.
            bool known = false;
            for (const auto& [n, c] : calcs)
                if (calc == QLatin1String(n)) {
                    v.calculation = c;
                    known = true;
                }
            if (!known)
                fail(where, QStringLiteral("unknown calculation \"%1\"").arg(calc));
            // A count can do without "expr", and its expression then stays unset, so code that
            // evaluates variables must allow for that. For the other calculations, "none"
            // included, a missing "expr" reaches expression() as empty text and is refused.
            if (v.calculation != Calculation::Count || o.contains(QLatin1String("expr")))
                v.expression = expression(text(o, "expr", where), where);
            // The name is checked without regard to case but stored as written: "Township" passes
            // for a group "township" and keeps its capital, so later comparisons must ignore case
            // as well.
            v.resetAt = text(o, "reset", where, QStringLiteral("report"));
            const bool groupReset = std::any_of(l.groups.begin(), l.groups.end(), [&](const Group& g) {
                return g.name.compare(v.resetAt, Qt::CaseInsensitive) == 0;
            });
            if (v.resetAt.compare(QLatin1String("report"), Qt::CaseInsensitive) != 0 &&
                v.resetAt.compare(QLatin1String("page"), Qt::CaseInsensitive) != 0 && !groupReset)
                fail(where, QStringLiteral("\"reset\" must be report, page or the name of a group"));
            l.variables.push_back(std::move(v));
        }
        return l;
    }

private:
    QString origin_;
    QString folder_;
    double pageWidth_ = 1e9;
    double pageHeight_ = 1e9;
};

} // namespace

Layout LayoutReader::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::Kind::LayoutNotFound,
                          QStringLiteral("Report layout %1 cannot be read: %2").arg(path, file.errorString()));
    const QFileInfo info(path);
    // The file name serves as the origin in messages, and the file's own folder is where its
    // pictures are looked for.
    Layout l = read(file.readAll(), info.fileName(), info.absolutePath());
    // Replaces the name that read() set from the origin: "oh1sel.json" becomes "oh1sel". Only the
    // last extension is dropped, so "a.b.json" gives "a.b".
    l.name = info.completeBaseName();
    l.filePath = info.absoluteFilePath();
    return l;
}

Layout LayoutReader::read(const QByteArray& json, const QString& origin, const QString& folder)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Made before the document is checked, so that syntax faults go through the same fail() and
    // name the layout too.
    Reader reader(origin, folder);
    // Tested before isObject(): a failed parse also yields a document that is no object, and the
    // less exact message would hide the position of the fault.
    if (error.error != QJsonParseError::NoError)
        reader.fail(QStringLiteral("at character %1").arg(error.offset), error.errorString());
    if (!doc.isObject())
        reader.fail(QStringLiteral("layout"), QStringLiteral("the file must hold one object"));
    Layout l = reader.layout(doc.object());
    // A layout read directly from bytes keeps the origin as its name, and its filePath is not set
    // here.
    l.name = origin;
    return l;
}

} // namespace report
