// The shipped road listing "Rdmast" run over a small road table with its township names, to a
// PDF: its pages, the texts a reader finds on them, the summary's count and miles. The pages
// are also drawn to the test's temporary folder for a look.

#include "report_fixture.h"

#include "report/paginator.h"
#include "report/pdf_output.h"

#include <QDate>
#include <QRegularExpression>

using namespace reporttest;

namespace {

// Adds a wider road table to the fixture, with the columns of the shipped layouts, and runs those
// layouts from the source tree instead of ones written by the test.
class ShippedLayoutTest : public ReportFixture {
protected:
    // Creates rdmast with n records whose values depend only on the record's index, so the tests
    // can work out the expected texts and totals. Unlike openRoads it adds no order and does not
    // select the table; a caller that needs either does so itself.
    data::Cursor& openRoadSections(int n)
    {
        const QString path = QDir(dataFolder()).filePath(QStringLiteral("rdmast.dbf"));
        // sec, surfmat, truckpct and inspector are never set below, so they stay as appendBlank
        // leaves them.
        dbf::TableFile::create(
            path.toStdString(),
            {dbf::FieldDef::character("route", 7),    dbf::FieldDef::character("roadname", 32),
             dbf::FieldDef::numeric("length", 8, 3),  dbf::FieldDef::character("loccode", 15),
             dbf::FieldDef::character("subdiv", 30),  dbf::FieldDef::character("fromloc", 30),
             dbf::FieldDef::character("toloc", 30),   dbf::FieldDef::character("twp", 3),
             dbf::FieldDef::numeric("beglog", 8, 4),  dbf::FieldDef::numeric("endlog", 8, 4),
             dbf::FieldDef::character("distrct", 1),  dbf::FieldDef::numeric("width", 6, 2),
             dbf::FieldDef::date("indate"),           dbf::FieldDef::character("type", 15),
             dbf::FieldDef::character("class", 20),   dbf::FieldDef::character("cond", 1),
             dbf::FieldDef::date("inspdue"),          dbf::FieldDef::numeric("adt", 6),
             dbf::FieldDef::memo("notes"),            dbf::FieldDef::character("roaddir", 2),
             dbf::FieldDef::character("snroute", 7),  dbf::FieldDef::numeric("sec", 3),
             dbf::FieldDef::character("surfmat", 1),  dbf::FieldDef::numeric("truckpct", 3),
             dbf::FieldDef::character("inspector", 5)});
        data::Cursor& c = ws().openPath(QStringLiteral("rdmast"), path);
        const char* const names[] = {"Bethel Church Rd", "Cedar Run Rd", "Dutch Hollow Rd", "Elm Grove Ln",
                                     "Fox Chase Dr", "Gravel Pit Rd", "Hickory Ridge Rd"};
        const char* const towns[] = {"010", "020", "030"};
        // For i = 4 the record is route T-105, Fox Chase Dr, township 020, loccode 020-005, length
        // 2.254, indate 5 April 2023 and adt 390. The remainder by 28 keeps the day valid in April
        // for any n. The fraction 250 + i has three digits, as the length field does, only up to i
        // = 749.
        for (int i = 0; i < n; ++i) {
            c.appendBlank();
            auto set = [&c](const char* f, const data::Value& v) { c.setValue(QString::fromLatin1(f), v); };
            set("route", txt(QStringLiteral("T-%1").arg(101 + i)));
            set("roadname", txt(QString::fromLatin1(names[i % 7])));
            set("loccode", txt(QStringLiteral("%1-%2").arg(towns[i % 3]).arg(i + 1, 3, 10, QLatin1Char('0'))));
            set("subdiv", txt(i % 2 ? QStringLiteral("Maple Hills") : QString()));
            set("fromloc", txt(QStringLiteral("SR 4")));
            set("toloc", txt(QStringLiteral("County Line Rd")));
            set("twp", txt(QString::fromLatin1(towns[i % 3])));
            set("beglog", dec("0.0000"));
            set("endlog", data::Value::number(*dbf::Decimal::parse(QStringLiteral("%1.%2").arg(1 + i % 3).arg(250 + i).toStdString())));
            set("length", data::Value::number(*dbf::Decimal::parse(QStringLiteral("%1.%2").arg(1 + i % 3).arg(250 + i).toStdString())));
            set("distrct", txt(QStringLiteral("2")));
            set("width", dec("18.50"));
            set("indate", data::Value::date(QDate(2023, 4, 1 + i % 28)));
            set("inspdue", data::Value::date(QDate(2025, 4, 1 + i % 28)));
            set("type", txt(QStringLiteral("Chip Seal")));
            set("class", txt(QStringLiteral("Local Collector")));
            set("cond", txt(QStringLiteral("G")));
            set("adt", num(350 + 10 * i));
            set("notes", txt(i == 0 ? QStringLiteral("Culvert at log 0.8 replaced in 2022; ditch cleaned on both sides.")
                                    : QString()));
            set("roaddir", txt(QStringLiteral("NS")));
            set("snroute", txt(QStringLiteral("S%1").arg(1 + i % 4)));
        }
        return c;
    }
};

// Takes the listing from layout to PDF with nine sections, three in each township, and reads the
// result back with the PDF tools.
TEST_F(ShippedLayoutTest, TheRoadListingPrintsEverySectionWithItsTownshipAndTotals)
{
    // ROADOFFICE_SOURCE_DIR is joined to the path as a string literal at compile time. The
    // fixture's own library() looks in the temporary layouts folder and would not find the shipped
    // files.
    report::LayoutLibrary shipped(QStringLiteral(ROADOFFICE_SOURCE_DIR "/reports"));
    const auto layout = shipped.load(QStringLiteral("rdmast"));
    data::Cursor& roads = openRoadSections(9);
    // The layout reads the township's name as `town.tname`.
    const QString townPath = QDir(dataFolder()).filePath(QStringLiteral("town.dbf"));
    // openTowns cannot serve here, because it calls the name column name and not tname.
    dbf::TableFile::create(townPath.toStdString(),
                           {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("tname", 40)});
    data::Cursor& town = ws().openPath(QStringLiteral("town"), townPath);
    // Both pairs deduce to two const char pointers, whatever the length of the names, which lets
    // them share one initializer list. Township 030 is left out on purpose, for the check further
    // down.
    for (const auto& [unit, name] : {std::pair{"010", "Adams Township"}, std::pair{"020", "Brown Township"}}) {
        town.appendBlank();
        town.setValue(QStringLiteral("unit"), txt(QString::fromLatin1(unit)));
        town.setValue(QStringLiteral("tname"), txt(QString::fromLatin1(name)));
    }
    town.addOrder({QStringLiteral("unit"), QStringLiteral("unit"), false, {}});
    town.setOrder(QStringLiteral("unit"));
    // The run starts with the road table selected, whichever area was selected while town was
    // opened and filled.
    ws().select(QStringLiteral("rdmast"));

    // The relation ties town to the roads through the road's twp, so a record with twp 010 prints
    // Adams Township.
    const report::Document doc =
        report::Paginator::run(*layout, {&ws(), &roads, {{QStringLiteral("town"), QStringLiteral("twp")}}});
    // At least two pages are needed for the checks on the first and the last page to look at
    // different ones.
    ASSERT_GE(doc.pageCount(), 2);
    const QString target = pathIn(QStringLiteral("RDMAST.pdf"));
    report::PdfOptions o;
    o.target = target;
    o.creator = QStringLiteral("Halvorn County Engineer");
    report::writePdf(doc, o);

    EXPECT_EQ(pdfInfo(target, QStringLiteral("Pages")), QString::number(doc.pageCount()));
    // pdfText counts pages from 1, while Document::pageText counts from 0.
    const QString first = pdfText(target, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Road Master File")));
    EXPECT_TRUE(first.contains(QStringLiteral("Halvorn County Engineer")));
    EXPECT_TRUE(first.contains(QStringLiteral("T-101")));
    EXPECT_TRUE(first.contains(QStringLiteral("Bethel Church Rd")));
    EXPECT_TRUE(first.contains(QStringLiteral("010 Adams Township")));
    EXPECT_TRUE(first.contains(QStringLiteral("Culvert at log 0.8")));
    // The last route may fall on any page, so the text of all pages is searched together.
    QString all;
    for (int p = 1; p <= doc.pageCount(); ++p)
        all += pdfText(target, p);
    EXPECT_TRUE(all.contains(QStringLiteral("T-109")));
    EXPECT_TRUE(all.contains(QStringLiteral("030"))); // a township without a record prints its code alone

    // pdftoppm does not create its output folder. The images are no part of the result: nothing
    // below checks them, and they go when the fixture's temporary folder is removed.
    QDir().mkpath(QDir(folder()).filePath(QStringLiteral("shots")));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QString::number(doc.pageCount()), target, QDir(folder()).filePath(QStringLiteral("shots/rdmast"))});
    const QString last = pdfText(target, doc.pageCount());
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("Sections: +9")))) << last;
    // The lengths run 1.250, 2.251, 3.252 and so on to 3.258. The whole miles add up to 18 and the
    // fractions to 2.286, which makes 20.286; the pattern accepts that or its value rounded to two
    // decimals, 20.29.
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("Miles: +20\\.(29|286)\\b")))) << last;
}

