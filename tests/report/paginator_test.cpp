// Laying a layout out into pages over a small road table: the title, page header and footer on
// the right pages, page breaks where the body is full, group headers and footers on a
// changing key with their sums, related records, the cursor's filter and position.

#include "report_fixture.h"

#include "report/layout_reader.h"
#include "report/paginator.h"
#include "report/report_error.h"

using namespace reporttest;
using report::Document;
using report::ReportError;

namespace {

// Letter, 12 mm top and bottom: 279.4 - 24 = 255.4 mm of body; with a 10 mm page header and an
// 8 mm page footer, 237.4 mm remain, room for 23 detail rows of 10 mm.
constexpr int kRowsPerPage = 23;

class PaginatorTest : public ReportFixture {
protected:
    QJsonObject listing() const
    {
        return {
            {"title", "Road Listing"},
            {"variables", QJsonArray{QJsonObject{{"name", "sections"}, {"calc", "count"}},
                                     QJsonObject{{"name", "miles"}, {"expr", "length"}, {"calc", "sum"}},
                                     QJsonObject{{"name", "onpage"}, {"calc", "count"}, {"reset", "page"}}}},
            {"bands",
             QJsonObject{
                 {"pageHeader", band(10, {textAt(0, 0, "Road Listing")})},
                 {"detail", band(10, {fieldAt(0, 0, "route", 20), fieldAt(30, 0, "TRIM(roadname)"),
                                      fieldAt(100, 0, "_rowno", 20)})},
                 {"pageFooter", band(8, {fieldAt(0, 0, "'Page ' + LTRIM(STR(_pageno)) + ' of ' + LTRIM(STR(_pagetotal))"),
                                         fieldAt(100, 0, "'On page ' + LTRIM(STR(onpage))")})},
                 {"summary", band(10, {fieldAt(0, 0, "'Sections ' + LTRIM(STR(sections))"),
                                       fieldAt(60, 0, "'Miles ' + LTRIM(STR(miles, 10, 3))")})},
             }}};
    }

    Document run(const QJsonObject& layoutJson, data::Cursor& cursor, std::vector<report::Relation> relations = {})
    {
        const report::Layout layout =
            report::LayoutReader::read(QJsonDocument(layoutJson).toJson(), QStringLiteral("test"), layoutFolder());
        return report::Paginator::run(layout, {&ws(), &cursor, std::move(relations)});
    }

    static std::vector<Road> numberedRoads(int n)
    {
        static std::vector<QByteArray> keep;
        keep.clear();
        keep.reserve(size_t(n) * 2);
        std::vector<Road> roads;
        for (int i = 1; i <= n; ++i) {
            keep.push_back(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
            const char* route = keep.back().constData();
            keep.push_back(QStringLiteral("Road %1").arg(i).toUtf8());
            roads.push_back({route, keep.back().constData(), "A01", "1.250"});
        }
        return roads;
    }
};

TEST_F(PaginatorTest, BreaksPagesWhereTheBodyIsFullWithHeaderAndFooterOnEach)
{
    data::Cursor& roads = openRoads(numberedRoads(50));
    const Document doc = run(listing(), roads);
    ASSERT_EQ(doc.pageCount(), 3); // 23 + 23 + 4 rows and the summary
    EXPECT_EQ(doc.title, QStringLiteral("Road Listing"));
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const QStringList lines = doc.pageText(p).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QStringLiteral("Road Listing"));
        EXPECT_TRUE(lines.contains(QStringLiteral("Page %1 of 3").arg(p + 1)));
    }
    const QStringList first = doc.pageText(0).split(QLatin1Char('\n'));
    EXPECT_EQ(first[1], QStringLiteral("R001"));
    EXPECT_EQ(first[2], QStringLiteral("Road 1"));
    EXPECT_TRUE(first.contains(QStringLiteral("R023")));
    EXPECT_FALSE(first.contains(QStringLiteral("R024")));
    EXPECT_TRUE(first.contains(QStringLiteral("On page %1").arg(kRowsPerPage)));
    const QStringList second = doc.pageText(1).split(QLatin1Char('\n'));
    EXPECT_EQ(second[1], QStringLiteral("R024"));
    EXPECT_TRUE(second.contains(QStringLiteral("24"))); // _rowno goes on across pages
    const QString last = doc.pageText(2);
    EXPECT_TRUE(last.contains(QStringLiteral("R050")));
    EXPECT_TRUE(last.contains(QStringLiteral("On page 4")));
    EXPECT_TRUE(last.contains(QStringLiteral("Sections 50")));
    EXPECT_TRUE(last.contains(QStringLiteral("Miles 62.500")));
    EXPECT_FALSE(doc.pageText(1).contains(QStringLiteral("Sections")));
}

