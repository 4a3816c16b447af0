// The asset lists as a user meets them on the family's screens: the lookup key (F5 or F10) in
// a worksheet, work order or criteria field opens the list through the shared dispatcher, its
// "Sort by:" buttons and a real double-click pick, and the record or the variable shows what
// the pick wrote. A sign list's right-click and "Add NEW Sign" open the real sign record
// screen over the list and end with its SAVE or REVERT; the maintenance list follows the
// caller's sign each time it becomes the active window.

#include "asset_fixture.h"

#include "assets/assets_registration.h"
#include "assets/sign_adding.h"

#include "forms/seams.h"
#include "frame/family_tables.h"
#include "frame/rptform.h"
#include "support/lookup_gui_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace assets::test {
namespace {

using testsupport::button;
using testsupport::kEsc;
using testsupport::listButton;
using testsupport::LookupTestScreen;
using testsupport::rightClick;
using F = dbf::FieldDef;

// The fields of a caller record as the frame declares them for the road-location lists.
dbf::FieldList frameFields(const char* table)
{
    for (const data::TableSchema& s : frame::callerRecordSchemas())
        if (s.name == QLatin1String(table))
            return s.fields;
    ADD_FAILURE() << table;
    return {};
}

class AssetLookupGui : public testsupport::LookupGuiFixture<AssetFixture> {
protected:
    void SetUp() override
    {
        LookupGuiFixture::SetUp();
        registerRoadsideAssets(); // the real sign record screen edits the lists' signs
        forms::Seams::install(std::make_unique<forms::ScriptedSeams>());
        globals().set("cfsysdate", day(2024, 6, 3));
        source(culvertSchema(),
               {{{"culv_no", txt("C-100")}, {"typestr", txt("CULVERT")}, {"route_no", txt("CR 12")},
                 {"road_name", txt("MAIN ST")}, {"log_point", dec("1.25")}, {"loccode", txt("S-4")},
                 {"fromloc", txt("ELM")}, {"unit", txt("07")}, {"length", dec("40")}},
                {{"culv_no", txt("C-050")}, {"typestr", txt("CULVERT")}, {"route_no", txt("SR 9")},
                 {"road_name", txt("BACK RD")}, {"unit", txt("02")}},
                {{"culv_no", txt("B-200")}, {"typestr", txt("BRIDGE")}, {"road_name", txt("RIVER RD")}}});
        source(guardrailSchema(),
               {{{"guard_no", txt("G-1")}, {"route_no", txt("SR 9")}, {"road_name", txt("MAIN ST")},
                 {"log_point", dec("2.5")}, {"fromloc", txt("ELM")}, {"begfeet", num(100)}, {"endfeet", num(350)}},
                {{"guard_no", txt("G-2")}, {"route_no", txt("CR 3")}, {"road_name", txt("ASH RD")}, {"unit", txt("04")}}});
        source(signSchema(),
               {{{"sign_id", txt("7")}, {"sign_no", txt("N-7")}, {"legend", txt("W1-1")}, {"desc", txt("CURVE")},
                 {"route_no", txt("SR 9")}, {"road_name", txt("MAIN ST")}, {"log_point", dec("4.5")},
                 {"loccode", txt("S-4")}, {"fromloc", txt("ELM")}, {"unit", txt("07")}},
                {{"sign_id", txt("3")}, {"sign_no", txt("N-3")}, {"legend", txt("R1-1")}, {"desc", txt("STOP")},
                 {"road_name", txt("ASH RD")}, {"unit", txt("04")}}});
    }
    void TearDown() override
    {
        frame::RptForm::setShownHook({});
        setSignEditor({});
        LookupGuiFixture::TearDown();
    }

    forms::ScriptedSeams& seams() { return static_cast<forms::ScriptedSeams&>(forms::Seams::current()); }

    // What the user does on each record screen that comes up over a list, in order; a screen
    // still open two seconds later is closed (its close box asks, and the scripted answer is
    // Yes), so that a failing test cannot hang.
    void whenRecordScreenShown(std::vector<std::function<void(frame::RptForm&)>> steps)
    {
        screenSteps_ = std::move(steps);
        recordScreens_ = 0;
        frame::RptForm::setShownHook([this](frame::RptForm& screen) {
            const size_t n = size_t(recordScreens_++);
            QTimer::singleShot(0, &screen, [this, &screen, n] {
                if (n < screenSteps_.size())
                    screenSteps_[n](screen);
                else
                    ADD_FAILURE() << "record screen " << n << " was not expected";
                QTimer::singleShot(2000, &screen, [&screen] { screen.close(); });
            });
        });
    }
    int recordScreens() const { return recordScreens_; }

