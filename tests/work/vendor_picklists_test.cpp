// The vendor lists over a small vendor table: active vendors only, each stem of both lists in
// its order with the fixed side variables, and every caller record's fills (the account only
// into a blank code), in both comparison settings where they differ.

#include "work_fixture.h"

namespace work::test {
namespace {

using F = dbf::FieldDef;

// Runs whole picks in the two vendor lists, getvend by number and getname by name, and compares
// what each pick changed with a table of expected changes. Every test starts from the four vendors
// SetUp stores, then declares the variables or opens the records that its targets name, and only
// then picks. A target without a dot is a variable, while alias.field is a field of an open
// record, and the keys of the expected maps follow the same rule. The vendor picked is ACME PAVING
// throughout, so both lists' tables expect the same values and differ in which fields get them.
class VendorLists : public WorkFixture {
protected:
    // The ACME row gives hphone, fax, wphone and phone four different endings, 0101 to 0104, so an
    // expected value tells which vendor field a fill was taken from. Keep them distinct when
    // changing the data. The last two rows cover both ways of not being active, an "N" and a blank
    // acode.
    void SetUp() override
    {
        WorkFixture::SetUp();
        // By number: 990 ZENITH, 1001 ACME; by name: ACME, ZENITH. The others are not active.
        source(vendorSchema(),
               {{{"vendorno", num(1001)}, {"supnam", txt("ACME PAVING")}, {"contact", txt("JO")},
                 {"hphone", txt("555-0101")}, {"fax", txt("555-0102")}, {"vend14c", txt("V14-ACME")},
                 {"account", txt("300-400")}, {"ad1", txt("1 MAIN ST")}, {"ad2", txt("SUITE 2")},
                 {"city", txt("XENIA")}, {"state", txt("OH")}, {"zip", txt("45385")}, {"fname", txt("JO")},
                 {"lname", txt("SMITH")}, {"wphone", txt("555-0103")}, {"phone", txt("555-0104")},
                 {"email", txt("jo@acme.test")}, {"fedid", txt("31-1234567")}, {"mcode", txt("S")},
                 {"acode", txt("Y")}},
                {{"vendorno", num(990)}, {"supnam", txt("ZENITH QUARRY")}, {"acode", txt("Y")}},
                {{"vendorno", num(500)}, {"supnam", txt("BYGONE SUPPLY")}, {"acode", txt("N")}},
                {{"vendorno", num(700)}, {"supnam", txt("CASUAL CO")}, {"acode", txt("")}}});
    }
    // A caller record of text fields, with the vendor number fields numeric as the family keeps them.
    data::Cursor& record(const char* alias, std::initializer_list<const char*> texts,
                         std::initializer_list<const char*> numbers = {})
    {
        // Numeric fields are seven digits wide and text fields forty characters, enough for each
        // value these tests write, so no expectation has to allow for a cut or refused value.
        dbf::FieldList fields;
        for (const char* f : numbers)
            fields.push_back(F::numeric(f, 7));
        for (const char* f : texts)
            fields.push_back(F::character(f, 40));
        return caller(QString::fromLatin1(alias), fields);
    }
};

// A blank acode keeps a vendor out just as "N" does, so CASUAL CO is missing from both lists along
// with BYGONE SUPPLY.
TEST_F(VendorLists, OnlyActiveVendorsAreListedInEitherOrder)
{
    // The order is numeric: 990 comes before 1001, while a comparison as plain text would put
    // "1001" first.
    EXPECT_EQ(shown("getvend"), (QStringList{"990", "1001"}));
    EXPECT_EQ(shown("getname"), (QStringList{"ACME PAVING", "ZENITH QUARRY"}));
}

// Whole maps are compared, so a reported change that the table does not list fails a case just as
// a missing one does.
TEST_F(VendorLists, CriteriaOfTheNumberListWithTheirSideVariables)
{
    // The partners (ccode, ncode, dphone) are declared along with the targets, because the table
    // expects to find their values after the list has closed.
    declare({"bvendor", "ev7", "cnumx", "cnum", "ccode", "nnum", "ncode", "bnum", "bsupx", "xsup", "esup", "fsup",
             "tsup", "xvend", "dsupx", "dsupname", "dphone"});
    // Targets such as ev7, bsupx and dsupx carry an extra character to show that the start of the
    // name decides. In the dsupname case target and side variable are the same: it takes 1001
    // first and the name then replaces it, so only ACME PAVING is expected. The dsupx case before
    // it leaves the same name and phone, yet they count as changes again, so each pick must be
    // judged on its own.
    const std::pair<const char*, Changes> cases[] = {
        {"bvendor", changed("", {{"bvendor", "1001"}})}, // "bv": two letters, not "b" alone
        {"ev7", changed("", {{"ev7", "1001"}})},
        // The fixed pair, not the longer name itself.
        {"cnumx", changed("", {{"cnum", "1001"}, {"ccode", "V14-ACME"}})},
        {"nnum", changed("", {{"nnum", "1001"}, {"ncode", "V14-ACME"}})},
        {"bnum", changed("", {{"bnum", "1001"}})},
        {"bsupx", changed("", {{"bsupx", "1001"}})},
        {"xsup", changed("", {{"xsup", "1001"}})},
        {"esup", changed("", {{"esup", "1001"}})},
        {"fsup", changed("", {{"fsup", "1001"}})},
        {"tsup", changed("", {{"tsup", "1001"}})},
        {"xvend", changed("", {{"xvend", "1001"}})},
        // A "dsup" criterion gets the number, then the name and phone go to the side variables.
        {"dsupx", changed("", {{"dsupx", "1001"}, {"dsupname", "ACME PAVING"}, {"dphone", "555-0101"}})},
        {"dsupname", changed("", {{"dsupname", "ACME PAVING"}, {"dphone", "555-0101"}})},
    };
    // The loop runs one check for all targets, so the trace is what names the failing one.
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target);
        // Rows count from 0: vendor 990 is row 0 and ACME, 1001, is row 1.
        EXPECT_EQ(pick("getvend", target, 1), expected);
    }
}

