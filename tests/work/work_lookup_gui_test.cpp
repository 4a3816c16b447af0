// One list of each kind as a user meets it: a worksheet, crew, employee or criteria field of
// a screen, the lookup key (F5 or F10) through the shared dispatcher, the list's window over
// the screen, its "Sort by:" buttons where it has them, a real double-click on a row, and what
// the screen shows afterwards. Each list's window is kept as a picture and checked for cut
// labels and controls lying over each other.

#include "work_fixture.h"

#include "support/lookup_gui_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace work::test {
namespace {

using RecordScreen = testsupport::LookupTestScreen;
using testsupport::button;
using testsupport::kEsc;

// Plays a user's lookup from key press to filled field, once for each kind of list. A test opens a
// caller table or declares a variable, builds a screen on it, and tells whenShown what to do in
// the list before pressIn sends the key, since the list has closed again by the time pressIn
// returns. In such a script each inner brace is one window: button(n) presses a sort button, a
// plain number picks that row counted from 0, and kEsc leaves. The checks then read both the
// record, through valueOf, and the screen's edit, as a fill must reach both.
class WorkLookupGui : public testsupport::LookupGuiFixture<WorkFixture> {
protected:
    void SetUp() override
    {
        LookupGuiFixture::SetUp();
        globals().set("curapp", txt("M"));
        // SNW3 carries "N" under M and so drops out while curapp is "M". By description that
        // leaves Mowing in row 0 and Patching in row 1.
        source(workCodeSchema(), {{{"opno", txt("MOW1")}, {"opcode", num(310)}, {"opdesc", txt("Mowing")}},
                                  {{"opno", txt("PAT2")}, {"opcode", num(120)}, {"opdesc", txt("Patching")}},
                                  {{"opno", txt("SNW3")}, {"opcode", num(450)}, {"opdesc", txt("Snow removal")}, {"m", txt("N")}}});
        source(employeeSchema(), {{{"initial01", txt("JQP")}, {"name01", txt("PUBLIC, JOHN")}, {"emp01", txt("100")},
                                   {"rate01", dec("22.50")}, {"otrate", dec("33.75")}, {"paytype", txt("REG")}},
                                  {{"initial01", txt("ABC")}, {"name01", txt("CARTER, AMY")}, {"emp01", txt("300")}}});
        // The order is chosen so that sorting matters: by road name ASH ST (WO-100) comes before
        // MAIN STREET (WO-200), the reverse of how they are stored.
        source(workOrderSchema(), {{{"workord", txt("WO-200")}, {"recnum", num(12)}, {"pdesc", txt("Culvert repair")},
                                    {"wodate", day(2024, 3, 1)}, {"route", txt("SR 12")}, {"roadname", txt("MAIN STREET")},
                                    {"replacev", dec("15000")}, {"loccode", txt("LC-100")}, {"fromloc", txt("ELM AVE")},
                                    {"toloc", txt("OAK DR")}},
                                   {{"workord", txt("WO-100")}, {"recnum", num(30)}, {"pdesc", txt("Ditching")},
                                    {"wodate", day(2024, 5, 1)}, {"roadname", txt("ASH ST")}, {"route", txt("CR 40")}}});
        source(vendorSchema(), {{{"vendorno", num(1001)}, {"supnam", txt("ACME PAVING")}, {"contact", txt("JO SMITH")},
                                 {"compdate", day(2025, 1, 31)}, {"hphone", txt("555-0101")}, {"fax", txt("555-0102")},
                                 {"ad1", txt("1 MAIN ST")}, {"city", txt("XENIA")}, {"acode", txt("Y")}},
                                {{"vendorno", num(990)}, {"supnam", txt("ZENITH QUARRY")}, {"acode", txt("Y")}}});
        source(responseLogSchema(), {{{"logno", txt("L-1")}, {"date", day(2024, 4, 2)}, {"callinst", txt("POTHOLE")},
                                      {"rdname", txt("MAIN STREET")}, {"wonumber", txt("WO-200")}},
                                     {{"logno", txt("L-2")}, {"date", day(2024, 1, 15)}, {"rdname", txt("ASH ST")}}});
        // Number and date disagree on purpose: worksheet 3 is first by number, worksheet 7 (1
        // February) first by date.
        source(worksheetSchema(), {{{"recnum", num(7)}, {"date", day(2024, 2, 1)}, {"project", txt("WO-9")},
                                    {"rdname", txt("RIVER RD")}, {"special", txt("SP-2")}},
                                   {{"recnum", num(3)}, {"date", day(2024, 3, 1)}, {"rdname", txt("ASH ST")}}});
        source(projectCodeSchema(), {{{"special", txt("SP-2")}, {"desc", txt("BRIDGE DECK")}, {"bridge", txt("B-2")}},
                                     {{"special", txt("SP-1")}, {"desc", txt("ZONE PAINT")}, {"culv_no", txt("C-5")}}});
        source(payTypeSchema(), {{{"code", txt("REG")}, {"descript", txt("REGULAR")}, {"regact", txt("100-200")},
                                  {"otact", txt("100-210")}, {"costcat", txt("LABOR")}}});
        // Stored order puts AMY in row 1, whereas an order by id would put ZED there.
        source(userSchema(), {{{"id", txt("ZED")}, {"lastname", txt("ADAMS")}, {"firstname", txt("ZOE")}},
                              {{"id", txt("AMY")}, {"lastname", txt("ZIMMER")}, {"firstname", txt("AMY")}}});
        // vendorno is text in this table, unlike the numeric field of the vendor table, hence txt
        // and not num.
        source(constituentSchema(), {{{"lname", txt("DOE")}, {"fname", txt("JANE")}, {"supnam", txt("DOE FARMS")},
                                      {"wphone", txt("555-0401")}, {"vendorno", txt("1001")}, {"city", txt("XENIA")}}});
    }
};

using F = dbf::FieldDef;

TEST_F(WorkLookupGui, AWorkCodeSortedByDescriptionFillsBothCodesOfTheLine)
{
    callerTable("rm3det", {F::character("opno", 6), F::numeric("workcode", 5)});
    RecordScreen screen("rm3det", {"opno", "workcode"});
    // "Description" opens the sibling; its second row, with curapp M hiding SNW3, is Patching.
    whenShown({{button(2)}, {1}}, "getopno");
    pressIn(screen, "opno", Qt::Key_F5);
    // Two names show that this button replaced the window with a sibling list and did not re-sort
    // the first one.
    EXPECT_EQ(shownLists(), (QStringList{"getopno", "getopdsc"}));
    EXPECT_EQ(valueOf("rm3det.opno"), "PAT2");
    EXPECT_EQ(valueOf("rm3det.workcode"), "120");
    // The user picked from the opno field, so this shows that the companion's edit is refreshed
    // too, not just the one that had the focus.
    EXPECT_EQ(screen.edit("workcode")->text().trimmed(), "120");
}

TEST_F(WorkLookupGui, AnEmployeeByNameBecomesTheCrewsForeman)
{
    callerTable("rm3crew", {F::character("crew", 10), F::character("foreman", 30)});
    RecordScreen screen("rm3crew", {"foreman", "crew"});
    // The sibling sorts by name, CARTER before PUBLIC, so row 1 is PUBLIC, JOHN.
    whenShown({{button(2)}, {1}}, "getemp");
    pressIn(screen, "foreman", Qt::Key_F10);
    EXPECT_EQ(shownLists(), (QStringList{"getemp", "getemp2n"}));
    EXPECT_EQ(valueOf("rm3crew.foreman"), "PUBLIC, JOHN");
    EXPECT_EQ(screen.edit("foreman")->text().trimmed(), "PUBLIC, JOHN");
}

TEST_F(WorkLookupGui, AWorkOrderResortedInPlaceFillsTheWorksheetHeader)
{
    callerTable("rm3head", worksheetSchema().fields);
    RecordScreen screen("rm3head", {"project", "rdname", "rtno", "estnum"});
    // "Road Name" re-sorts the same window: ASH ST first.
    whenShown({{button(0), 0}}, "getwork");
    pressIn(screen, "project", Qt::Key_F5);
    // A single name, because this list sorts within its own window. That is also why the script
    // has one inner brace holding both the button and the row.
    EXPECT_EQ(shownLists(), QStringList{"getwork"});
    EXPECT_EQ(valueOf("rm3head.project"), "WO-100");
    EXPECT_EQ(valueOf("rm3head.rdname"), "ASH ST");
    // estnum takes the work order's recnum, 30 for WO-100.
    EXPECT_EQ(valueOf("rm3head.estnum"), "30");
    EXPECT_EQ(screen.edit("rtno")->text().trimmed(), "CR 40");
}

TEST_F(WorkLookupGui, AVendorByNumberFillsTheWorksheetHeadersVendor)
{
    callerTable("rm3head", worksheetSchema().fields);
    RecordScreen screen("rm3head", {"vendorno", "vendnam", "ad1", "city", "phone"});
    // Vendor 990 is row 0 in number order, so row 1 is 1001.
    whenShown({{1}}, "getvend");
    pressIn(screen, "vendorno", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"getvend"});
    EXPECT_EQ(valueOf("rm3head.vendorno"), "1001");
    EXPECT_EQ(screen.edit("vendnam")->text().trimmed(), "ACME PAVING");
    EXPECT_EQ(screen.edit("phone")->text().trimmed(), "555-0101");
}