TEST_F(PaginatorTest, SheetAndMarginsPlaceTheBands)
{
    QJsonObject o = listing();
    o.insert("page", QJsonObject{{"size", "A4"},
                                 {"orientation", "landscape"},
                                 {"margins", QJsonObject{{"left", 20}, {"right", 10}, {"top", 30}, {"bottom", 15}}}});
    data::Cursor& roads = openRoads(numberedRoads(40));
    const Document doc = run(o, roads);
    // A4 landscape is 210 mm high: 210 - 45 - 18 = 147 mm, 14 rows of 10 mm a page.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_TRUE(doc.pageText(0).contains(QStringLiteral("R014")));
    EXPECT_FALSE(doc.pageText(0).contains(QStringLiteral("R015")));
    const report::PageItem& heading = doc.pages[0].items.front();
    EXPECT_EQ(heading.text, QStringLiteral("Road Listing"));
    EXPECT_DOUBLE_EQ(heading.rect.left(), 20.0);
    EXPECT_DOUBLE_EQ(heading.rect.top(), 30.0);
    // The page footer sits at the foot of the body, above the bottom margin.
    for (const report::PageItem& item : doc.pages[0].items)
        if (item.text.startsWith(QLatin1String("Page ")))
            EXPECT_NEAR(item.rect.top(), 210.0 - 15 - 8, 0.01);
}

TEST_F(PaginatorTest, GroupsPrintHeadersAndFootersOnEveryChangeOfTheirKey)
{
    data::Cursor& roads = openRoads({{"C10", "Main St", "B02", "1.000"},
                                     {"C11", "Elm St", "A01", "0.500"},
                                     {"C12", "Oak Rd", "B02", "2.250"},
                                     {"C13", "Ash Rd", "A01", "1.500"},
                                     {"C14", "Fir Ln", "C03", "0.125"}});
    roads.setOrder(QStringLiteral("twp"));
    openTowns({{"A01", "Adams"}, {"B02", "Brown"}});
    ws().select(QStringLiteral("rdmast"));
    QJsonObject o{
        {"variables", QJsonArray{QJsonObject{{"name", "twpmiles"}, {"expr", "length"}, {"calc", "sum"}, {"reset", "township"}},
                                 QJsonObject{{"name", "twproads"}, {"calc", "count"}, {"reset", "township"}},
                                 QJsonObject{{"name", "allmiles"}, {"expr", "length"}, {"calc", "sum"}}}},
        {"groups", QJsonArray{QJsonObject{
                       {"name", "township"},
                       {"expr", "twp"},
                       {"header", band(6, {fieldAt(0, 0, "'Township ' + twp + ' ' + TRIM(town.name)")})},
                       {"footer", band(6, {fieldAt(0, 0, "'Roads ' + LTRIM(STR(twproads)) + ' miles ' + LTRIM(STR(twpmiles, 10, 3))")})}}}},
        {"bands", QJsonObject{{"detail", band(5, {fieldAt(0, 0, "route")})},
                              {"summary", band(6, {fieldAt(0, 0, "'All ' + LTRIM(STR(allmiles, 10, 3))")})}}}};
    const Document doc = run(o, roads, {{QStringLiteral("town"), QStringLiteral("twp")}});
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageText(0).split(QLatin1Char('\n')),
              (QStringList{"Township A01 Adams", "C11", "C13", "Roads 2 miles 2.000",
                           "Township B02 Brown", "C10", "C12", "Roads 2 miles 3.250",
                           // a row without a related record prints its fields blank
                           "Township C03", "C14", "Roads 1 miles 0.125", "All 5.375"}));
}

