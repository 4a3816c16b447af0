// A related table's rows under each row of the report (one to many): every child whose key
// equals the row's key, in the child's order, with header and footer only where there are
// children, bare names reading the child and alias.field the report's row; page breaks among
// the children keep the page's own bands on the report's row; a table that is not open or keys
// that can never meet stop the run with a message.

#include "report_fixture.h"

#include "report/report_error.h"

using namespace reporttest;
using report::Document;

namespace {

class RelatedRowsTest : public ReportFixture {
protected:
    // rdhist: route C(6), note C(30), in the order given (no index).
    data::Cursor& openHistory(const std::vector<std::pair<const char*, QString>>& rows)
    {
        const QString path = QDir(dataFolder()).filePath(QStringLiteral("rdhist.dbf"));
        dbf::TableFile::create(path.toStdString(),
                               {dbf::FieldDef::character("route", 6), dbf::FieldDef::character("note", 30)});
        data::Cursor& c = ws().openPath(QStringLiteral("rdhist"), path);
        for (const auto& [route, note] : rows) {
            c.appendBlank();
            c.setValue(QStringLiteral("route"), txt(QString::fromUtf8(route)));
            c.setValue(QStringLiteral("note"), txt(note));
        }
        return c;
    }

    static QJsonObject layout(const QString& key = QStringLiteral("route"))
    {
        return {{"related", QJsonArray{QJsonObject{
                                {"alias", "rdhist"},
                                {"key", key},
                                {"childKey", "route"},
                                {"header", band(6, {textAt(10, 0, "History")})},
                                {"detail", band(8, {fieldAt(10, 0, "TRIM(note)"), fieldAt(80, 0, "TRIM(rdmast.roadname)")})},
                                {"footer", band(6, {textAt(10, 0, "End of history")})}}}},
                {"bands", QJsonObject{{"pageHeader", band(10, {fieldAt(0, 0, "'Roads from ' + TRIM(roadname)")})},
                                      {"detail", band(8, {fieldAt(0, 0, "route", 20)})},
                                      {"pageFooter", band(8, {fieldAt(0, 0, "'Page ' + LTRIM(STR(_pageno)) + ' of ' + "
                                                                            "LTRIM(STR(_pagetotal)) + ' ' + route")})}}}};
    }
};

TEST_F(RelatedRowsTest, EachRowIsFollowedByItsOwnChildrenInTheChildsOrder)
{
    data::Cursor& roads = openRoads({{"C10", "Main St", "A01", "1.000"},
                                     {"C11", "Elm St", "A01", "0.500"},
                                     {"C12", "Oak Rd", "B02", "2.250"}});
    data::Cursor& history = openHistory({{"C12", "graded"},
                                         {"C10", "patched"},
                                         {"C1", "not a road of the report"},
                                         {"C10", "sealed"},
                                         {"C12", "ditch cleaned"},
                                         {"C99", "no such road"}});
    history.go(3);
    ws().select(QStringLiteral("rdmast"));
    const Document doc = layOut(layout(), roads);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageText(0).split(QLatin1Char('\n')),
              (QStringList{"Roads from Main St", "C10", "History", "patched", "Main St", "sealed", "Main St",
                           "End of history", "C11", "C12", "History", "graded", "Oak Rd", "ditch cleaned", "Oak Rd",
                           "End of history", "Page 1 of 1 C12"}));
    EXPECT_EQ(history.recno(), 3); // put back
}

TEST_F(RelatedRowsTest, ChildrenRunOnToTheNextPagesUnderThePagesOwnBands)
{
    data::Cursor& roads = openRoads({{"C10", "Main St", "A01", "1.000"}, {"C12", "Oak Rd", "B02", "2.250"}});
    std::vector<std::pair<const char*, QString>> rows;
    for (int i = 1; i <= 40; ++i)
        rows.emplace_back("C10", QStringLiteral("visit %1").arg(i));
    openHistory(rows);
    ws().select(QStringLiteral("rdmast"));
    const Document doc = layOut(layout(), roads);
    // 237.4 mm of body: the row, the header and 27 children on page 1; the rest on page 2.
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList second = doc.pageText(1).split(QLatin1Char('\n'));
    EXPECT_EQ(second.first(), QStringLiteral("Roads from Main St"));
    EXPECT_EQ(second.at(1), QStringLiteral("visit 28"));
    EXPECT_TRUE(second.contains(QStringLiteral("visit 40")));
    EXPECT_TRUE(second.contains(QStringLiteral("C12")));
    EXPECT_TRUE(doc.pageText(0).contains(QStringLiteral("Page 1 of 2 C10")));
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of 2 C12")));
}

TEST_F(RelatedRowsTest, ATableThatIsNotOpenOrKeysThatCannotMeetAreReported)
{
    data::Cursor& roads = openRoads({{"C10", "Main St", "A01", "1.000"}});
    struct Case {
        const char* what;
        bool openChild;
        QString key;
        QString alias;
        const char* mentions;
    };
    const Case cases[] = {
        {"child not open", false, QStringLiteral("route"), QStringLiteral("rdhist"), "rdhist is not open"},
        {"number against text", true, QStringLiteral("length"), QStringLiteral("rdhist"), "childKey route gives a text"},
        {"the report's own table", true, QStringLiteral("route"), QStringLiteral("rdmast"), "another alias"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.openChild && !ws().find(QStringLiteral("rdhist")))
            openHistory({{"C10", "patched"}});
        ws().select(QStringLiteral("rdmast"));
        QJsonObject o = layout(c.key);
        QJsonObject related = o["related"].toArray().first().toObject();
        related.insert("alias", c.alias);
        o.insert("related", QJsonArray{related});
        try {
            layOut(o, roads);
            ADD_FAILURE() << "no error";
        } catch (const report::ReportError& e) {
            EXPECT_EQ(e.kind(), report::ReportError::Kind::Data);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.message();
        }
    }
}

} // namespace