TEST_F(WorkLookupGui, ACallByDateFillsTheWorksheetLine)
{
    callerTable("rm3det", {F::character("logno", 10), F::character("rdname", 32), F::character("project", 10)});
    RecordScreen screen("rm3det", {"logno", "rdname", "project"});
    // By date the call of 15 January, L-2, comes first, so row 1 is L-1 of 2 April.
    whenShown({{button(0), 1}}, "getzlgm2");
    pressIn(screen, "logno", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"getzlgm2"});
    EXPECT_EQ(valueOf("rm3det.logno"), "L-1");
    // The worksheet line's project is the call's wonumber.
    EXPECT_EQ(screen.edit("project")->text().trimmed(), "WO-200");
}

TEST_F(WorkLookupGui, AWorksheetNumberGoesToTheCriterion)
{
    // Declared before the screen is built, as the edit and the pick both refer to this variable by
    // name.
    globals().declare("brecnum", txt(""));
    // The empty alias ties the screen to variables and not to a record.
    RecordScreen screen(QString(), {"brecnum"});
    whenShown({{button(3), 0}}, "getdwsws"); // by date: worksheet 7 first
    pressIn(screen, "brecnum", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"getdwsws"});
    EXPECT_EQ(valueOf("brecnum"), "7");
    EXPECT_EQ(screen.edit("brecnum")->text().trimmed(), "7");
}

