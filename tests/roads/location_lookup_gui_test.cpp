// The road-location lists as a user meets them: a screen's field, the lookup key, the list
// window over the screen, a double-click on a row, and the fields the screen shows afterwards.
//
// The response log and the constituent records belong to the family's other products, whose
// screens call their own dispatchers; here a one-line dispatcher stands in for each, opening
// the list those products open for the field. The road section field goes through the road
// section screen's own dispatcher.

#include "picklist_fixture.h"
#include "screens_fixture.h"

#include "roads/road_section_lookup.h"

#include "forms/dispatcher.h"
#include "frame/nrxmpop.h"
#include "support/lookup_gui_fixture.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace roads::test {
namespace {

using testsupport::button;
using testsupport::kEsc;

// A screen over one table with a line edit per bound field (object name: the field in
// capitals), whose first field also opens its list on a right-click.
class RecordScreen : public testsupport::LookupTestScreen {
public:
    RecordScreen(const QString& table, const QStringList& fields, std::function<void(forms::LookupContext&)> dispatcher)
        : LookupTestScreen(table, fields, std::move(dispatcher))
    {
        setRightClickLookup(edit(fields.first()));
    }
};

// The dispatcher of another product, as far as one field goes.
std::function<void(forms::LookupContext&)> standIn(const char* field, const char* list)
{
    auto d = std::make_shared<forms::Dispatcher>(
        QStringLiteral("stand-in"),
        std::vector<forms::DispatchCase>{{{forms::plain(QString::fromLatin1(field))}, forms::openList(QString::fromLatin1(list))}});
    return [d](forms::LookupContext& c) { d->run(c); };
}

class LocationLookupGui : public testsupport::LookupGuiFixture<PickListFixture> {
protected:
    void TearDown() override
    {
        ws().closeAll();
        LookupGuiFixture::TearDown();
    }

    // Three road sections, so that the list has rows to choose among (in road-name order:
    // ASH ST, MAIN STREET, RIVER RD).
    void createThreeSections()
    {
        createSection();
        createSection({{"recnum", num(8)}, {"roadname", txt("RIVER RD")}, {"route", txt("CR 40")},
                       {"loccode", txt("LC-200")}, {"fromloc", txt("MILL CREEK")}, {"toloc", txt("COUNTY LINE")},
                       {"twp", txt("DEF")}, {"beglog", dec("0.0000")}, {"type", txt("GRAVEL")}});
        createSection({{"recnum", num(9)}, {"roadname", txt("ASH ST")}, {"route", txt("T-101")},
                       {"loccode", txt("LC-050")}, {"fromloc", txt("FIRST AVE")}, {"toloc", txt("SECOND AVE")},
                       {"twp", txt("GHI")}, {"beglog", dec("2.1000")}, {"type", txt("CHIP SEAL")}});
    }
};

TEST_F(LocationLookupGui, ARoadSectionPickedIntoTheResponseLogFillsItsLocation)
{
    createThreeSections();
    create(schemaOf("zlog"));
    {
        auto log = openCursor(schemaOf("zlog"), data::Buffering::None);
        addRecord(*log, {{"logno", txt("L-1")}, {"location", txt("OLD PLACE")}});
    }
    globals().set("cfcompany", txt("Halvorn County Engineer"));
    RecordScreen screen("zlog", {"rdname", "route", "loccode", "twp", "location", "toloc", "log_point"},
                        standIn("zlog.rdname", "getroad"));

    whenShown({{1}}, QStringLiteral("getroad"));
    pressIn(screen, "rdname", Qt::Key_F10);
    EXPECT_EQ(shownLists(), QStringList{"getroad"});

    // MAIN STREET, the second row by road name, with its location.
    data::Cursor& log = ws().cursor("zlog");
    EXPECT_EQ(asText(log.value("rdname")), "MAIN STREET");
    EXPECT_EQ(asText(log.value("route")), "SR 12");
    EXPECT_EQ(asText(log.value("loccode")), "LC-100");
    EXPECT_EQ(asText(log.value("twp")), "ABC");
    EXPECT_EQ(asText(log.value("location")), "ELM AVE");
    EXPECT_EQ(asText(log.value("toloc")), "OAK DR");
    EXPECT_EQ(asText(log.value("log_point")), "1.2500");
    // The screen shows what the list wrote.
    EXPECT_EQ(screen.edit("rdname")->text().trimmed(), "MAIN STREET");
    EXPECT_EQ(screen.edit("location")->text().trimmed(), "ELM AVE");
    // The list's own table is gone again; the screen's is still selected.
    EXPECT_FALSE(ws().isOpen("rdmasts"));
    EXPECT_EQ(ws().selected(), "zlog");
}

TEST_F(LocationLookupGui, EscClosesTheListAndTheRecordKeepsWhatItHad)
{
    createThreeSections();
    create(schemaOf("zlog"));
    {
        auto log = openCursor(schemaOf("zlog"), data::Buffering::None);
        addRecord(*log, {{"rdname", txt("OLD ROAD")}});
    }
    RecordScreen screen("zlog", {"rdname", "route"}, standIn("zlog.rdname", "getroad"));
    whenShown({{kEsc}}, QStringLiteral("getroad-esc"));
    pressIn(screen, "rdname", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"getroad"});
    EXPECT_EQ(asText(ws().cursor("zlog").value("rdname")), "OLD ROAD");
    EXPECT_EQ(asText(ws().cursor("zlog").value("route")), "");
}

