// The spreadsheet output read back with openpyxl: one column per detail field of the layout in
// column order, headed by its caption, one row per record of the view, cells of their own
// types; and a file that cannot be written reported without a half file.

#include "report_fixture.h"

#include "report/layout_reader.h"
#include "report/report_error.h"
#include "report/xlsx_output.h"

#include <QDate>
#include <QFileInfo>

using namespace reporttest;
using report::ReportError;

namespace {

class XlsxOutputTest : public ReportFixture {
protected:
    report::Layout layout() const
    {
        // Fields out of column order, a text and a page-header field that are no columns, and
        // a field without caption (headed by its expression).
        const QJsonObject o{
            {"title", "Road Master File"},
            {"bands",
             QJsonObject{{"pageHeader", band(10, {fieldAt(0, 0, "cfcompany")})},
                         {"detail", band(5, {fieldAt(120, 0, "opened", 20, 5, "Opened"),
                                             textAt(0, 0, "Route:", 10),
                                             fieldAt(10, 0, "route", 15, 5, "Route"),
                                             fieldAt(30, 0, "TRIM(roadname)", 40, 5, "Road Name"),
                                             fieldAt(75, 0, "town.name", 30, 5, "Township"),
                                             fieldAt(105, 0, "length", 15),
                                             fieldAt(145, 0, "paved", 10, 5, "Paved")})}}}};
        return report::LayoutReader::read(QJsonDocument(o).toJson(), QStringLiteral("rdmast"), layoutFolder());
    }
};

TEST_F(XlsxOutputTest, ColumnsFollowTheDetailFieldsAndCellsKeepTheirTypes)
{
    data::Cursor& roads = openRoads({{"C10", "Main St   ", "B02", "1.000"},
                                     {"C11", "Elm St", "A01", "0.505"},
                                     {"C12", "Oak Rd", "Z99", "12.250"}});
    roads.go(1);
    roads.setValue(QStringLiteral("opened"), data::Value::date(QDate(1998, 6, 30)));
    roads.setValue(QStringLiteral("paved"), data::Value::logical(true));
    roads.go(3);
    roads.deleteRecord();
    roads.go(2);
    openTowns({{"A01", "Adams"}, {"B02", "Brown"}});

    const QString target = pathIn(QStringLiteral("RDMAST.xlsx"));
    const int64_t rows = report::writeLayoutXlsx(layout(), {&ws(), &roads, {{QStringLiteral("town"), QStringLiteral("twp")}}},
                                                 target);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(roads.recno(), 2); // the cursor is put back
    EXPECT_EQ(xlsxRows(target), (QStringList{
                                    "Road Master File",
                                    "Route|Road Name|Township|length|Opened|Paved",
                                    "C10|Main St|Brown|n:1|1998-06-30|TRUE",
                                    "C11|Elm St|Adams|n:0.505||FALSE",
                                }));
}

TEST_F(XlsxOutputTest, AnEmptyViewGivesTheHeadingsAlone)
{
    data::Cursor& roads = openRoads({{"C10", "Main St", "B02", "1.000"}});
    roads.setFilterExpression(QStringLiteral("twp == \"X\""), ws().context(QStringLiteral("rdmast")));
    openTowns({});
    const QString target = pathIn(QStringLiteral("none.xlsx"));
    EXPECT_EQ(report::writeLayoutXlsx(layout(), {&ws(), &roads, {{QStringLiteral("town"), QStringLiteral("twp")}}}, target),
              0);
    EXPECT_EQ(xlsxRows(target).mid(1), QStringList{QStringLiteral("Route|Road Name|Township|length|Opened|Paved")});
}

TEST_F(XlsxOutputTest, AFileThatCannotBeWrittenIsReported)
{
    data::Cursor& roads = openRoads({{"C10", "Main St", "B02", "1.000"}});
    openTowns({});
    const report::ReportSource source{&ws(), &roads, {{QStringLiteral("town"), QStringLiteral("twp")}}};
    EXPECT_THROW(report::writeLayoutXlsx(layout(), source, pathIn(QStringLiteral("missing/x.xlsx"))), ReportError);

    const QString blocked = pathIn(QStringLiteral("blocked.xlsx"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    try {
        report::writeLayoutXlsx(layout(), source, blocked);
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportError::Kind::Output);
        EXPECT_TRUE(e.message().contains(QStringLiteral("blocked.xlsx"))) << e.message();
    }
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    const QStringList left = QDir(folder()).entryList(QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

TEST_F(XlsxOutputTest, ALayoutWithoutDetailFieldsIsRefused)
{
    data::Cursor& roads = openRoads({{"C10", "Main St", "B02", "1.000"}});
    const QJsonObject o{{"bands", QJsonObject{{"detail", band(5, {textAt(0, 0, "nothing")})}}}};
    const report::Layout l = report::LayoutReader::read(QJsonDocument(o).toJson(), QStringLiteral("bare"), layoutFolder());
    try {
        report::writeLayoutXlsx(l, {&ws(), &roads, {}}, pathIn(QStringLiteral("bare.xlsx")));
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("bare"))) << e.message();
    }
    EXPECT_FALSE(QFileInfo::exists(pathIn(QStringLiteral("bare.xlsx"))));
}

} // namespace

namespace {

TEST_F(XlsxOutputTest, RowsWhoseDetailBandIsLeftOutAreNotExported)
{
    data::Cursor& roads = openRoads({{"C10", "Main St", "B02", "1.000"},
                                     {"C11", "Elm St", "A01", "0.500"},
                                     {"C12", "Oak Rd", "B02", "2.250"}});
    const QJsonObject o{{"bands", QJsonObject{{"detail", QJsonObject{{"height", 5},
                                                                    {"printWhen", "twp = 'B02'"},
                                                                    {"elements", QJsonArray{fieldAt(0, 0, "route", 20, 5, "Route")}}}}}}};
    const report::Layout l = report::LayoutReader::read(QJsonDocument(o).toJson(), QStringLiteral("b02"), layoutFolder());
    const QString target = pathIn(QStringLiteral("B02.xlsx"));
    EXPECT_EQ(report::writeLayoutXlsx(l, {&ws(), &roads, {}}, target), 2);
    EXPECT_EQ(xlsxRows(target), (QStringList{"b02", "Route", "C10", "C12"}));
}

} // namespace
