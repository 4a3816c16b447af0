// The constituent lists over two constituents: every constituent listed in each order, the
// stems of each list with the column each hands back, and every record's fills.

#include "work_fixture.h"

namespace work::test {
namespace {

// Checks four pick lists that read one constituent table of two records and hand a value back to a
// variable or a record field. SetUp stores a fully filled constituent first and one with only a
// last name second. One test reads the rows in each list's order, the other picks the filled
// constituent for a table of targets. Each pick is compared with the complete set of expected
// changes, so an extra write fails just as a missing one does.
class ConstituentLists : public WorkFixture {
protected:
    void SetUp() override
    {
        WorkFixture::SetUp();
        source(constituentSchema(),
               {{{"lname", txt("DOE")}, {"fname", txt("JANE")}, {"supnam", txt("DOE FARMS")}, {"wphone", txt("555-0401")},
                 {"vendorno", txt("1001")}, {"hphone", txt("555-0402")}, {"fax", txt("555-0403")},
                 {"email", txt("jane@doe.test")}, {"ad1", txt("9 ELM AVE")}, {"ad2", txt("RR 2")}, {"city", txt("XENIA")},
                 {"state", txt("OH")}, {"zip", txt("45385")}, {"unit", txt("XEN")}},
                // A constituent without company, phone or vendor number is listed too.
                {{"lname", txt("ADAMS")}}});
    }
};

TEST_F(ConstituentLists, EveryConstituentIsListedInEachOrder)
{
    // DOE is stored first, so ADAMS on top shows that the list sorts by name and does not follow
    // the stored order.
    EXPECT_EQ(shown("getzlnam"), (QStringList{"ADAMS", "DOE"}));
    // The second argument selects the column to read, here the one with the last name. ADAMS has
    // no phone number, and the blank sorts ahead of 555-0401.
    EXPECT_EQ(shown("getzphon", 1), (QStringList{"ADAMS", "DOE"}));
    EXPECT_EQ(shown("getzvend", 1), (QStringList{"ADAMS", "DOE"}));
    EXPECT_EQ(shown("getzvndn", 2), (QStringList{"ADAMS", "DOE"})); // by company, handing back the number
}

TEST_F(ConstituentLists, EachListHandsBackItsColumnAndFillsTheRecords)
{
    // The fields are wider than the fills: the constituent has the unit XEN, but no case below
    // expects zlog.unit to change, so a fill that copied it would fail the test.
    caller("zlog", {"lname", "fname", "phone", "phone2", "fax", "cname", "vendorno", "ad1", "ad2", "city", "state",
                    "zip", "unit"});
    caller("ttranpay", {"lname", "fname", "phone", "company", "ad1", "ad2", "city", "state", "zip"});
    caller("rm3head", {"lname", "fname", "phone", "vendnam", "vendorno", "ad1", "ad2", "city", "state", "zip"});
    // The contractor is here both as a target and as a check. Picks by name or by phone must leave
    // it alone, because their expected changes do not mention it.
    caller("permits", {"lname", "fname", "wphone", "hphone", "email", "contractor", "ad1", "ad2", "city", "state", "zip"});
    // These are plain variables, not fields. Each one receives the picked value alone, with no
    // address or other companion values.
    declare({"blnam", "b1lnam", "bphone", "bcname", "bsupname", "bsupnum", "xsupnum", "blname"});
    // The five address values that accompany most record fills. They are kept apart so that each
    // case spells out only what differs between records and lists.
    const std::initializer_list<std::pair<const char*, const char*>> address = {
        {"ad1", "9 ELM AVE"}, {"ad2", "RR 2"}, {"city", "XENIA"}, {"state", "OH"}, {"zip", "45385"}};
    // Builds the expected changes of a fill that includes the address. Keys take the form
    // alias.field, so with("zlog", {{"lname", "DOE"}}) gives zlog.lname plus zlog.ad1, zlog.ad2,
    // zlog.city, zlog.state and zlog.zip. Cases without an address call changed directly.
    auto with = [&](const char* alias, std::initializer_list<std::pair<const char*, const char*>> more) {
        Changes c = changed(alias, address);
        for (const auto& [k, v] : more)
            c.insert(QString::fromLatin1(alias) + "." + k, v);
        return c;
    };
    // Each case names the list, the target and everything the pick may change. The same record can
    // be filled differently by different lists: zlog gets phone2 when picked by name, company or
    // vendor number, but not by phone. A target without fills of its own gets just the list's
    // value, so ttranpay.company receives DOE FARMS from getzvend and 1001 from getzvndn.
    const std::tuple<const char*, const char*, Changes> cases[] = {
        {"getzlnam", "blnam", changed("", {{"blnam", "DOE"}})},
        {"getzlnam", "b1lnam", changed("", {{"b1lnam", "DOE"}})},
        {"getzlnam", "zlog.lname",
         with("zlog", {{"lname", "DOE"}, {"fname", "JANE"}, {"phone", "555-0401"}, {"cname", "DOE FARMS"},
                       {"phone2", "555-0402"}, {"fax", "555-0403"}, {"vendorno", "1001"}})},
        {"getzlnam", "ttranpay.lname",
         with("ttranpay", {{"lname", "DOE"}, {"fname", "JANE"}, {"phone", "555-0401"}, {"company", "DOE FARMS"}})},
        {"getzlnam", "rm3head.lname",
         with("rm3head", {{"lname", "DOE"}, {"vendnam", "DOE FARMS"}, {"vendorno", "1001"}, {"fname", "JANE"},
                          {"phone", "555-0401"}})},
        {"getzlnam", "permits.lname",
         with("permits", {{"lname", "DOE"}, {"fname", "JANE"}, {"wphone", "555-0401"}, {"email", "jane@doe.test"},
                          {"hphone", "555-0402"}})},
        {"getzphon", "bphone", changed("", {{"bphone", "555-0401"}})},
        // The response log's second phone stays.
        {"getzphon", "zlog.phone",
         with("zlog", {{"phone", "555-0401"}, {"fname", "JANE"}, {"lname", "DOE"}, {"cname", "DOE FARMS"},
                       {"fax", "555-0403"}, {"vendorno", "1001"}})},
        {"getzphon", "ttranpay.phone",
         with("ttranpay", {{"phone", "555-0401"}, {"fname", "JANE"}, {"lname", "DOE"}, {"company", "DOE FARMS"}})},
        {"getzphon", "rm3head.phone",
         with("rm3head", {{"phone", "555-0401"}, {"vendnam", "DOE FARMS"}, {"vendorno", "1001"}, {"fname", "JANE"},
                          {"lname", "DOE"}})},
        {"getzphon", "permits.wphone",
         with("permits", {{"wphone", "555-0401"}, {"fname", "JANE"}, {"lname", "DOE"}, {"hphone", "555-0402"},
                          {"email", "jane@doe.test"}})},
        {"getzvend", "bcname", changed("", {{"bcname", "DOE FARMS"}})},
        {"getzvend", "bsupname", changed("", {{"bsupname", "DOE FARMS"}})},
        {"getzvend", "bsupnum", changed("", {{"bsupnum", "1001"}})}, // "supnu": the number
        {"getzvend", "zlog.cname",
         with("zlog", {{"cname", "DOE FARMS"}, {"fname", "JANE"}, {"phone", "555-0401"}, {"lname", "DOE"},
                       {"phone2", "555-0402"}, {"fax", "555-0403"}, {"vendorno", "1001"}})},
        {"getzvend", "ttranpay.company",
         with("ttranpay", {{"company", "DOE FARMS"}, {"fname", "JANE"}, {"lname", "DOE"}, {"phone", "555-0401"}})},
        {"getzvend", "rm3head.vendnam",
         with("rm3head", {{"vendnam", "DOE FARMS"}, {"vendorno", "1001"}, {"fname", "JANE"}, {"lname", "DOE"},
                          {"phone", "555-0401"}})},
        {"getzvend", "permits.contractor", changed("permits", {{"contractor", "DOE FARMS"}})}, // no permit case
        {"getzvndn", "xsupnum", changed("", {{"xsupnum", "1001"}})},
        {"getzvndn", "zlog.vendorno",
         with("zlog", {{"vendorno", "1001"}, {"fname", "JANE"}, {"phone", "555-0401"}, {"lname", "DOE"},
                       {"fax", "555-0403"}, {"cname", "DOE FARMS"}, {"phone2", "555-0402"}})},
        {"getzvndn", "rm3head.vendorno",
         with("rm3head", {{"vendorno", "1001"}, {"vendnam", "DOE FARMS"}, {"fname", "JANE"}, {"lname", "DOE"},
                          {"phone", "555-0401"}})},
        {"getzvndn", "ttranpay.company", changed("ttranpay", {{"company", "1001"}})}, // no transaction case
        // "lnam" at 2 or 3 only: a field target is written as a field.
        {"getzlnam", "blname", changed("", {{"blname", "DOE"}})},
    };
    for (const auto& [list, target, expected] : cases) {
        // The trace needs both names, because ttranpay.company occurs with two lists and the
        // target alone would not tell which case failed.
        SCOPED_TRACE(testing::Message() << list << " " << target);
        // Row 1 is DOE in all four lists, since ADAMS sorts first by name and its blank phone,
        // company and vendor number sort first in the others. A new constituent in SetUp could
        // shift this row and break every case.
        EXPECT_EQ(pick(list, target, 1), expected);
    }
}

} // namespace
} // namespace work::test
