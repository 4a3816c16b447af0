// Layouts as files: found by name whatever its case, read with their page setup, and a layout
// that cannot run refused when it is read, with a message naming the file and the fault.

#include "report_fixture.h"

#include "report/chart_element.h"
#include "report/layout_reader.h"
#include "report/report_error.h"

using namespace reporttest;
using report::ReportError;

namespace {

class LayoutTest : public ReportFixture {
protected:
    // The smallest layout these tests load: a title and one detail field, with no page entry, so a
    // test either inserts its own or gets the defaults. Each call builds a new object, which the
    // caller may change freely.
    QJsonObject minimal() const
    {
        return {{"title", "Roads"},
                {"bands", QJsonObject{{"detail", band(5, {fieldAt(0, 0, "route", 20, 5, "Route")})}}}};
    }
};

TEST_F(LayoutTest, IsFoundByNameWhateverTheCase)
{
    // The file name is in mixed case on purpose, so that neither an all-lower nor an all-upper
    // spelling of the request matches it exactly.
    writeLayout(QStringLiteral("Rdmast.json"), minimal());
    // The requests differ in case, in blanks around the name, and in whether the extension is
    // given, itself in either case.
    for (const QString& asked : {QStringLiteral("rdmast"), QStringLiteral("RDMAST"), QStringLiteral(" Rdmast "),
                                 QStringLiteral("RDMAST.json"), QStringLiteral("rdmast.JSON")}) {
        SCOPED_TRACE(asked.toStdString());
        // The path carries the name as it is spelt on disk, not as it was asked for.
        EXPECT_EQ(library().filePath(asked), QDir(layoutFolder()).filePath(QStringLiteral("Rdmast.json")));
        EXPECT_EQ(library().load(asked)->title, QStringLiteral("Roads"));
    }
    // This works on the name alone, since no FILESTAT file was written: blanks are trimmed, the
    // stem goes to upper case, and a lower-case ".json" is added unless the name already has it.
    EXPECT_EQ(report::LayoutLibrary::fileNameFor(QStringLiteral(" filestat ")), QStringLiteral("FILESTAT.json"));
    EXPECT_EQ(report::LayoutLibrary::fileNameFor(QStringLiteral("Rdmastc.json")), QStringLiteral("RDMASTC.json"));
}

TEST_F(LayoutTest, AMissingLayoutIsNamedInTheError)
{
    writeLayout(QStringLiteral("Rdmast.json"), minimal());
    // One file is in the folder, so a lookup that matched by prefix, or took a blank name to mean
    // whatever is there, would wrongly find it. "rdmastx" is the stored name with one letter more.
    for (const QString& asked : {QStringLiteral("rdmastx"), QStringLiteral(" "), QString()}) {
        try {
            library().load(asked);
            // Reached only when load returns instead of throwing; without it a layout wrongly
            // found would let the test pass.
            ADD_FAILURE() << "loaded " << asked;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::LayoutNotFound);
            EXPECT_TRUE(e.message().contains(asked.trimmed())) << e.message();
        }
    }
}

TEST_F(LayoutTest, ReadsPageSizeOrientationAndMargins)
{
    QJsonObject o = minimal();
    // All four margins differ, so a swapped pair on one axis or the other shows up in what is read
    // or adds to a different total.
    o.insert("page", QJsonObject{{"size", "Legal"},
                                 {"orientation", "landscape"},
                                 {"margins", QJsonObject{{"left", 10}, {"right", 20}, {"top", 5}, {"bottom", 25}}}});
    writeLayout(QStringLiteral("wide.json"), o);
    const auto layout = library().load(QStringLiteral("wide"));
    // The size stays Legal and the turn is kept apart as the orientation; sizeMm applies it,
    // giving the longer side as the width.
    EXPECT_EQ(layout->page.size, QPageSize::Legal);
    EXPECT_EQ(layout->page.orientation, QPageLayout::Landscape);
    // Legal is 215.9 x 355.6 mm; landscape turns it.
    EXPECT_NEAR(layout->page.sizeMm().width(), 355.6, 0.2);
    EXPECT_NEAR(layout->page.sizeMm().height(), 215.9, 0.2);
    // Left 10 and right 20 leave 325.6 mm across; top 5 and bottom 25 leave 185.9 mm down.
    EXPECT_NEAR(layout->page.usableWidth(), 355.6 - 30, 0.2);
    EXPECT_NEAR(layout->page.usableHeight(), 215.9 - 30, 0.2);

    // With no page entry at all, the layout falls back to Letter, portrait.
    writeLayout(QStringLiteral("plain.json"), minimal());
    const auto plain = library().load(QStringLiteral("plain"));
    EXPECT_EQ(plain->page.size, QPageSize::Letter);
    EXPECT_EQ(plain->page.orientation, QPageLayout::Portrait);
}

