// A report over a table where another program stored asterisks in a number field (its
// overflow marker): the run prints that value empty (the bare field as stored) and goes on,
// the variables leave the record out, and the user is told once which table, record and
// field it was. A sum grown past what a number holds stops the run with the report's error.

#include "report_fixture.h"

#include "forms/notices.h"
#include "report/report_error.h"

using namespace reporttest;
using report::ReportError;

namespace {

class UnreadableNumberReport : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        forms::Notices::instance().clear();
    }

    // Writes the field's bytes of one record in place, as another program leaves them.
    void patchField(const QString& alias, int64_t recno, const QString& field, const QByteArray& bytes)
    {
        ws().close(alias);
        const QString path = QDir(dataFolder()).filePath(alias + QStringLiteral(".dbf"));
        qint64 at = 0;
        {
            auto t = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Shared, true);
            for (const dbf::FieldDef& f : t->fields())
                if (QString::fromStdString(f.name).compare(field, Qt::CaseInsensitive) == 0)
                    at = t->header().headerLength + (recno - 1) * t->header().recordLength + f.offset;
        }
        ASSERT_GT(at, 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(at);
        file.write(bytes);
    }

    static QStringList noticesNaming(const QString& what)
    {
        QStringList out;
        for (const QString& n : forms::Notices::instance().history())
            if (n.contains(what))
                out << n;
        return out;
    }
};

TEST_F(UnreadableNumberReport, TheValuePrintsEmptyTheRunGoesOnAndTheUserIsToldOnce)
{
    openRoads({{"R1", "Oak", "A01", "1.250"}, {"R2", "Elm", "A01", "2.000"}, {"R3", "Ash", "A01", "0.500"}});
    patchField(QStringLiteral("rdmast"), 2, QStringLiteral("length"), "*******");
    data::Cursor& roads = ws().openPath(QStringLiteral("rdmast"), QDir(dataFolder()).filePath(QStringLiteral("rdmast.dbf")));
    ws().select(QStringLiteral("rdmast"));
    QJsonObject longOnly = textAt(150, 0, "long", 20);
    longOnly["printWhen"] = "length > 1";
    // Reading the page total lays the report out more than once: still one notice.
    const QJsonObject layout{
        {"variables", QJsonArray{QJsonObject{{"name", "miles"}, {"expr", "length"}, {"calc", "sum"}},
                                 QJsonObject{{"name", "longer"}, {"expr", "length > 0.4"}, {"calc", "count"}}}},
        {"bands", QJsonObject{{"detail", band(6, {fieldAt(0, 0, "route", 20), fieldAt(30, 0, "rdmast.length", 30),
                                                  fieldAt(70, 0, "'=' + STR(length, 7, 3)", 40), longOnly})},
                              {"pageFooter", band(6, {fieldAt(0, 0, "'of ' + LTRIM(STR(_pagetotal))")})},
                              {"summary", band(6, {fieldAt(0, 0, "'Miles ' + LTRIM(STR(miles, 10, 3))"),
                                                   fieldAt(60, 0, "'Longer ' + LTRIM(STR(longer))")})}}}};
    const report::Document doc = layOut(layout, roads);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = doc.pageText(0);
    // Every row printed; the bare field as stored, the computed text blank.
    EXPECT_TRUE(text.contains(QStringLiteral("R1\n1.250\n=  1.250\nlong"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("R2\n*******\nlong\nR3"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("R3\n0.500\n=  0.500"))) << text;
    EXPECT_FALSE(text.contains(QStringLiteral("=  2.000"))) << text;
    // The variables go on without the record.
    EXPECT_TRUE(text.contains(QStringLiteral("Miles 1.750"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("Longer 2"))) << text;

    const QStringList told = noticesNaming(QStringLiteral("record 2"));
    ASSERT_EQ(told.size(), 1) << forms::Notices::instance().history().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("rdmast"))) << told.front();
    EXPECT_TRUE(told.front().contains(QStringLiteral("length"))) << told.front();

    // A table without such a value tells nothing.
    forms::Notices::instance().clear();
    patchField(QStringLiteral("rdmast"), 2, QStringLiteral("length"), "  2.000");
    data::Cursor& mended = ws().openPath(QStringLiteral("rdmast"), QDir(dataFolder()).filePath(QStringLiteral("rdmast.dbf")));
    EXPECT_TRUE(layOut(layout, mended).pageText(0).contains(QStringLiteral("Miles 3.750")));
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty()) << forms::Notices::instance().last();
}

TEST_F(UnreadableNumberReport, ASumPastWhatANumberHoldsIsTheReportsErrorNamingTheVariable)
{
    const QString path = QDir(dataFolder()).filePath(QStringLiteral("big.dbf"));
    dbf::TableFile::create(path.toStdString(), {dbf::FieldDef::numeric("amount", 19)});
    data::Cursor& big = ws().openPath(QStringLiteral("big"), path);
    for (int i = 0; i < 2; ++i) {
        big.appendBlank();
        big.setValue(QStringLiteral("amount"), dec("9000000000000000000"));
    }
    const QJsonObject layout{
        {"variables", QJsonArray{QJsonObject{{"name", "total"}, {"expr", "amount"}, {"calc", "sum"}}}},
        {"bands", QJsonObject{{"detail", band(6, {fieldAt(0, 0, "amount", 60)})}}}};
    try {
        layOut(layout, big);
        ADD_FAILURE() << "the sum did not fail";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportError::Kind::Data);
        EXPECT_TRUE(e.message().contains(QStringLiteral("total"))) << e.message();
        EXPECT_TRUE(e.message().contains(QStringLiteral("overflow"))) << e.message();
    }
}

} // namespace
