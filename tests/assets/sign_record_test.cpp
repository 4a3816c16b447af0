// The sign record screen and adding signs: save, revert, a refused commit, the close box, the
// table unbuffered again afterwards, the leaving rules, the legend of a typed code, the map
// address; "Add NEW Sign" with its prefill and write-back, numbering under two writers, no
// record left when numbering fails; the record screen's dispatcher; the maintenance list's
// filter applied again on activation.

#include "asset_fixture.h"

#include "assets/legend_lookup.h"
#include "assets/nrxbpop3.h"
#include "assets/sign_adding.h"
#include "assets/sign_map.h"
#include "assets/sign_record_screen.h"

#include "forms/pick_list_dialog.h"
#include "forms/seams.h"
#include "frame/markers.h"
#include "frame/numbering_routines.h"
#include "support/application.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QUrlQuery>
#include <thread>

namespace assets::test {
namespace {

class SignRecord : public AssetFixture {
protected:
    void SetUp() override
    {
        testsupport::application();
        AssetFixture::SetUp();
        auto seams = std::make_unique<forms::ScriptedSeams>();
        seams_ = seams.get();
        forms::Seams::install(std::move(seams));
        globals().set("cfsysdate", day(2024, 5, 17));
        source(signSchema(), {{{"sign_id", txt("1")}, {"sign_no", txt("N-1")}, {"road_name", txt("ELM ST")},
                               {"route_no", txt("CR 4")}, {"log_point", dec("2")}}});
    }
    void TearDown() override
    {
        setSignEditor({});
        forms::Seams::install(std::make_unique<forms::ScriptedSeams>());
        AssetFixture::TearDown();
    }
    data::Cursor& signs()
    {
        data::Cursor& c = ws().isOpen("sign2") ? ws().cursor("sign2") : ws().openPath("sign2", tablePath("sign"));
        c.goTop();
        return c;
    }
    // What another user reads from the file.
    data::Value stored(int64_t recno, const char* field)
    {
        data::Cursor c("other", tablePath("sign"), data::TableCatalog::instance().find("sign"));
        c.go(recno);
        return c.value(QString::fromLatin1(field));
    }
    static void type(SignRecordScreen& s, const char* field, const QString& text)
    {
        auto* edit = s.findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_TRUE(edit) << field;
        edit->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    forms::ScriptedSeams* seams_ = nullptr;
};

TEST_F(SignRecord, SaveCommitsRevertDiscardsAndTheTableIsUnbufferedAfterwards)
{
    data::Cursor& sign = signs();
    globals().declare("keepedit", data::Value::logical(false));
    {
        SignRecordScreen s(ws());
        s.show();
        EXPECT_EQ(sign.buffering(), data::Buffering::Table);
        EXPECT_EQ(s.windowTitle(), "SIGNA");
        EXPECT_EQ(s.Label1->text(), "Add/Update Sign Record");
        type(s, "desc", "STOP AHEAD");
        EXPECT_TRUE(stored(1, "desc").asText().trimmed().isEmpty()); // held in the buffer
        EXPECT_TRUE(s.saveAndClose());
        EXPECT_FALSE(s.isVisible());
    }
    EXPECT_EQ(stored(1, "desc").asText().trimmed(), "STOP AHEAD");
    EXPECT_TRUE(globals().get("keepedit").asLogical());
    EXPECT_EQ(sign.buffering(), data::Buffering::None);
    {
        SignRecordScreen s(ws());
        s.show();
        type(s, "desc", "YIELD");
        type(s, "log_feet", "0"); // a rule's change is discarded with the rest
        s.revertAndClose();
    }
    EXPECT_EQ(stored(1, "desc").asText().trimmed(), "STOP AHEAD");
    EXPECT_FALSE(globals().get("keepedit").asLogical());
    EXPECT_EQ(sign.buffering(), data::Buffering::None);
    EXPECT_EQ(sign.value("desc").asText().trimmed(), "STOP AHEAD");
}

TEST_F(SignRecord, ARefusedCommitKeepsTheScreenOpenWithTheChanges)
{
    signs();
    SignRecordScreen s(ws());
    s.show();
    type(s, "desc", "MINE");
    // Another user is writing the same sign right now.
    data::Cursor other("other", tablePath("sign"), data::TableCatalog::instance().find("sign"));
    other.setBuffering(data::Buffering::Row);
    other.go(1);
    other.setValue("comments", txt("THEIRS"));
    ASSERT_TRUE(other.prepareCommit());
    EXPECT_FALSE(s.saveAndClose());
    other.releasePrepared();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.outcome(), SignRecordScreen::Outcome::Editing);
    ASSERT_FALSE(seams_->messages.isEmpty());
    EXPECT_TRUE(seams_->messages.last().contains("was not saved"));
    // Once the other user is done, the same save goes through with what was typed.
    EXPECT_TRUE(s.saveAndClose());
    EXPECT_EQ(stored(1, "desc").asText().trimmed(), "MINE");
}

TEST_F(SignRecord, TheCloseBoxAsks)
{
    signs();
    const std::tuple<forms::MessageAnswer, bool, const char*> cases[] = {
        {forms::MessageAnswer::Cancel, true, ""},
        {forms::MessageAnswer::No, false, ""},
        {forms::MessageAnswer::Yes, false, "ASKED"},
    };
    for (const auto& [answer, staysOpen, stays] : cases) {
        SignRecordScreen s(ws());
        s.show();
        type(s, "desc", "ASKED");
        seams_->answers = {answer};
        s.close();
        EXPECT_EQ(s.isVisible(), staysOpen);
        EXPECT_TRUE(seams_->messages.last().contains("Save the changes"));
        if (staysOpen)
            s.revertAndClose();
        EXPECT_EQ(stored(1, "desc").asText().trimmed(), QString::fromLatin1(stays));
        EXPECT_EQ(signs().buffering(), data::Buffering::None);
    }
    // Nothing changed: it closes without asking.
    seams_->messages.clear();
    SignRecordScreen s(ws());
    s.show();
    s.close();
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(seams_->messages.isEmpty());
}

TEST_F(SignRecord, LeavingRules)
{
    data::Cursor& sign = signs();
    SignRecordScreen s(ws());
    s.show();
    type(s, "log_point", "2");
    EXPECT_EQ(asText(sign.value("log_feet")), "10560");
    type(s, "log_point", "3"); // feet already set: kept
    EXPECT_EQ(asText(sign.value("log_feet")), "10560");
    type(s, "log_point", "0");
    type(s, "log_feet", "5280");
    EXPECT_EQ(asText(sign.value("log_point")), "1");
    // Feet whose miles overflow the log point are refused with a notice.
    type(s, "log_point", "0");
    type(s, "log_feet", "9999999");
    EXPECT_EQ(asText(sign.value("log_point")), "0");
    EXPECT_TRUE(forms::Notices::instance().last().contains("999.9999"));

    // The markers.
    type(s, "sign_no", "A12");
    EXPECT_EQ(sign.value("sign_no").asText(), "A12" + QString(17, QLatin1Char(' ')));
    for (frame::Marker m : {frame::Marker::Rightb, frame::Marker::Ursko}) {
        QFile f(data::paths::toFileSystem(frame::markerPath(m, globals())));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
    }
    type(s, "sign_no", "A12");
    EXPECT_EQ(sign.value("sign_no").asText(), QString(17, QLatin1Char(' ')) + "A12");
    EXPECT_EQ(s.findChild<QLineEdit*>("sign_no")->text().trimmed(), "A12");
    type(s, "inter_rout", "5000");
    type(s, "offset", "280");
    EXPECT_EQ(asText(sign.value("log_point")), "1");
    EXPECT_EQ(asText(sign.value("log_feet")), "5280");
    type(s, "offset", "ABC");
    type(s, "inter_rout", "X");
    EXPECT_EQ(asText(sign.value("log_point")), "0");
    EXPECT_EQ(asText(sign.value("log_feet")), "0");
    s.revertAndClose();
}

TEST_F(SignRecord, ATypedMutcdCodeFillsTheSignFromItsLegend)
{
    data::Cursor& sign = signs();
    SignRecordScreen s(ws());
    s.show();
    type(s, "legend", "R1-1"); // no legend table: nothing happens, nothing said
    EXPECT_TRUE(sign.value("desc").asText().trimmed().isEmpty());
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty());
    source(legendSchema(), {{{"legend", txt("R1-1")}, {"ldesc", txt("STOP")}, {"back_color", txt("RED")}}});
    sign.setValue("back_color", txt("GREEN"));
    type(s, "legend", "R1-1");
    EXPECT_EQ(sign.value("desc").asText().trimmed(), "STOP");
    EXPECT_EQ(sign.value("back_color").asText().trimmed(), "GREEN");
    EXPECT_EQ(s.findChild<QLineEdit*>("desc")->text().trimmed(), "STOP");
    type(s, "legend", "ZZ-9");
    EXPECT_EQ(forms::Notices::instance().last(), "MUTCD code ZZ-9 is not in the legend table");
    s.revertAndClose();
    EXPECT_TRUE(sign.value("desc").asText().trimmed().isEmpty());
}

TEST_F(SignRecord, TheMapAddressIsFixedAndCarriesTheSignAsOneEncodedValue)
{
    data::Cursor& sign = signs();
    globals().set("cfaddr2", txt("XENIA, OH 45385"));
    sign.setValue("road_name", txt("MAIN & 5TH/?#x"));
    sign.setValue("inter_road", txt("OAK RD"));
    EXPECT_TRUE(viewgoo2(ws(), globals()));
    ASSERT_EQ(seams_->openedAddresses.size(), 1);
    const QUrl address = seams_->openedAddresses.first();
    EXPECT_EQ(address.scheme(), "https");
    EXPECT_EQ(address.host(), "www.google.com");
    EXPECT_EQ(address.path(), "/maps/search/");
    EXPECT_TRUE(address.fragment().isEmpty());
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(QUrl::fromPercentEncoding(query.queryItemValue("query", QUrl::FullyEncoded).toLatin1()),
              "MAIN & 5TH/?#x & OAK RD, XENIA, OH 45385");
    sign.setValue("road_name", txt(""));
    EXPECT_FALSE(viewgoo2(ws(), globals()));
    EXPECT_EQ(seams_->openedAddresses.size(), 1);
}

TEST_F(SignRecord, TheDispatcherServesEachField)
{
    for (const char* file : {"signnum", "sleg"})
        source(*data::TableCatalog::instance().find(QString::fromLatin1(file)), {});
    const std::pair<const char*, const char*> routes[] = {
        {"sign2.legend", "getsleg"},      {"sign2.mutcd3", "getsleg"},    {"sign2.type", "getstype"},
        {"sign2.mattype", "getsmatt"},    {"sign2.back_color", "getcolor"}, {"sign2.leg_color", "getcolor"},
        {"sign2.owner", "getmntre"},      {"sign2.support", "getsuptp"},  {"sign2.manuf", "getmanuf"},
        {"sign2.sign_class", "getsclas"}, {"sign2.route_no", "getroute"}, {"sign2.inter_rout", "getroute"},
        {"sign2.tourrt", "getroute"},     {"sign2.road_name", "getroad"}, {"sign2.inter_road", "getroad"},
        {"sign2.loccode", "getrdsec"},    {"sign2.fromloc", "getrdblc"},  {"sign2.subdiv", "getsubd"},
        {"sign2.unit", "gettwp"},
    };
    for (const auto& [target, list] : routes) {
        SCOPED_TRACE(target);
        QString opened;
        forms::LookupContext c{ws(), globals(), QString::fromLatin1(target), nullptr};
        nrxbpop3().run(c, [&](const QString& name, forms::LookupContext&) { opened = name; });
        EXPECT_EQ(opened, QString::fromLatin1(list));
    }
    // The sign number from its series, into the sign on the screen.
    data::Cursor& sign = signs();
    forms::LookupContext c{ws(), globals(), QStringLiteral("sign2.sign_no"), nullptr};
    EXPECT_EQ(nrxbpop3().run(c).kind, forms::DispatchResult::Kind::RanRoutine);
    EXPECT_EQ(sign.value("sign_no").asText().trimmed(), "1");
    forms::LookupContext other{ws(), globals(), QStringLiteral("sign2.lot"), nullptr};
    nrxbpop3().run(other);
    EXPECT_EQ(forms::Notices::instance().last(), "Popup selection is not available for this field");
    QFile::remove(tablePath("sleg"));
    forms::LookupContext legend{ws(), globals(), QStringLiteral("sign2.legend"), nullptr};
    nrxbpop3().run(legend);
    EXPECT_EQ(forms::Notices::instance().last(), "Sign Legend File not found");
}

// ---- adding signs ----

class AddingSigns : public SignRecord {
protected:
    // Opens the list by number as the dispatcher would and presses "Add NEW Sign".
    bool addFor(const QString& target)
    {
        forms::LookupContext context{ws(), globals(), target, nullptr};
        forms::PickListSession session(*forms::PickListRegistry::instance().find("getsignno"), context);
        return addNewSign(session, nullptr);
    }
    int64_t signCount() { return data::Cursor("n", tablePath("sign"), nullptr).recordCount(); }
};

TEST_F(AddingSigns, ANewSignIsNumberedDatedPrefilledAndItsIdentifierGoesBack)
{
    caller("rm3det", {"route", "rdname", "loccode", "bloc", "twp", "mat1", "sign_no"}, {"blog"}, {"date"});
    data::Cursor& line = ws().cursor("rm3det");
    line.setValue("mat1", txt("SIGN BLANK"));
    QString edited;
    setSignEditor([&](forms::LookupContext&, data::Cursor& sign, QWidget*) {
        edited = sign.value("sign_id").asText().trimmed();
    });
    ASSERT_TRUE(addFor("rm3det.sign_no"));
    EXPECT_EQ(edited, "2"); // above the highest identifier the table holds
    EXPECT_EQ(line.value("sign_no").asText().trimmed(), "2");
    EXPECT_EQ(stored(2, "date").asDate(), QDate(2024, 5, 17));
    EXPECT_EQ(stored(2, "mantdate").asDate(), QDate(2000, 1, 1));
    EXPECT_EQ(stored(2, "route_no").asText().trimmed(), "~");
    EXPECT_EQ(asText(stored(2, "log_point")), "1");
    EXPECT_EQ(stored(2, "cond").asText().trimmed(), "Excellent");

    // A work order gives no maintenance date; a criterion gets nothing back.
    caller("project", {"route", "roadname", "loccode", "fromloc", "twp", "sign_no"}, {"beglog"});
    ASSERT_TRUE(addFor("project.sign_no"));
    EXPECT_TRUE(stored(3, "mantdate").isEmpty());
    EXPECT_TRUE(stored(3, "cond").asText().trimmed().isEmpty());
    EXPECT_EQ(ws().cursor("project").value("sign_no").asText().trimmed(), "3");
    declare({"bsignno"});
    ASSERT_TRUE(addFor("bsignno"));
    EXPECT_EQ(globals().text("bsignno"), "~");
    EXPECT_EQ(signCount(), 4);
}

TEST_F(AddingSigns, AFailedNumberingLeavesNoRecordBehind)
{
    ASSERT_TRUE(QDir(folder()).mkdir("signidno.dbf")); // the series cannot be made
    setSignEditor([](forms::LookupContext&, data::Cursor&, QWidget*) { ADD_FAILURE() << "no sign to edit"; });
    EXPECT_FALSE(addFor("rm3det.sign_no"));
    EXPECT_EQ(signCount(), 1);
    EXPECT_FALSE(forms::Notices::instance().history().isEmpty());
}

TEST_F(AddingSigns, TwoWritersNeverGetOneIdentifier)
{
    data::Cursor first("a", tablePath("sign"), data::TableCatalog::instance().find("sign"));
    data::Cursor second("b", tablePath("sign"), data::TableCatalog::instance().find("sign"));
    QStringList a, b;
    std::thread one([&] { for (int i = 0; i < 40; ++i) a << nextSignId(first, globals()); });
    std::thread two([&] { for (int i = 0; i < 40; ++i) b << nextSignId(second, globals()); });
    one.join();
    two.join();
    QSet<QString> all;
    for (const QString& id : a + b)
        all.insert(id);
    EXPECT_EQ(all.size(), 80);
    EXPECT_FALSE(all.contains("1")); // the table's own identifiers are never given again
}

TEST_F(AddingSigns, AnEditRevertedBeforeAddingDoesNotTouchTheNewSignsIdentifier)
{
    caller("rm3det", {"sign_no"});
    // The right-click edit of sign 1, reverted, and then a new sign whose edit is reverted too.
    setSignEditor([&](forms::LookupContext& lookup, data::Cursor&, QWidget*) {
        SignRecordScreen s(lookup.workspace);
        s.show();
        type(s, "desc", "CHANGED");
        s.revertAndClose();
    });
    forms::LookupContext context{ws(), globals(), QStringLiteral("rm3det.sign_no"), nullptr};
    forms::PickListSession session(*forms::PickListRegistry::instance().find("getsignno"), context);
    ASSERT_TRUE(session.goToRow(0));
    session.description().rowAction(session, nullptr);
    EXPECT_EQ(session.cursor().buffering(), data::Buffering::None);
    ASSERT_TRUE(addNewSign(session, nullptr));
    EXPECT_EQ(ws().cursor("rm3det").value("sign_no").asText().trimmed(), "2");
    EXPECT_EQ(stored(2, "sign_id").asText().trimmed(), "2");
    EXPECT_TRUE(stored(1, "desc").asText().trimmed().isEmpty());
}

// ---- the maintenance list ----

TEST_F(SignRecord, TheMaintenanceListFollowsTheCallersSignOnActivation)
{
    source(signMaintenanceSchema(), {{{"maint_id", txt("M3")}, {"sign_id", txt("1")}, {"date", day(2024, 3, 1)}},
                                     {{"maint_id", txt("M1")}, {"sign_id", txt("1")}, {"date", day(2023, 1, 1)}},
                                     {{"maint_id", txt("M9")}, {"sign_id", txt("2")}, {"date", day(2022, 1, 1)}}});
    {
        data::Cursor c("s", tablePath("sign"), data::TableCatalog::instance().find("sign"));
        add(c, {{"sign_id", txt("2")}});
    }
    data::Cursor& callerSign = ws().openPath("sign", tablePath("sign"));
    callerSign.go(1);
    caller("zlog", {"maint_id"});
    forms::LookupContext context{ws(), globals(), QStringLiteral("zlog.maint_id"), nullptr};
    forms::PickListSession session(*forms::PickListRegistry::instance().find("getmaint"), context);
    forms::PickListDialog dialog(session);
    auto ids = [&] {
        QStringList out;
        for (int r = 0; r < session.model().rowCount(); ++r)
            out << session.model().data(session.model().index(r, 4)).toString();
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{"M1", "M3"}));
    dialog.view()->setCurrentIndex(session.model().index(1, 0));
    callerSign.go(2);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
    EXPECT_EQ(ids(), (QStringList{"M9"}));
    EXPECT_EQ(dialog.view()->currentIndex().row(), 0);
    ASSERT_TRUE(dialog.chooseRow(0));
    EXPECT_EQ(ws().cursor("zlog").value("maint_id").asText().trimmed(), "M9");
}

} // namespace
} // namespace assets::test