// The name list writes the company name into most criteria, but cnum and nnumb still lead to the
// number and code pair.
TEST_F(VendorLists, CriteriaOfTheNameListWithTheirSideVariables)
{
    // nnumb is declared although no case expects it to change: the pick must write nnum and ncode
    // and leave nnumb itself alone.
    declare({"bsupnam", "bsupnm", "bvendn", "cnum", "ccode", "nnumb", "nnum", "ncode", "dsupname", "dsupnum",
             "dphone"});
    // Compared with the number list, a dsup target here also brings the number, in dsupnum. With
    // dsupname as target three variables change, with dsupnum as target only two, as dsupname is
    // then left as it was.
    const std::pair<const char*, Changes> cases[] = {
        {"bsupnam", changed("", {{"bsupnam", "ACME PAVING"}})},
        {"bsupnm", changed("", {{"bsupnm", "ACME PAVING"}})},
        {"bvendn", changed("", {{"bvendn", "ACME PAVING"}})},
        {"cnum", changed("", {{"cnum", "1001"}, {"ccode", "V14-ACME"}})}, // the number, not the name
        {"nnumb", changed("", {{"nnum", "1001"}, {"ncode", "V14-ACME"}})},
        {"dsupname", changed("", {{"dsupname", "ACME PAVING"}, {"dsupnum", "1001"}, {"dphone", "555-0101"}})},
        // No stem takes it and a variable is no field: only the side variables.
        {"dsupnum", changed("", {{"dsupnum", "1001"}, {"dphone", "555-0101"}})},
    };
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target);
        // ACME is row 0 here, since it sorts before ZENITH by name.
        EXPECT_EQ(pick("getname", target, 0), expected);
    }
}