// Uses the single-record form with two sections, of which only the first has a note too long for
// one page.
TEST_F(ShippedLayoutTest, TheRoadFormPrintsALongNoteWholeAndContinuesItOnTheNextPage)
{
    report::LayoutLibrary shipped(QStringLiteral(ROADOFFICE_SOURCE_DIR "/reports"));
    const auto layout = shipped.load(QStringLiteral("rdmastde"));
    data::Cursor& roads = openRoadSections(2);
    QStringList note;
    for (int i = 1; i <= 30; ++i)
        note << QStringLiteral("Visit %1: shoulder graded and ditch cleaned on the north side.").arg(i);
    // Filling the table left the cursor on the second record, so it has to go back before the note
    // is stored. This replaces the short culvert note of record 1.
    roads.go(1);
    roads.setValue(QStringLiteral("notes"), txt(note.join(QStringLiteral("\r\n"))));

    const report::Document doc = report::Paginator::run(*layout, {&ws(), &roads, {}});
    const QString target = pathIn(QStringLiteral("RDMASTDE.pdf"));
    report::writePdf(doc, pdfOptions(target));

    // The first section's form runs onto a second page for the rest of its notes; the second
    // section's form starts a page of its own.
    ASSERT_EQ(doc.pageCount(), 3);
    // The note may break between pages at any line, so each visit is looked for in the joined
    // text. The colon in the searched text keeps Visit 1 from matching Visit 10.
    QString all;
    for (int p = 1; p <= doc.pageCount(); ++p)
        all += pdfText(target, p);
    for (int i = 1; i <= 30; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("Visit %1: shoulder graded").arg(i))) << i;
    // Together these fix where the note ends: its last line is on page 2, and page 3 holds the
    // second section with nothing carried over from the first.
    EXPECT_TRUE(pdfText(target, 2).contains(QStringLiteral("Visit 30:")));
    EXPECT_TRUE(pdfText(target, 3).contains(QStringLiteral("T-102")));
    EXPECT_FALSE(pdfText(target, 3).contains(QStringLiteral("Visit")));
}

} // namespace