TEST_F(LayoutTest, DetailColumnsAreTheDetailFieldsLeftToRight)
{
    // The elements are written out of order: length comes first in the file but stands at x 80,
    // after route at 20 and roadname at 50. The text at x 0 is no field and must not be listed,
    // while route counts although it has no heading.
    QJsonObject o{{"bands", QJsonObject{{"detail", band(5, {fieldAt(80, 0, "length", 20, 5, "Miles"),
                                                          textAt(0, 0, "Route:"), fieldAt(20, 0, "route", 20, 5),
                                                          fieldAt(50, 0, "roadname", 30, 5, "Road Name")})}}}};
    writeLayout(QStringLiteral("cols.json"), o);
    const auto layout = library().load(QStringLiteral("cols"));
    QStringList exprs;
    for (const report::Element* e : layout->detailColumns())
        exprs << e->expression->text();
    EXPECT_EQ(exprs, (QStringList{"route", "roadname", "length"}));
}

// One faulty layout: what labels the case in a failure, and text is the raw file content, since
// some cases are not even JSON.
struct Damage {
    const char* what;
    QByteArray text;
    const char* mentions; // a part of the message that points at the fault
};

TEST_F(LayoutTest, ADamagedLayoutIsRefusedWithAClearMessage)
{
    // Each text has one fault to be named. In the right margin case x 180 plus w 20 ends at 200
    // mm, still on a Letter sheet 215.9 mm wide, so the margin has to be counted and not just the
    // paper.
    const Damage cases[] = {
        {"not JSON", "{ \"bands\": { \"detail\": ", "broken.json"},
        {"not an object", "[1, 2, 3]", "broken.json"},
        {"misspelt key", R"({"bands":{"detail":{"height":5,"elemnts":[]}}})", "elemnts"},
        {"unknown band", R"({"bands":{"details":{"height":5}}})", "details"},
        {"bad expression", R"({"bands":{"detail":{"height":5,"elements":[{"type":"field","x":0,"y":0,"w":5,"h":5,"expr":"route +"}]}}})",
         "route +"},
        {"unknown element type", R"({"bands":{"detail":{"height":5,"elements":[{"type":"sparkle","x":0,"y":0,"w":5,"h":5}]}}})",
         "sparkle"},
        {"unknown page size", R"({"page":{"size":"Foolscap"},"bands":{}})", "page size"},
        {"bad orientation", R"({"page":{"orientation":"sideways"},"bands":{}})", "orientation"},
        {"negative height", R"({"bands":{"detail":{"height":-3}}})", "height"},
        {"text as a number", R"({"bands":{"detail":{"height":5,"elements":[{"type":"text","x":"left","y":0,"w":5,"h":5,"text":"a"}]}}})",
         "x"},
        {"past the right margin", R"({"bands":{"detail":{"height":5,"elements":[{"type":"text","x":180,"y":0,"w":20,"h":5,"text":"a"}]}}})",
         "right margin"},
        {"print condition that does not parse",
         R"({"bands":{"detail":{"height":5,"printWhen":"length >","elements":[]}}})", "length >"},
        {"group without expression", R"({"groups":[{"name":"g"}],"bands":{}})", "g"},
        {"variable of an unknown calculation", R"({"variables":[{"name":"v","expr":"length","calc":"median"}],"bands":{}})",
         "median"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        // Every case overwrites the same file, so each load has to read it afresh; an earlier
        // result kept under that name would bring the wrong message.
        writeText(QDir(layoutFolder()).filePath(QStringLiteral("broken.json")), d.text);
        try {
            // Asked for in capitals, while the message must show the name on disk, broken.json.
            library().load(QStringLiteral("BROKEN"));
            ADD_FAILURE() << "a damaged layout was read";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::BadLayout);
            EXPECT_TRUE(e.message().contains(QStringLiteral("broken.json"))) << e.message();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(d.mentions))) << e.message();
        }
    }
}

TEST_F(LayoutTest, EveryShippedLayoutReads)
{
    const QDir shipped(QStringLiteral(ROADOFFICE_SOURCE_DIR "/reports"));
    const QStringList files = shipped.entryList({QStringLiteral("*.json")}, QDir::Files);
    // An empty folder or a wrong path would otherwise pass, as the loop below would have nothing
    // to check.
    ASSERT_FALSE(files.isEmpty());
    // The crash graphs draw with the chart element, which the program registers at start-up.
    report::registerChartElement(QStringLiteral("chart"), {});
    // A layout that fails is recorded and the loop goes on, so one run reports every bad file.
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        try {
            const report::Layout layout = report::LayoutReader::readFile(shipped.filePath(f));
            // Reading without an error is not enough: a layout with neither a detail nor a summary
            // band fails here.
            EXPECT_TRUE(layout.detail.present() || layout.summary.present());
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.message();
        }
    }
}

} // namespace