// All caller records are opened first, then the targets run against them in turn, and a last loop
// repeats some picks with the code field blanked.
TEST_F(VendorLists, TheNumberListFillsTheVendorsRecords)
{
    // Records are grouped by the fields they share. A record holds only the fields its fills are
    // expected to touch, plus code where the account rule applies.
    for (const char* a : {"rquo", "rord", "rrcp", "workfile"})
        record(a, {"supname", "phone"}, {"supnum"});
    // These two have no phone field, so their expected changes stop at number and name.
    for (const char* a : {"rhead", "rawparts"})
        record(a, {"supname"}, {"supnum"});
    for (const char* a : {"raw", "raw2", "rawpop"})
        record(a, {"supname", "phone", "code"}, {"supnum"});
    // shipto and shipname are a second vendor pair in the same record. They are text fields, so
    // the number arrives there as the text "1001".
    for (const char* a : {"bu2", "butran"})
        record(a, {"vend14c", "vendor", "ad1", "ad2", "city", "state", "zip", "code", "shipto", "shipname"},
               {"vendorno"});
    record("rm3det", {"vendnam"}, {"vendorno"});
    // The worksheet header uses the real schema's fields instead of a made-up list, so the address
    // and contact fills are tried against the actual layout.
    caller(QStringLiteral("rm3head"), worksheetSchema().fields);
    record("mtable", {"vendor"}, {"vendorno"});
    record("buinv", {"vend14c", "vendor"}, {"vendorno"});

    // The record's phone comes from the vendor's hphone, 555-0101, and not from the vendor field
    // called phone, which holds 555-0104.
    auto nameAndPhone = [](const char* a) {
        return changed(a, {{"supnum", "1001"}, {"supname", "ACME PAVING"}, {"phone", "555-0101"}});
    };
    // Built without an alias so that one map can serve both bu2 and butran. The code field is
    // absent because these picks start with a code already entered, which has to stay.
    const Changes budget = changed("", {{"vendorno", "1001"}, {"vend14c", "V14-ACME"}, {"vendor", "ACME PAVING"},
                                        {"ad1", "1 MAIN ST"}, {"ad2", "SUITE 2"}, {"city", "XENIA"}, {"state", "OH"},
                                        {"zip", "45385"}});
    // Puts the alias in front of each key, so "vendorno" under "bu2" becomes "bu2.vendorno", the
    // form in which a record's changes are reported.
    auto under = [](const char* alias, const Changes& c) {
        Changes out;
        for (auto it = c.begin(); it != c.end(); ++it)
            out.insert(QString::fromLatin1(alias) + QLatin1Char('.') + it.key(), it.value());
        return out;
    };
    // The butran.shipto case expects only the ship pair: picking there must leave vendorno, vendor
    // and the address of the same record alone.
    const std::pair<const char*, Changes> cases[] = {
        {"rquo.supnum", nameAndPhone("rquo")},
        {"rord.supnum", nameAndPhone("rord")},
        {"rrcp.supnum", nameAndPhone("rrcp")},
        {"rhead.supnum", changed("rhead", {{"supnum", "1001"}, {"supname", "ACME PAVING"}})},
        {"rawparts.supnum", changed("rawparts", {{"supnum", "1001"}, {"supname", "ACME PAVING"}})},
        // A code already entered stays (the blank-code case follows).
        {"raw.supnum", nameAndPhone("raw")},
        {"raw2.supnum", nameAndPhone("raw2")},
        {"rawpop.supnum", nameAndPhone("rawpop")},
        {"bu2.vendorno", under("bu2", budget)},
        {"butran.vendorno", under("butran", budget)},
        {"butran.shipto", changed("butran", {{"shipto", "1001"}, {"shipname", "ACME PAVING"}})},
        {"rm3det.vendorno", changed("rm3det", {{"vendorno", "1001"}, {"vendnam", "ACME PAVING"}})},
        {"rm3head.vendorno",
         changed("rm3head", {{"vendorno", "1001"}, {"vendnam", "ACME PAVING"}, {"ad1", "1 MAIN ST"}, {"ad2", "SUITE 2"},
                             {"city", "XENIA"}, {"state", "OH"}, {"zip", "45385"}, {"fname", "JO"}, {"lname", "SMITH"},
                             {"phone", "555-0101"}})},
        {"mtable.vendorno", changed("mtable", {{"vendorno", "1001"}, {"vendor", "ACME PAVING"}})},
        {"buinv.vendorno", changed("buinv", {{"vendorno", "1001"}, {"vend14c", "V14-ACME"}, {"vendor", "ACME PAVING"}})},
        {"workfile.supnum", nameAndPhone("workfile")},
    };
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getvend", target, 1), expected);
    }
    // A blank code takes the vendor's account, except on the item screen's own copy.
    for (const char* alias : {"raw", "raw2", "rawpop", "bu2", "butran"}) {
        SCOPED_TRACE(alias);
        // The code is blanked right before the pick, because the account is written only if the
        // field is empty at that moment.
        ws().cursor(QString::fromLatin1(alias)).setValue("code", txt(""));
        // The two aliases that begin with "b" keep the vendor in vendorno, the raw ones in supnum.
        const QString target = QString::fromLatin1(alias) +
                               (QLatin1String(alias).startsWith(QLatin1String("b")) ? ".vendorno" : ".supnum");
        const Changes c = pick("getvend", target, 1);
        // A key missing from the map reads as an empty string, so for rawpop this checks that no
        // account was put into the code.
        EXPECT_EQ(c.value(QString::fromLatin1(alias) + ".code"), QLatin1String(alias) == QLatin1String("rawpop") ? "" : "300-400");
    }
}