TEST_F(PaginatorTest, AGroupHeaderIsNotLeftAloneAtTheFootOfAPage)
{
    // 22 rows of one township fill the page but for one row's height (23 rows fit); the next
    // township's header and first row would need 16 mm, so both go to the next page.
    std::vector<Road> list = numberedRoads(24);
    for (size_t i = 22; i < list.size(); ++i)
        list[i].twp = "B02";
    data::Cursor& roads = openRoads(list);
    QJsonObject o = listing();
    QJsonObject bands = o["bands"].toObject();
    bands.remove("summary");
    o.insert("bands", bands);
    o.insert("groups", QJsonArray{QJsonObject{{"name", "twp"}, {"expr", "twp"},
                                              {"header", band(6, {fieldAt(0, 0, "'Township ' + twp")})}}});
    const Document doc = run(o, roads);
    // The first header (6 mm) takes the room of part of a row: 22 rows then fill the page.
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList first = doc.pageText(0).split(QLatin1Char('\n'));
    EXPECT_TRUE(first.contains(QStringLiteral("R022")));
    EXPECT_FALSE(first.contains(QStringLiteral("Township B02")));
    const QStringList second = doc.pageText(1).split(QLatin1Char('\n'));
    EXPECT_EQ(second.mid(0, 3), (QStringList{"Road Listing", "Township B02", "R023"}));
}

TEST_F(PaginatorTest, RunsOverTheFilteredViewAndPutsTheCursorBack)
{
    data::Cursor& roads = openRoads(numberedRoads(6));
    roads.setFilterExpression(QStringLiteral("route >= \"R003\""), ws().context(QStringLiteral("rdmast")));
    roads.go(2);
    roads.deleteRecord(); // hidden by the set's rule, so never listed
    roads.go(4);
    roads.goTop();
    roads.skip(1);
    const int64_t before = roads.recno();
    const Document doc = run(listing(), roads);
    const QString text = doc.pageText(0);
    EXPECT_FALSE(text.contains(QStringLiteral("R001")));
    EXPECT_FALSE(text.contains(QStringLiteral("R002")));
    EXPECT_TRUE(text.contains(QStringLiteral("R003")));
    EXPECT_TRUE(text.contains(QStringLiteral("R006")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sections 4")));
    EXPECT_EQ(roads.recno(), before);
}

TEST_F(PaginatorTest, AnEmptyTablePrintsItsHeadersAndSummaryOnOnePage)
{
    data::Cursor& roads = openRoads({});
    const Document doc = run(listing(), roads);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageText(0).split(QLatin1Char('\n')),
              (QStringList{"Road Listing", "Sections 0", "Miles 0.000", "Page 1 of 1", "On page 0"}));
}

TEST_F(PaginatorTest, AnExpressionThatFailsOverTheDataNamesTheLayoutAndTheBand)
{
    data::Cursor& roads = openRoads(numberedRoads(2));
    QJsonObject o{{"bands", QJsonObject{{"detail", band(5, {fieldAt(0, 0, "nosuchfield")})}}}};
    try {
        run(o, roads);
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportError::Kind::Data);
        EXPECT_TRUE(e.message().contains(QStringLiteral("detail"))) << e.message();
        EXPECT_TRUE(e.message().contains(QStringLiteral("nosuchfield"))) << e.message();
    }
    // A relation to a table that is not open is refused before anything is laid out.
    EXPECT_THROW(run(listing(), roads, {{QStringLiteral("town"), QStringLiteral("twp")}}), ReportError);
}

} // namespace