    static QString shownIn(frame::RptForm& screen, const char* field)
    {
        auto* edit = screen.findChild<QLineEdit*>(QString::fromLatin1(field));
        return edit ? edit->text().trimmed() : QStringLiteral("<no field %1>").arg(QString::fromLatin1(field));
    }
    static void typeInto(frame::RptForm& screen, const char* field, const QString& text)
    {
        auto* edit = screen.findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        QApplication::setActiveWindow(&screen);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab); // on to the next field, as a user leaves one
    }
    static void click(frame::RptForm& screen, const char* button)
    {
        auto* b = screen.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString signValue(int recno, const char* field)
    {
        data::Cursor sign("check", tablePath("sign"), nullptr);
        sign.go(recno);
        return asText(sign.value(QString::fromLatin1(field)));
    }
    int signCount()
    {
        data::Cursor sign("check", tablePath("sign"), nullptr);
        return int(sign.recordCount());
    }

private:
    std::vector<std::function<void(frame::RptForm&)>> screenSteps_;
    int recordScreens_ = 0;
};

TEST_F(AssetLookupGui, ACulvertByRoadNameFillsTheWorksheetLine)
{
    callerTable("rm3det", frameFields("rm3det"));
    LookupTestScreen screen("rm3det", {"culv_no", "route", "rdname", "blog", "twp", "length"});
    // "Road Name" opens the sibling, where MAIN ST (C-100) is the second row.
    whenShown({{button(1)}, {1}}, "getculv");
    pressIn(screen, "culv_no", Qt::Key_F5);
    EXPECT_EQ(shownLists(), (QStringList{"getculv", "getculrd"}));
    EXPECT_EQ(valueOf("rm3det.culv_no"), "C-100");
    EXPECT_EQ(valueOf("rm3det.route"), "CR 12");
    EXPECT_EQ(valueOf("rm3det.blog"), "1.25");
    EXPECT_EQ(valueOf("rm3det.length"), "40");
    EXPECT_EQ(screen.edit("rdname")->text().trimmed(), "MAIN ST");
    EXPECT_EQ(screen.edit("twp")->text().trimmed(), "07");
}

TEST_F(AssetLookupGui, ABridgeGoesToTheStructureCriterion)
{
    globals().declare("bbrid", txt(""));
    LookupTestScreen screen(QString(), {"bbrid"});
    whenShown({{0}}, "getbrdg");
    pressIn(screen, "bbrid", Qt::Key_F10);
    EXPECT_EQ(shownLists(), QStringList{"getbrdg"});
    EXPECT_EQ(valueOf("bbrid"), "B-200");
    EXPECT_EQ(screen.edit("bbrid")->text().trimmed(), "B-200");
}

TEST_F(AssetLookupGui, AGuardrailByRouteFillsTheWorksheetHeader)
{
    callerTable("rm3head", frameFields("rm3head"));
    LookupTestScreen screen("rm3head", {"guard_no", "rtno", "rdname", "log_point", "bloc"});
    // "Route" opens the sibling, where CR 3 (G-2) comes before SR 9 (G-1).
    whenShown({{button(2)}, {1}}, "getguard");
    pressIn(screen, "guard_no", Qt::Key_F5);
    EXPECT_EQ(shownLists(), (QStringList{"getguard", "getgrdrt"}));
    EXPECT_EQ(valueOf("rm3head.guard_no"), "G-1");
    EXPECT_EQ(valueOf("rm3head.rtno"), "SR 9");
    EXPECT_EQ(valueOf("rm3head.log_point"), "2.5");
    EXPECT_EQ(screen.edit("bloc")->text().trimmed(), "ELM");
}

TEST_F(AssetLookupGui, ASignByMutcdCodeGivesTheLineItsIdentifierAndLocation)
{
    callerTable("rm3det", frameFields("rm3det"));
    LookupTestScreen screen("rm3det", {"sign_no", "route", "rdname", "blog", "loccode"});
    // "MUTCD" (the fifth button) opens the sibling: R1-1 (sign 3), then W1-1 (sign 7).
    whenShown({{button(4)}, {1}}, "getsignno");
    pressIn(screen, "sign_no", Qt::Key_F5);
    EXPECT_EQ(shownLists(), (QStringList{"getsignno", "getsignmu"}));
    EXPECT_EQ(valueOf("rm3det.sign_no"), "7"); // the identifier, not the sign number
    EXPECT_EQ(valueOf("rm3det.route"), "SR 9");
    EXPECT_EQ(valueOf("rm3det.blog"), "4.5");
    EXPECT_EQ(screen.edit("loccode")->text().trimmed(), "S-4");
}

// A right-click edits the highlighted sign on the record screen and the list stays open; "Add
// NEW Sign" then adds a sign prefilled from the line, edits it on the record screen, and the
// line receives the new sign's identifier.
TEST_F(AssetLookupGui, ARightClickEditsASignAndAddNewSignGivesTheLineTheNewOne)
{
    callerTable("rm3det", frameFields("rm3det"));
    LookupTestScreen screen("rm3det", {"sign_no", "route", "rdname"});
    whenShown({{rightClick(1), listButton(0)}}, "getsignno-edit");
    QStringList seen;
    whenRecordScreenShown({
        [&](frame::RptForm& signa) {
            seen << shownIn(signa, "sign_id");
            typeInto(signa, "comments", QStringLiteral("POST LEANING"));
            click(signa, "cmdsave");
        },
        [&](frame::RptForm& signa) {
            seen << shownIn(signa, "sign_id") << shownIn(signa, "route_no") << shownIn(signa, "road_name");
            testsupport::expectWholeScreen(signa, shots(), QStringLiteral("signa-new"));
            click(signa, "cmdrevert");
        },
    });
    {
        data::Cursor line("line", tablePath("rm3det"), nullptr);
        line.go(1);
        line.setValue(QStringLiteral("route"), txt("CR 40"));
        line.setValue(QStringLiteral("rdname"), txt("OAK LN"));
    }
    pressIn(screen, "sign_no", Qt::Key_F5);

    EXPECT_EQ(recordScreens(), 2);
    EXPECT_EQ(shownLists(), QStringList{"getsignno"});
    // Row 1 by sign number is N-7, identifier 7; it is saved with the comment.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], "7");
    EXPECT_EQ(signValue(1, "comments"), "POST LEANING");
    // The new sign is the next identifier above the highest one in the table, prefilled from
    // the line, and stays although its edit was reverted; the line holds its identifier.
    EXPECT_EQ(seen[1], "8");
    EXPECT_EQ(seen[2], "CR 40");
    EXPECT_EQ(seen[3], "OAK LN");
    ASSERT_EQ(signCount(), 3);
    EXPECT_EQ(signValue(3, "sign_id"), "8");
    EXPECT_EQ(signValue(3, "date"), "2024-06-03");
    EXPECT_EQ(valueOf("rm3det.sign_no"), "8");
    EXPECT_EQ(screen.edit("sign_no")->text().trimmed(), "8");
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join(QLatin1Char('\n')).toStdString();
}

// Esc after a right-click edit closes the list with nothing written to the line.
TEST_F(AssetLookupGui, EscAfterARightClickEditWritesNothing)
{
    callerTable("rm3det", frameFields("rm3det"));
    LookupTestScreen screen("rm3det", {"sign_no", "route"});
    whenShown({{rightClick(0), kEsc}}, "getsignno-esc");
    whenRecordScreenShown({[](frame::RptForm& signa) { click(signa, "cmdrevert"); }});
    pressIn(screen, "sign_no", Qt::Key_F10);
    EXPECT_EQ(recordScreens(), 1);
    EXPECT_EQ(valueOf("rm3det.sign_no"), "");
    EXPECT_EQ(valueOf("rm3det.route"), "");
    EXPECT_EQ(signCount(), 2);
}

// The maintenance list, opened by a screen that holds the sign table: only the records of the
// caller's sign, by date; moving the caller to another sign while the list is open and coming
// back to the list shows that sign's records, from the first row.
TEST_F(AssetLookupGui, TheMaintenanceListFollowsTheCallersSignWhenActivatedAgain)
{
    source(signMaintenanceSchema(),
           {{{"maint_id", txt("M-2")}, {"sign_id", txt("7")}, {"date", day(2024, 5, 1)}, {"rep_cause1", txt("WIND")}},
            {{"maint_id", txt("M-1")}, {"sign_id", txt("7")}, {"date", day(2023, 2, 1)}, {"rep_cause1", txt("CRASH")}},
            {{"maint_id", txt("M-9")}, {"sign_id", txt("3")}, {"date", day(2024, 1, 9)}, {"rep_cause1", txt("FADED")}}});
    callerTable("signmat", {F::character("maint_id", 10), F::character("sign_id", 20)});
    data::Cursor& sign = ws().openPath("sign", tablePath("sign"));
    sign.go(1); // sign 7
    LookupTestScreen screen("signmat", {"maint_id", "sign_id"},
                            [](forms::LookupContext& c) { forms::runPickList(QStringLiteral("getmaint"), c); });
    LookupTestScreen elsewhere(QString(), {});
    QStringList firstOpen, afterActivation;
    forms::setPickListShownHook([&](forms::PickListDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            QTableView* view = dialog.view();
            for (int r = 0; r < view->model()->rowCount(); ++r)
                firstOpen << view->model()->index(r, 4).data().toString().trimmed();
            testsupport::expectWholeScreen(dialog, shots(), QStringLiteral("getmaint-0"));
            testsupport::expectColumnsReadable(*view);
            view->setCurrentIndex(view->model()->index(1, 0));
            // Another window becomes active, the caller moves to sign 3, the list is active again.
            elsewhere.show();
            QApplication::setActiveWindow(&elsewhere);
            sign.go(2);
            QApplication::setActiveWindow(&dialog);
            QApplication::processEvents();
            for (int r = 0; r < view->model()->rowCount(); ++r)
                afterActivation << view->model()->index(r, 4).data().toString().trimmed();
            EXPECT_EQ(view->currentIndex().row(), 0);
            testsupport::doubleClickOn(view, 0);
            QTimer::singleShot(2000, &dialog, [&dialog] { dialog.reject(); });
        });
    });
    pressIn(screen, "maint_id", Qt::Key_F10);
    EXPECT_EQ(firstOpen, (QStringList{"M-1", "M-2"}));
    EXPECT_EQ(afterActivation, QStringList{"M-9"});
    EXPECT_EQ(valueOf("signmat.maint_id"), "M-9");
    EXPECT_EQ(screen.edit("maint_id")->text().trimmed(), "M-9");
}

} // namespace
} // namespace assets::test