// Starts from the name field of each record, so the number is now the companion. It also covers
// townr, vjobout and permits, which the number list's test does not open.
TEST_F(VendorLists, TheNameListFillsTheVendorsRecords)
{
    for (const char* a : {"rquo", "rord", "rrcp", "workfile"})
        record(a, {"supname", "phone"}, {"supnum"});
    for (const char* a : {"rhead", "rawparts"})
        record(a, {"supname"}, {"supnum"});
    for (const char* a : {"raw", "raw2", "rawpop"})
        record(a, {"supname", "phone", "code"}, {"supnum"});
    for (const char* a : {"bu2", "butran"})
        record(a, {"vend14c", "vendor", "ad1", "ad2", "city", "state", "zip", "code"}, {"vendorno"});
    record("rm3det", {"vendnam"}, {"vendorno"});
    caller(QStringLiteral("rm3head"), worksheetSchema().fields);
    record("mtable", {"vendor"}, {"vendorno"});
    record("buinv", {"vend14c", "vendor"}, {"vendorno"});
    // townr has no vendor number field, so the pick leaves only the vendor's descriptive data
    // there.
    record("townr", {"tname", "ad1", "ad2", "city", "state", "zip", "phone", "fax", "email", "mcode", "fedid"});
    record("vjobout", {"odepart", "oaddress1", "oaddress2", "ocity", "ostate", "ozip"}, {"vendorno"});
    // The three phone fields take three different vendor fields: chphone gets hphone (0101),
    // cwphone gets wphone (0103) and ccphone gets phone (0104).
    record("permits", {"contractor", "cad1", "cad2", "ccity", "cstate", "czip", "chphone", "cwphone", "ccphone", "cemail"});

    auto numberAndPhone = [](const char* a) {
        return changed(a, {{"supname", "ACME PAVING"}, {"supnum", "1001"}, {"phone", "555-0101"}});
    };
    auto budget = [](const char* a) {
        return changed(a, {{"vendor", "ACME PAVING"}, {"vend14c", "V14-ACME"}, {"vendorno", "1001"},
                           {"ad1", "1 MAIN ST"}, {"ad2", "SUITE 2"}, {"city", "XENIA"}, {"state", "OH"}, {"zip", "45385"}});
    };
    // The two buinv targets differ: from vendor the pick fills the name and number only, while
    // from vendorno it fills vend14c as well.
    const std::pair<const char*, Changes> cases[] = {
        {"rquo.supname", numberAndPhone("rquo")},
        {"rord.supname", numberAndPhone("rord")},
        {"rhead.supname", changed("rhead", {{"supname", "ACME PAVING"}, {"supnum", "1001"}})},
        {"rrcp.supname", numberAndPhone("rrcp")},
        {"rawparts.supname", changed("rawparts", {{"supname", "ACME PAVING"}, {"supnum", "1001"}})},
        {"raw.supname", numberAndPhone("raw")},
        {"raw2.supname", numberAndPhone("raw2")},
        {"rawpop.supname", numberAndPhone("rawpop")},
        {"workfile.supname", numberAndPhone("workfile")},
        {"bu2.vendor", budget("bu2")},
        {"butran.vendor", budget("butran")},
        {"rm3det.vendnam", changed("rm3det", {{"vendnam", "ACME PAVING"}, {"vendorno", "1001"}})},
        {"rm3head.vendnam",
         changed("rm3head", {{"vendnam", "ACME PAVING"}, {"vendorno", "1001"}, {"ad1", "1 MAIN ST"}, {"ad2", "SUITE 2"},
                             {"city", "XENIA"}, {"state", "OH"}, {"zip", "45385"}, {"fname", "JO"}, {"lname", "SMITH"},
                             {"phone", "555-0101"}})},
        {"buinv.vendor", changed("buinv", {{"vendor", "ACME PAVING"}, {"vendorno", "1001"}})},
        {"mtable.vendor", changed("mtable", {{"vendor", "ACME PAVING"}, {"vendorno", "1001"}})},
        // The company name is not forced into the number; the number, code and name follow.
        {"buinv.vendorno", changed("buinv", {{"vendorno", "1001"}, {"vend14c", "V14-ACME"}, {"vendor", "ACME PAVING"}})},
        {"townr.tname",
         changed("townr", {{"tname", "ACME PAVING"}, {"ad1", "1 MAIN ST"}, {"ad2", "SUITE 2"}, {"city", "XENIA"},
                           {"state", "OH"}, {"zip", "45385"}, {"phone", "555-0101"}, {"fax", "555-0102"},
                           {"email", "jo@acme.test"}, {"mcode", "S"}, {"fedid", "31-1234567"}})},
        {"vjobout.odepart",
         changed("vjobout", {{"odepart", "ACME PAVING"}, {"oaddress1", "1 MAIN ST"}, {"oaddress2", "SUITE 2"},
                             {"ocity", "XENIA"}, {"ostate", "OH"}, {"ozip", "45385"}, {"vendorno", "1001"}})},
        {"permits.contractor",
         changed("permits", {{"contractor", "ACME PAVING"}, {"cad1", "1 MAIN ST"}, {"cad2", "SUITE 2"}, {"ccity", "XENIA"},
                             {"cstate", "OH"}, {"czip", "45385"}, {"chphone", "555-0101"}, {"cwphone", "555-0103"},
                             {"ccphone", "555-0104"}, {"cemail", "jo@acme.test"}})},
    };
    // One table serves both settings, so a case that matched only under one comparison rule would
    // fail in the other round.
    for (bool exact : {false, true}) {
        ws().setExact(exact);
        for (const auto& [target, expected] : cases) {
            SCOPED_TRACE(testing::Message() << target << (exact ? " (exact on)" : ""));
            forms::HandBackResult result;
            EXPECT_EQ(pick("getname", target, 0, &result), expected);
            // The changes alone would not show a refused write. This check matters most for
            // buinv.vendorno, where a company name sent to a numeric field would count as an error
            // even if the right number followed.
            EXPECT_TRUE(result.ok()) << result.error.toStdString();
        }
    }
}

} // namespace
} // namespace work::test