TEST_F(LocationLookupGui, ATownshipPickedIntoARoadSectionWritesItsCodeAlone)
{
    createSection();
    create(townshipSchema());
    {
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*town, {{"unit", txt("ZZT")}, {"tname", txt("ZEBULON")}, {"city", txt("ZEB")}});
        addRecord(*town, {{"unit", txt("ASH")}, {"tname", txt("ASHFORD")}, {"city", txt("ASHFORD")}, {"state", txt("OH")}});
        addRecord(*town, {{"unit", txt("MAD")}, {"tname", txt("MADISON")}, {"city", txt("LONDON")}});
    }
    RecordScreen screen("rdmast", {"twp", "roadname", "route"}, [](forms::LookupContext& c) { poproad().run(c); });
    whenShown({{1}}, QStringLiteral("gettwp"));
    pressIn(screen, "twp", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"gettwp"});
    // Second by township name: MADISON.
    data::Cursor& section = ws().cursor("rdmast");
    EXPECT_EQ(asText(section.value("twp")), "MAD");
    EXPECT_EQ(asText(section.value("roadname")), "MAIN STREET");
    EXPECT_EQ(asText(section.value("route")), "SR 12");
    EXPECT_EQ(screen.edit("twp")->text().trimmed(), "MAD");
}

TEST_F(LocationLookupGui, AMailRoutePickedIntoAConstituentFillsTheAddress)
{
    create(schemaOf("mail"));
    create(schemaOf("zname"));
    {
        auto mail = openCursor(schemaOf("mail"), data::Buffering::None);
        addRecord(*mail, {{"city", txt("XENIA")}, {"tabval", txt("R-9")}, {"state", txt("OH")}, {"zip", txt("45385")},
                          {"twp", txt("XEN")}});
        addRecord(*mail, {{"city", txt("BEAVERCREEK")}, {"tabval", txt("R-2")}, {"state", txt("OH")},
                          {"zip", txt("45431")}, {"twp", txt("BVC")}});
        auto zname = openCursor(schemaOf("zname"), data::Buffering::None);
        addRecord(*zname, {{"lname", txt("DOE")}, {"zip", txt("99999")}});
    }
    RecordScreen screen("zname", {"city", "state", "zip", "unit", "lname"}, standIn("zname.city", "getcity"));
    whenShown({{1}}, QStringLiteral("getcity"));
    pressIn(screen, "city", Qt::Key_F10);
    EXPECT_EQ(shownLists(), QStringList{"getcity"});
    data::Cursor& person = ws().cursor("zname");
    EXPECT_EQ(asText(person.value("city")), "XENIA");
    EXPECT_EQ(asText(person.value("state")), "OH");
    EXPECT_EQ(asText(person.value("zip")), "45385");
    EXPECT_EQ(asText(person.value("unit")), "XEN");
    EXPECT_EQ(asText(person.value("lname")), "DOE");
    EXPECT_EQ(screen.edit("zip")->text().trimmed(), "45385");
}

TEST_F(LocationLookupGui, TheCompanyNameButtonOpensTheSiblingWhichHandsBackTheIdentifier)
{
    create(schemaOf("townr"));
    create(schemaOf("zlog"));
    {
        auto townr = openCursor(schemaOf("townr"), data::Buffering::None);
        addRecord(*townr, {{"unit", txt("A-100")}, {"tname", txt("ZENITH QUARRY")}, {"balance", dec("12.50")}});
        addRecord(*townr, {{"unit", txt("B-200")}, {"tname", txt("ACME PAVING")}, {"balance", dec("310.00")}});
        auto log = openCursor(schemaOf("zlog"), data::Buffering::None);
        addRecord(*log, {{"logno", txt("L-1")}});
    }
    RecordScreen screen("zlog", {"wonumber"}, standIn("zlog.wonumber", "gettwpr"));
    // "Company Name" in the list by identifier, then the first row of the list by name.
    whenShown({{button(1)}, {0}}, QStringLiteral("gettwpr"));
    pressIn(screen, "wonumber", Qt::Key_F5);
    EXPECT_EQ(shownLists(), (QStringList{"gettwpr", "gettwpr2"}));
    EXPECT_EQ(asText(ws().cursor("zlog").value("wonumber")), "B-200");
}

