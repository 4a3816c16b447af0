// The budget account, pay type, crew and user lists: active accounts only, the stems of each,
// the pay type's accounts in their three copy modes and its side variables, the bonus title,
// the users in stored order, and a user table whose other columns never leave it.

#include "work_fixture.h"

#include "forms/pick_list_model.h"

namespace work::test {
namespace {

using F = dbf::FieldDef;

// Checks the lists of budget accounts, crews, pay types and users, along with the title line shown
// above the pay types. The class adds nothing to the fixture, so each test stores its own source
// table before it opens a list. Most checks pick a row for a target and compare the complete set
// of changes; the title and the user columns are read from an open list session instead. The last
// test also registers a list of its own for a while to see that a forbidden copy is turned down.
class OfficeCodeLists : public WorkFixture {};

TEST_F(OfficeCodeLists, BudgetAccountsAndCrews)
{
    // The account 050-000 is marked N and would sort first, so leaving it out also decides what
    // row 0 is.
    source(budgetAccountSchema(), {{{"code", txt("100-200")}, {"desc", txt("ROADS")}, {"acode", txt("Y")}},
                                   {{"code", txt("050-000")}, {"desc", txt("CLOSED")}, {"acode", txt("N")}},
                                   {{"code", txt("100-210")}, {"desc", txt("ROADS OT")}, {"acode", txt("Y")}}});
    source(crewSchema(), {{{"crew", txt("EAST")}, {"foreman", txt("PUBLIC, JOHN")}}, {{"crew", txt("WEST")}}});
    // The inactive account is gone, which makes 100-200 row 0 and 100-210 row 1 for the picks
    // below.
    EXPECT_EQ(shown("getbuexp"), (QStringList{"100-200", "100-210"}));
    EXPECT_EQ(shown("getcrew"), (QStringList{"EAST", "WEST"}));
    declare({"baccount", "bcode", "bacct", "xxaccount", "bcrew"});
    caller("rm3det", {"regact", "otact"});
    caller("dwsfmast", {"otact", "crew"});
    // A variable whose name matches no stem gets nothing, while a field gets the value whatever
    // its name. That is why xxaccount expects no change and rm3det.regact does.
    const std::tuple<const char*, const char*, int, Changes> cases[] = {
        {"getbuexp", "baccount", 1, changed("", {{"baccount", "100-210"}})},
        {"getbuexp", "bcode", 1, changed("", {{"bcode", "100-210"}})},
        {"getbuexp", "bacct", 1, changed("", {{"bacct", "100-210"}})},
        {"getbuexp", "xxaccount", 1, {}}, // "account" at 3 is no stem, and a variable no field
        {"getbuexp", "rm3det.regact", 0, changed("rm3det", {{"regact", "100-200"}})},
        {"getbuexp", "dwsfmast.otact", 1, changed("dwsfmast", {{"otact", "100-210"}})},
        {"getcrew", "bcrew", 1, changed("", {{"bcrew", "WEST"}})},
        {"getcrew", "dwsfmast.crew", 0, changed("dwsfmast", {{"crew", "EAST"}})},
    };
    for (const auto& [list, target, row, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick(list, target, row), expected);
    }
}

TEST_F(OfficeCodeLists, APayTypeCarriesItsAccountsAndCategory)
{
    // OT has no regular account. This blank is what separates the copy modes: one record keeps its
    // own regact, the others have it cleared.
    source(payTypeSchema(), {{{"code", txt("OT")}, {"descript", txt("OVERTIME")}, {"otact", txt("100-210")},
                              {"costcat", txt("LABOR")}},
                             {{"code", txt("REG")}, {"descript", txt("REGULAR")}, {"regact", txt("100-200")},
                              {"otact", txt("100-210")}, {"costcat", txt("LABOR")}}});
    caller("rm3det", {"paytype", "regact", "otact"});
    caller("dwsfmast", {"paytype", "regact", "otact"});
    caller("moptab", {"paytype", "regact", "otact"});
    caller("tcpaytabx", {"code", "descript"});
    // The four names ending in 1 belong together: a pick for paytype1 also sets the cost category
    // and both accounts. The expected changes use the same capitals for COSTCAT1 as this
    // declaration.
    declare({"bpaytype", "paytype1", "COSTCAT1", "regact1", "otact1"});
    const std::tuple<const char*, int, Changes> cases[] = {
        // The line keeps an account the pay type leaves blank...
        {"rm3det.paytype", 0, changed("rm3det", {{"paytype", "OT"}, {"otact", "100-210"}})},
        {"rm3det.paytype", 1, changed("rm3det", {{"paytype", "REG"}, {"regact", "100-200"}, {"otact", "100-210"}})},
        // ...the employee and the work code take both, blank included.
        {"dwsfmast.paytype", 0, changed("dwsfmast", {{"paytype", "OT"}, {"regact", ""}, {"otact", "100-210"}})},
        {"moptab.paytype", 0, changed("moptab", {{"paytype", "OT"}, {"regact", ""}, {"otact", "100-210"}})},
        {"bpaytype", 1, changed("", {{"bpaytype", "REG"}})},
        {"paytype1", 1,
         changed("", {{"paytype1", "REG"}, {"COSTCAT1", "LABOR"}, {"regact1", "100-200"}, {"otact1", "100-210"}})},
        // A description already there stays.
        {"tcpaytabx.code", 1, changed("tcpaytabx", {{"code", "REG"}})},
    };
    for (const auto& [target, row, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getpaytp", target, row), expected);
    }
    // The earlier case found a description in place and left it. With the field blanked, the same
    // pick of REG now also writes REGULAR.
    ws().cursor("tcpaytabx").setValue("descript", txt(""));
    EXPECT_EQ(pick("getpaytp", "tcpaytabx.code", 1), changed("tcpaytabx", {{"code", "REG"}, {"descript", "REGULAR"}}));
}

TEST_F(OfficeCodeLists, TheBonusTitleShowsTheSettingOrASingleBlank)
{
    // A setting made up only of blanks counts as not set, and the result is one blank, not
    // fifteen.
    EXPECT_EQ(bonusTitle(QString(15, QLatin1Char(' '))), " ");
    EXPECT_EQ(bonusTitle(""), " ");
    // The trailing blanks of the setting stay in the title, so the comparison includes them.
    EXPECT_EQ(bonusTitle("SNOW BONUS     "), "BONUS COST CATEGORY IS SNOW BONUS     ");

    source(payTypeSchema(), {{{"code", txt("REG")}}});
    globals().set("cfbtitle", txt("SNOW BONUS     "));
    // The variable is declared before the session opens, because opening the list is expected to
    // put the title into it.
    globals().declare("BONUSTITLE", txt(""));
    forms::LookupContext context{ws(), globals(), QStringLiteral("bpaytype"), nullptr};
    {
        // The session lives only inside this block, so the check of the variable after it shows
        // that the title outlasts the list.
        forms::PickListSession session(*forms::PickListRegistry::instance().find("getpaytp"), context);
        // Must be an assertion that stops the test: calling front on an empty container is
        // undefined.
        ASSERT_EQ(session.infoTexts().size(), 1u);
        EXPECT_EQ(session.infoTexts().front().first, "BONUSTITLE");
        EXPECT_EQ(session.infoTexts().front().second, "BONUS COST CATEGORY IS SNOW BONUS     ");
    }
    EXPECT_EQ(globals().text("BONUSTITLE"), "BONUS COST CATEGORY IS SNOW BONUS     ");
}

// The family's user table may carry a sign-in secret beside the names: the list shows the
// users in stored order, and no cell, header, criterion or field ever gets the secret.
TEST_F(OfficeCodeLists, TheUserListShowsAndHandsBackOnlyTheIdentifierAndNames)
{
    const dbf::FieldList fields = {F::character("id", 20), F::character("password", 30), F::character("lastname", 25),
                                   F::character("firstname", 20), F::character("pin", 8)};
    // The table is created from this field list directly, so that it has the two extra columns
    // which the list must not show.
    dbf::TableFile::create(tablePath("zuser").toStdString(), fields);
    {
        // The cursor is confined to the block, so it is destroyed before the list opens the table.
        data::Cursor c("zuser", tablePath("zuser"), nullptr);
        // ZED is stored before AMY, the reverse of identifier order, so a list sorted by
        // identifier would fail the check below.
        add(c, {{"id", txt("ZED")}, {"password", txt("s3cret-zed")}, {"lastname", txt("ADAMS")},
                {"firstname", txt("ZOE")}, {"pin", txt("4711")}});
        add(c, {{"id", txt("AMY")}, {"password", txt("s3cret-amy")}, {"lastname", txt("ZIMMER")},
                {"firstname", txt("AMY")}, {"pin", txt("0815")}});
    }
    const forms::PickListDescription* d = forms::PickListRegistry::instance().find("getzuser");
    // The description is dereferenced below, so a missing registration has to end the test here.
    ASSERT_TRUE(d);
    forms::LookupContext context{ws(), globals(), QStringLiteral("x"), nullptr};
    {
        forms::PickListSession session(*d, context);
        forms::PickListModel& m = session.model();
        // Three of the table's five columns are offered; password and pin are the two left out.
        ASSERT_EQ(m.columnCount(), 3);
        ASSERT_EQ(m.rowCount(), 2);
        QStringList everything;
        // Collects each header and then, for each row, the display text and the tooltip. A value
        // therefore appears twice in a row, and three columns with two users give 3 * (1 + 2 * 2)
        // = 15 texts. A secret in a tooltip alone would be noticed too.
        for (int c = 0; c < m.columnCount(); ++c) {
            everything << m.headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < m.rowCount(); ++r)
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                    everything << m.data(m.index(r, c), role).toString();
        }
        EXPECT_EQ(everything, (QStringList{"User ID", "ZED", "ZED", "AMY", "AMY", "Last Name", "ADAMS", "ADAMS", "ZIMMER",
                                           "ZIMMER", "First Name", "ZOE", "ZOE", "AMY", "AMY"}));
    }
    declare({"bwho", "btake", "bxxuser", "bnone"});
    // The record has a password field on purpose: a field whose name matches a source column must
    // still receive the identifier.
    caller("rm3head", {"takeby", "password"});
    const std::pair<const char*, Changes> cases[] = {
        {"bwho", changed("", {{"bwho", "ZED"}})},
        {"btake", changed("", {{"btake", "ZED"}})},
        {"bxxuser", changed("", {{"bxxuser", "ZED"}})},
        {"bnone", {}},
        {"rm3head.takeby", changed("rm3head", {{"takeby", "ZED"}})},
        {"rm3head.password", changed("rm3head", {{"password", "ZED"}})}, // the identifier, never the secret
    };
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getzuser", target, 0), expected);
    }
    // A rule asking for another column of the row is refused, and nothing is written.
    forms::PickListDescription reaching = *d;
    // The copy gets its own name, so registering it does not replace the real list.
    reaching.name = "getzuserx";
    // The rule says that a pick for rm3head.takeby also copies the password column into the
    // record's password field, a column the list does not offer.
    reaching.handBack.companions = {{forms::plain("rm3head.takeby"), {forms::fill("password", "password")}}};
    forms::PickListRegistry::instance().add(reaching);
    forms::HandBackResult result;
    // The refusal covers the whole pick: even takeby, which getzuser fills with ZED above, stays
    // as it was.
    EXPECT_EQ(pick("getzuserx", "rm3head.takeby", 0, &result), Changes{});
    EXPECT_FALSE(result.ok());
    // The message may explain the refusal but must not quote the stored value.
    EXPECT_FALSE(result.error.contains("s3cret"));
    EXPECT_EQ(forms::Notices::instance().last(), result.error);
    // The registry is shared by the whole process, so the extra list is taken out again before
    // other tests run.
    forms::PickListRegistry::instance().remove("getzuserx");
}

} // namespace
} // namespace work::test
