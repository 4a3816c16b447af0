// Bands that grow with their text: a note marked to stretch takes the lines it needs, pushes
// what lies below it and the following bands down, moves to the next page when it does not
// fit the room left, and is split between lines when it is taller than a page, with "Page n
// of N" right on every page and every line printed once.

#include "report_fixture.h"

#include "report/pdf_output.h"
#include "report/report_error.h"

using namespace reporttest;
using report::Document;
using report::PageItem;

namespace {

constexpr double kTop = 12;           // top margin
constexpr double kBodyEnd = 279.4 - 12; // Letter less the bottom margin

QJsonObject stretching(QJsonObject element)
{
    element.insert("stretch", true);
    return element;
}

// "<prefix> 001" ... one line each.
QString numberedLines(const QString& prefix, int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
    return lines.join(QStringLiteral("\r\n"));
}

std::vector<const PageItem*> itemsStartingWith(const Document& doc, int page, const QString& prefix)
{
    std::vector<const PageItem*> found;
    for (const PageItem& item : doc.pages[size_t(page)].items)
        if (item.kind == PageItem::Kind::Text && item.text.startsWith(prefix))
            found.push_back(&item);
    return found;
}

const PageItem* itemWithText(const Document& doc, int page, const QString& text, int occurrence = 0)
{
    for (const PageItem& item : doc.pages[size_t(page)].items)
        if (item.kind == PageItem::Kind::Text && item.text == text && occurrence-- == 0)
            return &item;
    return nullptr;
}

class GrowingBandTest : public ReportFixture {};

TEST_F(GrowingBandTest, ALongNotePushesWhatLiesBelowItAndTheNextRowDown)
{
    const QString note = QStringLiteral(
        "Culvert under the road washed out in the spring flood; the shoulder on the north side "
        "settled by four inches over sixty feet and was patched with cold mix until the "
        "contractor could replace the pipe with a larger one and rebuild the ditch line on both "
        "sides, which the township trustees approved at their May meeting.");
    data::Cursor& sect = openNotes({{"A1", note}, {"A2", QStringLiteral("Gravel shoulder.")}});
    const QJsonObject o{{"bands", QJsonObject{{"detail", band(16, {
        textAt(0, 0, "Notes:", 18),
        stretching(fieldAt(20, 0, "notes", 80)),
        QJsonObject{{"type", "box"}, {"x", 19}, {"y", 0}, {"w", 82}, {"h", 6}},
        fieldAt(130, 0, "id", 20),
        textAt(0, 10, "Checked", 30)})}}}};
    const Document doc = layOut(o, sect);
    ASSERT_EQ(doc.pageCount(), 1);

    // The note's lines, one under the other from the element's top, say the whole note.
    std::vector<const PageItem*> lines;
    for (const PageItem& item : doc.pages[0].items)
        if (item.kind == PageItem::Kind::Text && std::abs(item.rect.left() - 35.0) < 0.01 &&
            item.rect.top() < kTop + 16 + 40 && item.text != QStringLiteral("Gravel shoulder."))
            lines.push_back(&item);
    ASSERT_GE(lines.size(), 4u);
    QStringList words;
    const double lineHeight = lines[0]->rect.height();
    EXPECT_GT(lineHeight, 3.0);
    // A one-line box keeps its first line where a one-line field beside it prints.
    const double pad = (5 - lineHeight) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i]->rect.top(), kTop + pad + double(i) * lineHeight, 0.001);
        EXPECT_FALSE(lines[i]->elide); // measured to fit, so drawn whole
        words << lines[i]->text;
    }
    EXPECT_EQ(words.join(QLatin1Char(' ')), note);

    const double growth = double(lines.size()) * lineHeight + 2 * pad - 5;
    // Beside the note: where the layout puts it; below it: moved down by what the note grew.
    EXPECT_NEAR(itemWithText(doc, 0, "A1")->rect.top(), kTop, 0.001);
    EXPECT_NEAR(itemWithText(doc, 0, "Notes:")->rect.top(), kTop, 0.001);
    EXPECT_NEAR(itemWithText(doc, 0, "Checked")->rect.top(), kTop + 10 + growth, 0.001);
    const PageItem* frame = nullptr;
    for (const PageItem& item : doc.pages[0].items)
        if (item.kind == PageItem::Kind::Box && !frame)
            frame = &item;
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->rect.height(), 6 + growth, 0.001);

    // The next row starts below the grown band and, with its one line, does not grow.
    const double second = kTop + 16 + growth;
    EXPECT_NEAR(itemWithText(doc, 0, "Notes:", 1)->rect.top(), second, 0.001);
    EXPECT_NEAR(itemWithText(doc, 0, "Gravel shoulder.")->rect.top(), second + pad, 0.001);
    EXPECT_NEAR(itemWithText(doc, 0, "Checked", 1)->rect.top(), second + 10, 0.001);
}