TEST_F(LocationLookupGui, ARightClickInTheFieldOpensItsList)
{
    createThreeSections();
    create(schemaOf("zlog"));
    {
        auto log = openCursor(schemaOf("zlog"), data::Buffering::None);
        addRecord(*log, {{"logno", txt("L-1")}});
    }
    RecordScreen screen("zlog", {"rdname", "route"}, standIn("zlog.rdname", "getroad"));
    screen.show();
    QApplication::setActiveWindow(&screen);
    whenShown({{0}}, QStringLiteral("getroad-rightclick"));
    QLineEdit* edit = screen.edit("rdname");
    emit edit->customContextMenuRequested(edit->rect().center());
    EXPECT_EQ(shownLists(), QStringList{"getroad"});
    EXPECT_EQ(asText(ws().cursor("zlog").value("rdname")), "ASH ST");
    EXPECT_EQ(asText(ws().cursor("zlog").value("route")), "T-101");
}

TEST_F(LocationLookupGui, TheSharedDispatcherFillsAWorksheetFromTheRoadAndMailRouteLists)
{
    // A crew worksheet screen of the family calls the shared dispatcher: the road name opens
    // the road list, the city the mail route list once the mail route file is there.
    createThreeSections();
    create(schemaOf("rm3head"));
    {
        auto head = openCursor(schemaOf("rm3head"), data::Buffering::None);
        addRecord(*head, {{"recnum", num(1)}});
    }
    RecordScreen screen("rm3head", {"rdname", "rtno", "bloc", "log_point", "city", "state", "zip", "twp"},
                        [](forms::LookupContext& c) { frame::nrxmpop().run(c); });

    whenShown({{2}}, QStringLiteral("getroad-worksheet"));
    pressIn(screen, "rdname", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"getroad"});
    data::Cursor& head = ws().cursor("rm3head");
    EXPECT_EQ(asText(head.value("rdname")), "RIVER RD");
    EXPECT_EQ(asText(head.value("rtno")), "CR 40");
    EXPECT_EQ(asText(head.value("bloc")), "MILL CREEK");
    EXPECT_EQ(asText(head.value("twp")), "DEF");
    EXPECT_EQ(screen.edit("bloc")->text().trimmed(), "MILL CREEK");

    // No mail route file yet: told, and no list.
    whenShown({{0}}, QStringLiteral("getcity-missing"));
    pressIn(screen, "city", Qt::Key_F5);
    EXPECT_TRUE(shownLists().isEmpty());
    EXPECT_EQ(forms::Notices::instance().last(), "Mail Routes File not found");

    create(schemaOf("mail"));
    {
        auto mail = openCursor(schemaOf("mail"), data::Buffering::None);
        addRecord(*mail, {{"city", txt("XENIA")}, {"state", txt("OH")}, {"zip", txt("45385")}, {"twp", txt("XEN")}});
    }
    whenShown({{0}}, QStringLiteral("getcity-worksheet"));
    pressIn(screen, "city", Qt::Key_F10);
    EXPECT_EQ(shownLists(), QStringList{"getcity"});
    EXPECT_EQ(asText(head.value("city")), "XENIA");
    EXPECT_EQ(asText(head.value("zip")), "45385");
    EXPECT_EQ(asText(head.value("twp")), "XEN");
    EXPECT_EQ(asText(head.value("rdname")), "RIVER RD");
}

TEST_F(LocationLookupGui, TheOwnOrderButtonReturnsTheListToItsFirstRow)
{
    create(schemaOf("townr"));
    {
        auto townr = openCursor(schemaOf("townr"), data::Buffering::None);
        for (int i = 0; i < 40; ++i)
            addRecord(*townr, {{"unit", data::Value::text(QStringLiteral("ID-%1").arg(i, 2, 10, QLatin1Char('0')))},
                               {"tname", data::Value::text(QStringLiteral("COMPANY %1").arg(99 - i))}});
    }
    globals().declare("billto", txt(""));
    int rowAfterButton = -1;
    forms::setPickListShownHook([&](forms::PickListDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            QTableView* view = dialog.view();
            view->setCurrentIndex(view->model()->index(35, 0));
            view->scrollTo(view->currentIndex());
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Sort2")), Qt::LeftButton); // "Company Name"
            rowAfterButton = view->currentIndex().row();
            QTest::keyClick(view, Qt::Key_Return);
            QTimer::singleShot(2000, &dialog, [&dialog] { dialog.reject(); });
        });
    });
    forms::LookupContext context{ws(), globals(), QStringLiteral("billto"), nullptr};
    ASSERT_TRUE(forms::runPickList(QStringLiteral("gettwpr2"), context));
    EXPECT_EQ(rowAfterButton, 0);
    // The first company by name, COMPANY 60, is identifier 39.
    EXPECT_EQ(globals().text("billto").trimmed(), "ID-39");
}

} // namespace
} // namespace roads::test
