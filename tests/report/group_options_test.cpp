// Group options: a group that starts each of its groups on a new page, and a group header
// repeated at the top of every page its group continues on (also above a footer that went on
// to the next page), with "Page n of N" right throughout.

#include "report_fixture.h"

using namespace reporttest;
using report::Document;

namespace {

// Letter less 12 mm margins, a 10 mm page header and an 8 mm footer: 237.4 mm of body; a 6 mm
// group header and 23 rows of 10 mm fill it but for 1.4 mm.
class GroupOptionsTest : public ReportFixture {
protected:
    data::Cursor& townships(int inFirst)
    {
        keep_.clear();
        keep_.reserve(size_t(inFirst) + 2);
        std::vector<Road> list;
        for (int i = 1; i <= inFirst + 2; ++i) {
            keep_.push_back(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
            list.push_back({keep_.back().constData(), "Road", i <= inFirst ? "A01" : (i == inFirst + 1 ? "B02" : "C03"),
                            "1.000"});
        }
        return openRoads(list);
    }

    static QJsonObject layout()
    {
        return {{"variables", QJsonArray{QJsonObject{{"name", "n"}, {"calc", "count"}, {"reset", "twp"}}}},
                {"groups", QJsonArray{QJsonObject{{"name", "twp"},
                                                  {"expr", "twp"},
                                                  {"newPage", true},
                                                  {"repeatHeader", true},
                                                  {"header", band(6, {fieldAt(0, 0, "'Township ' + twp")})},
                                                  {"footer", band(6, {fieldAt(0, 0, "'Roads ' + LTRIM(STR(n))")})}}}},
                {"bands", QJsonObject{{"pageHeader", band(10, {textAt(0, 0, "Road Listing")})},
                                      {"detail", band(10, {fieldAt(0, 0, "route", 20)})},
                                      {"pageFooter", band(8, {fieldAt(0, 0, "'Page ' + LTRIM(STR(_pageno)) + ' of ' + "
                                                                            "LTRIM(STR(_pagetotal))")})}}}};
    }

    static QStringList lines(const Document& doc, int page) { return doc.pageText(page).split(QLatin1Char('\n')); }

    std::vector<QByteArray> keep_;
};

TEST_F(GroupOptionsTest, EachGroupStartsAPageAndItsHeaderIsRepeatedWhereItContinues)
{
    data::Cursor& roads = townships(30);
    const Document doc = layOut(layout(), roads);
    ASSERT_EQ(doc.pageCount(), 4);
    EXPECT_EQ(lines(doc, 0).mid(0, 3), (QStringList{"Road Listing", "Township A01", "R001"}));
    EXPECT_EQ(lines(doc, 0).at(lines(doc, 0).size() - 2), QStringLiteral("R023"));
    // The first township goes on to page 2 under its header again, and ends there.
    EXPECT_EQ(lines(doc, 1), (QStringList{"Road Listing", "Township A01", "R024", "R025", "R026", "R027", "R028",
                                          "R029", "R030", "Roads 30", "Page 2 of 4"}));
    // The next townships each start a page of their own, though page 2 had room for them.
    EXPECT_EQ(lines(doc, 2), (QStringList{"Road Listing", "Township B02", "R031", "Roads 1", "Page 3 of 4"}));
    EXPECT_EQ(lines(doc, 3), (QStringList{"Road Listing", "Township C03", "R032", "Roads 1", "Page 4 of 4"}));
}

TEST_F(GroupOptionsTest, AFooterThatGoesOnToTheNextPageHasItsHeaderAbove)
{
    data::Cursor& roads = townships(23); // the header and 23 rows fill page 1; the footer does not fit
    const Document doc = layOut(layout(), roads);
    ASSERT_EQ(doc.pageCount(), 4);
    EXPECT_TRUE(lines(doc, 0).contains(QStringLiteral("R023")));
    EXPECT_FALSE(lines(doc, 0).contains(QStringLiteral("Roads 23")));
    EXPECT_EQ(lines(doc, 1), (QStringList{"Road Listing", "Township A01", "Roads 23", "Page 2 of 4"}));
    EXPECT_EQ(lines(doc, 2).at(1), QStringLiteral("Township B02"));
}

} // namespace