class PagedNotesTest : public GrowingBandTest {
protected:
    // Twenty short rows, a note that fits a page but not the room left on the first one, a
    // note three pages long, and a short row after it.
    Document layOutNotes()
    {
        std::vector<QByteArray> ids;
        std::vector<std::pair<const char*, QString>> rows;
        ids.reserve(23);
        for (int i = 1; i <= 23; ++i)
            ids.push_back(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
        for (int i = 0; i < 20; ++i)
            rows.emplace_back(ids[size_t(i)].constData(), QStringLiteral("ok"));
        rows.emplace_back(ids[20].constData(), numberedLines(QStringLiteral("first"), 40));
        rows.emplace_back(ids[21].constData(), numberedLines(QStringLiteral("long"), 150));
        rows.emplace_back(ids[22].constData(), QStringLiteral("last"));
        ids_ = std::move(ids);
        data::Cursor& sect = openNotes(rows);
        const QJsonObject o{
            {"bands",
             QJsonObject{{"pageHeader", band(10, {textAt(0, 0, "Section Notes")})},
                         {"detail", band(10, {fieldAt(0, 0, "id", 20), stretching(fieldAt(25, 0, "notes", 150)),
                                              fieldAt(25, 5, "'end of ' + id", 60)})},
                         {"pageFooter", band(8, {fieldAt(0, 0, "'Page ' + LTRIM(STR(_pageno)) + ' of ' + "
                                                               "LTRIM(STR(_pagetotal))")})}}}};
        return layOut(o, sect);
    }

    std::vector<QByteArray> ids_;
};

TEST_F(PagedNotesTest, ANoteMovesToTheNextPageOrIsSplitBetweenLinesAndNothingIsLost)
{
    const Document doc = layOutNotes();
    ASSERT_GE(doc.pageCount(), 4);
    const double bodyLimit = kBodyEnd - 8;

    // Page 1: the twenty short rows; the forty-line note did not fit below them.
    EXPECT_TRUE(itemWithText(doc, 0, "R20"));
    EXPECT_FALSE(itemWithText(doc, 0, "R21"));
    EXPECT_TRUE(itemsStartingWith(doc, 0, "first").empty());
    // Page 2 opens with it, whole, under the page header.
    ASSERT_TRUE(itemWithText(doc, 1, "R21"));
    EXPECT_NEAR(itemWithText(doc, 1, "R21")->rect.top(), kTop + 10, 0.001);
    EXPECT_EQ(itemsStartingWith(doc, 1, "first").size(), 40u);
    EXPECT_TRUE(itemWithText(doc, 1, "end of R21"));

    // The long note starts right below it and runs on over the next pages, each line once, in
    // order, every piece below the page header and above the footer.
    QStringList longLines;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        std::vector<const PageItem*> on = itemsStartingWith(doc, p, "long");
        std::stable_sort(on.begin(), on.end(),
                         [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
        for (const PageItem* item : on) {
            longLines << item->text;
            EXPECT_GE(item->rect.top(), kTop + 10 - 0.001);
            EXPECT_LE(item->rect.bottom(), bodyLimit + 0.001);
        }
        EXPECT_EQ(itemWithText(doc, p, QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount())) != nullptr,
                  true);
    }
    EXPECT_EQ(longLines.join(QStringLiteral("\r\n")), numberedLines(QStringLiteral("long"), 150));
    EXPECT_FALSE(itemsStartingWith(doc, 1, "long").empty()); // it did not wait for a page of its own

    // What lies below the note follows its last line, on the same page or at the top of the
    // next one, and the next row follows that.
    int lastLinePage = -1;
    for (int p = 0; p < doc.pageCount(); ++p)
        if (itemWithText(doc, p, "long 150"))
            lastLinePage = p;
    ASSERT_GE(lastLinePage, 0);
    const PageItem* lastLine = itemWithText(doc, lastLinePage, "long 150");
    const bool endOnSamePage = itemWithText(doc, lastLinePage, "end of R22") != nullptr;
    const int endPage = endOnSamePage ? lastLinePage : lastLinePage + 1;
    ASSERT_LT(endPage, doc.pageCount());
    const PageItem* end = itemWithText(doc, endPage, "end of R22");
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->rect.top(), endOnSamePage ? lastLine->rect.bottom() : kTop + 10, 0.001);
    ASSERT_TRUE(itemWithText(doc, endPage, "R23"));
    EXPECT_NEAR(itemWithText(doc, endPage, "R23")->rect.top(), end->rect.bottom(), 0.001); // the band's foot
}

