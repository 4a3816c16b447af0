// Print conditions: a band or an element printed only where its condition holds for the row;
// a band left out takes no room (the rows after it close up), while its row still counts in
// the report's sums; a condition that does not give true or false stops the run with a
// message naming it.

#include "report_fixture.h"

#include "report/report_error.h"

using namespace reporttest;
using report::Document;

namespace {

class PrintWhenTest : public ReportFixture {
protected:
    data::Cursor& roads()
    {
        return openRoads({{"C10", "Main St", "A01", "1.000"},
                          {"C11", "Elm St", "A01", "0.500"},
                          {"C12", "Oak Rd", "B02", "2.250"},
                          {"C13", "Ash Rd", "B02", "0.250"},
                          {"C14", "Fir Ln", "B02", "1.500"}});
    }

    static QJsonObject when(QJsonObject o, const QString& condition)
    {
        o.insert("printWhen", condition);
        return o;
    }

    static double topOf(const Document& doc, int page, const QString& text)
    {
        for (const report::PageItem& item : doc.pages[size_t(page)].items)
            if (item.text == text)
                return item.rect.top();
        return -1;
    }
};

TEST_F(PrintWhenTest, ALeftOutBandTakesNoRoomAndItsRowStillCounts)
{
    data::Cursor& c = roads();
    QJsonObject detail = when(band(10, {fieldAt(0, 0, "route", 20),
                                        when(fieldAt(30, 0, "'long'", 20), "length > 2"),
                                        fieldAt(60, 0, "twp", 20)}),
                              "length >= 1");
    const QJsonObject o{
        {"variables", QJsonArray{QJsonObject{{"name", "n"}, {"calc", "count"}},
                                 QJsonObject{{"name", "miles"}, {"expr", "length"}, {"calc", "sum"}}}},
        {"groups", QJsonArray{QJsonObject{{"name", "twp"}, {"expr", "twp"},
                                          {"header", when(band(6, {fieldAt(0, 0, "'Township ' + twp")}), "twp <> 'A01'")},
                                          {"footer", band(6, {fieldAt(0, 0, "'Roads ' + LTRIM(STR(n))")})}}}},
        {"bands", QJsonObject{{"detail", detail},
                              {"summary", when(band(6, {fieldAt(0, 0, "'Miles ' + LTRIM(STR(miles, 10, 3))")}), "n > 3")}}}};
    const Document doc = layOut(o, c);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageText(0).split(QLatin1Char('\n')),
              (QStringList{"C10", "A01", "Roads 2", "Township B02", "C12", "long", "B02", "C14", "B02", "Roads 5",
                           "Miles 5.500"}));
    // Each printed band follows the one before it directly: no gap where C11 and C13 were left out.
    EXPECT_DOUBLE_EQ(topOf(doc, 0, "C10"), 12.0);
    EXPECT_DOUBLE_EQ(topOf(doc, 0, "Roads 2"), 22.0);
    EXPECT_DOUBLE_EQ(topOf(doc, 0, "Township B02"), 28.0);
    EXPECT_DOUBLE_EQ(topOf(doc, 0, "C12"), 34.0);
    EXPECT_DOUBLE_EQ(topOf(doc, 0, "C14"), 44.0);
}

TEST_F(PrintWhenTest, APageHeaderLeftOutOnTheFirstPageGivesItsRoomToTheRows)
{
    std::vector<Road> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({"C10", "Main St", "A01", "1.000"});
    data::Cursor& c = openRoads(many);
    const QJsonObject o{
        {"bands", QJsonObject{{"pageHeader", when(band(20, {textAt(0, 0, "Continued")}), "_pageno > 1")},
                              {"detail", band(10, {fieldAt(0, 0, "LTRIM(STR(_rowno))", 20)})}}}};
    const Document doc = layOut(o, c);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_DOUBLE_EQ(topOf(doc, 0, "1"), 12.0);
    EXPECT_FALSE(doc.pageText(0).contains(QStringLiteral("Continued")));
    // 255.4 mm of body: 25 rows on the first page, the rest below the header on the second.
    EXPECT_TRUE(doc.pageText(0).contains(QStringLiteral("25")));
    EXPECT_FALSE(doc.pageText(0).contains(QStringLiteral("26")));
    EXPECT_EQ(doc.pageText(1).split(QLatin1Char('\n')).first(), QStringLiteral("Continued"));
    EXPECT_DOUBLE_EQ(topOf(doc, 1, "26"), 32.0);
}

TEST_F(PrintWhenTest, AConditionThatIsNotTrueOrFalseIsNamedInTheError)
{
    data::Cursor& c = roads();
    for (const QJsonObject& detail :
         {when(band(5, {fieldAt(0, 0, "route")}), "length"),
          band(5, {when(fieldAt(0, 0, "route"), "roadname")})}) {
        const QJsonObject o{{"bands", QJsonObject{{"detail", detail}}}};
        try {
            layOut(o, c);
            ADD_FAILURE() << "no error";
        } catch (const report::ReportError& e) {
            EXPECT_EQ(e.kind(), report::ReportError::Kind::Data);
            EXPECT_TRUE(e.message().contains(QStringLiteral("detail band"))) << e.message();
            EXPECT_TRUE(e.message().contains(QStringLiteral("printWhen"))) << e.message();
        }
    }
}

} // namespace