TEST_F(WorkLookupGui, AProjectCodeByDescriptionFillsTheBlankStructureNumbers)
{
    callerTable("rm3det", {F::character("special", 10), F::character("bridge", 20), F::character("culv_no", 20)});
    RecordScreen screen("rm3det", {"special", "bridge", "culv_no"});
    // In the sibling BRIDGE DECK sorts before ZONE PAINT, so row 0 is SP-2. In code order row 0
    // would be SP-1 and the checks below would fail.
    whenShown({{button(1)}, {0}}, "getrm3cd");
    pressIn(screen, "special", Qt::Key_F5);
    EXPECT_EQ(shownLists(), (QStringList{"getrm3cd", "getrm3c2"}));
    EXPECT_EQ(valueOf("rm3det.special"), "SP-2");
    EXPECT_EQ(screen.edit("bridge")->text().trimmed(), "B-2");
}

TEST_F(WorkLookupGui, APayTypeShowsTheBonusTitleAndCarriesItsAccounts)
{
    // The trailing blanks are deliberate: the title shown in the window is expected to keep them.
    globals().set("cfbtitle", txt("SNOW BONUS     "));
    globals().declare("BONUSTITLE", txt(""));
    callerTable("dwsfmast", employeeSchema().fields);
    RecordScreen screen("dwsfmast", {"paytype", "regact", "otact"});
    QString titleShown;
    // Starts as true, so the check below fails if the title box is never found and this is never
    // set.
    bool titleEditable = true;
    // A hook of its own replaces whenShown here, because the test has to read a box inside the
    // list's window while it is open.
    forms::setPickListShownHook([&](forms::PickListDialog& d) {
        if (auto* title = d.findChild<QLineEdit*>("BONUSTITLE")) {
            titleShown = title->text();
            titleEditable = title->isEnabled();
        }
        // The zero delay puts the picture and the clicks off until control is back in the event
        // loop, when the window can be drawn and can take mouse input.
        QTimer::singleShot(0, &d, [this, &d] {
            testsupport::expectWholeScreen(d, shots(), "getpaytp-0");
            const QModelIndex index = d.view()->model()->index(0, 0);
            const QPoint at = d.view()->visualRect(index).center();
            // A real double-click begins with an ordinary click, so both are sent to the same
            // point in the middle of the first row's cell.
            QTest::mouseClick(d.view()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(d.view()->viewport(), Qt::LeftButton, {}, at);
            // If the double-click picks nothing, this closes the list after two seconds, so the
            // test fails on its checks and does not hang. The timer belongs to the dialog and goes
            // with it.
            QTimer::singleShot(2000, &d, [&d] { d.reject(); });
        });
    });
    pressIn(screen, "paytype", Qt::Key_F5);
    EXPECT_EQ(titleShown, "BONUS COST CATEGORY IS SNOW BONUS     ");
    EXPECT_FALSE(titleEditable);
    EXPECT_EQ(valueOf("dwsfmast.paytype"), "REG");
    EXPECT_EQ(screen.edit("regact")->text().trimmed(), "100-200");
    EXPECT_EQ(screen.edit("otact")->text().trimmed(), "100-210");
}

TEST_F(WorkLookupGui, AUserInStoredOrderGoesToTheCriterion)
{
    globals().declare("bxxuser", txt(""));
    RecordScreen screen(QString(), {"bxxuser"});
    // No sort button is pressed, so row 1 is the second user as stored.
    whenShown({{1}}, "getzuser");
    pressIn(screen, "bxxuser", Qt::Key_F10);
    EXPECT_EQ(shownLists(), QStringList{"getzuser"});
    EXPECT_EQ(valueOf("bxxuser"), "AMY");
}

TEST_F(WorkLookupGui, AConstituentByLastNameFillsTheWorksheetHeader)
{
    callerTable("rm3head", worksheetSchema().fields);
    RecordScreen screen("rm3head", {"lname", "fname", "vendnam", "city"});
    whenShown({{0}}, "getzlnam");
    pressIn(screen, "lname", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"getzlnam"});
    EXPECT_EQ(valueOf("rm3head.lname"), "DOE");
    // vendnam is filled from the constituent's supnam, not looked up in the vendor table.
    EXPECT_EQ(screen.edit("vendnam")->text().trimmed(), "DOE FARMS");
    EXPECT_EQ(screen.edit("city")->text().trimmed(), "XENIA");
}

// Leaving with Esc must write neither the key field nor its companion.
TEST_F(WorkLookupGui, EscClosesAListAndTheRecordKeepsWhatItHad)
{
    callerTable("rm3det", {F::character("opno", 6), F::numeric("workcode", 5)});
    RecordScreen screen("rm3det", {"opno", "workcode"});
    whenShown({{kEsc}}, "getopno-esc");
    pressIn(screen, "opno", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"getopno"});
    EXPECT_EQ(valueOf("rm3det.opno"), "");
    // An empty numeric field reads as "0", so this is the untouched value and not a code that was
    // filled in.
    EXPECT_EQ(valueOf("rm3det.workcode"), "0");
}

} // namespace
} // namespace work::test