TEST_F(PagedNotesTest, TheWrittenPdfHoldsEveryLineAndTheRightPageTotal)
{
    const Document doc = layOutNotes();
    const QString target = pathIn(QStringLiteral("NOTES.pdf"));
    report::writePdf(doc, pdfOptions(target));
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Pages")), QString::number(doc.pageCount()));
    const QString text = pdfText(target);
    for (int i = 1; i <= 150; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("long %1").arg(i, 3, 10, QLatin1Char('0')))) << i;
    const QString lastPage = pdfText(target, doc.pageCount());
    EXPECT_TRUE(lastPage.contains(QStringLiteral("Page %1 of %1").arg(doc.pageCount()))) << lastPage;
    EXPECT_TRUE(lastPage.contains(QStringLiteral("end of R22")));
}

TEST_F(GrowingBandTest, ATextWithoutBlanksBreaksInsideItsWordAndAnEmptyNoteDoesNotGrow)
{
    const QString unbroken = QString(400, QLatin1Char('X'));
    data::Cursor& sect = openNotes({{"A1", unbroken}, {"A2", QString()}});
    const QJsonObject o{{"bands", QJsonObject{{"detail", band(8, {stretching(fieldAt(0, 0, "notes", 40)),
                                                                 fieldAt(50, 0, "id", 20)})}}}};
    const Document doc = layOut(o, sect);
    QString joined;
    double lastBottom = 0, lineHeight = 0;
    for (const PageItem& item : doc.pages[0].items)
        if (item.text.startsWith(QLatin1Char('X'))) {
            joined += item.text;
            lastBottom = std::max(lastBottom, item.rect.bottom());
            lineHeight = item.rect.height();
        }
    EXPECT_EQ(joined, unbroken);
    // The row with no note keeps its design height: A2 prints where A1's grown band ends,
    // which keeps the room below the last line that the one-line box had.
    const double grownEnd = lastBottom + (5 - lineHeight) / 2 + 3;
    EXPECT_NEAR(itemWithText(doc, 0, "A2")->rect.top(), grownEnd, 0.001);
}

TEST_F(GrowingBandTest, APageFooterCannotGrow)
{
    const QJsonObject o{{"bands", QJsonObject{{"pageFooter", band(8, {stretching(fieldAt(0, 0, "id"))})}}}};
    try {
        report::LayoutReader::read(QJsonDocument(o).toJson(), QStringLiteral("foot.json"), layoutFolder());
        ADD_FAILURE() << "a growing page footer was accepted";
    } catch (const report::ReportError& e) {
        EXPECT_EQ(e.kind(), report::ReportError::Kind::BadLayout);
        EXPECT_TRUE(e.message().contains(QStringLiteral("page footer"))) << e.message();
    }
}

} // namespace
