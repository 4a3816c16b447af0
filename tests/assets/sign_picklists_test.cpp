// The sign lists: which signs are offered, the ten key tests of block 1 (identifier, number or
// legend, to a criterion or a field), the location fills of each list, and the route order.

#include "asset_fixture.h"

namespace assets::test {
namespace {

class SignLists : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        source(signSchema(),
               {
                   {{"sign_id", txt("17")}, {"sign_no", txt("N-5")}, {"legend", txt("R1-1")}, {"route_no", txt("CR 4")},
                    {"road_name", txt("ELM ST")}, {"unit", txt("03")}, {"log_point", dec("2.5")},
                    {"loccode", txt("S-2")}, {"fromloc", txt("MAPLE")}, {"activity", txt("N")}},
                   // No route and no log point: the record keeps its own.
                   {{"sign_id", txt("  9")}, {"sign_no", txt("N-1")}, {"legend", txt("W1-2")},
                    {"road_name", txt("ASH RD")}, {"unit", txt("01")}},
                   {{"sign_id", txt("20")}, {"sign_no", txt("N-9")}, {"activity", txt("Y")}}, // history
                   {{"sign_no", txt("N-0")}},                                                 // never numbered
               });
        locationCallers();
        caller("rsal", {"signnum", "route_no", "roadname"});
        caller("maint2", {"sign_id"});
        caller("signpic", {"sign_id"});
        caller("signmat", {"sign_id"});
        declare({"legfrom", "bsignnum", "bsignno", "bsignid", "signx", "bsign", "bstru7", "bbsignno", "xyz"});
    }
};

TEST_F(SignLists, OnlyNumberedSignsInServiceAreOffered)
{
    // An identifier that begins with blanks is still an identifier, handed on as it is stored.
    EXPECT_EQ(shown("getsignno"), (QStringList{"N-1", "N-5"}));
    EXPECT_EQ(shown("getsignid", 0), (QStringList{"  9", "17"}));
    auto c = std::make_unique<data::Cursor>("sign", tablePath("sign"), data::TableCatalog::instance().find("sign"));
    c->go(3);
    c->setValue("activity", txt(" "));
    EXPECT_EQ(shown("getsignno"), (QStringList{"N-1", "N-5", "N-9"}));
}

TEST_F(SignLists, TheKeyGoesToACriterionByItsStemOrToTheField)
{
    // Row 1 of the list by number: sign 17, number N-5, legend R1-1.
    const std::tuple<const char*, Changes> cases[] = {
        {"legfrom", changed("", {{"legfrom", "R1-1"}})},
        {"bsignnum", changed("", {{"bsignnum", "17"}})},
        {"bsignno", changed("", {{"bsignno", "17"}})},
        {"bsignid", changed("", {{"bsignid", "17"}})},
        {"signmat.sign_id", changed("signmat", {{"sign_id", "17"}})},
        {"signpic.sign_id", changed("signpic", {{"sign_id", "17"}})},
        {"signx", changed("", {{"signx", "N-5"}})},
        {"bsign", changed("", {{"bsign", "N-5"}})},
        {"bstru7", changed("", {{"bstru7", "N-5"}})},
        {"bbsignno", changed("", {{"bbsignno", "N-5"}})},
        {"maint2.sign_id", changed("maint2", {{"sign_id", "17"}})},
        // A variable the asking screen has not declared is not created.
        {"bsignnumx2", {}},
    };
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getsignno", target, 1), expected);
        EXPECT_FALSE(globals().has("bsignnumx2"));
    }
}

TEST_F(SignLists, LocationFillsDependOnTheList)
{
    const Changes lineFull = changed("rm3det", {{"sign_no", "17"}, {"route", "CR 4"}, {"rdname", "ELM ST"}, {"blog", "2.5"},
                                                {"loccode", "S-2"}, {"bloc", "MAPLE"}, {"twp", "03"}});
    const Changes projectFull = changed("project", {{"sign_no", "17"}, {"route", "CR 4"}, {"roadname", "ELM ST"},
                                                    {"beglog", "2.5"}, {"loccode", "S-2"}, {"fromloc", "MAPLE"},
                                                    {"twp", "03"}});
    const Changes logFull = changed("zlog", {{"sign_no", "17"}, {"route", "CR 4"}, {"rdname", "ELM ST"},
                                             {"log_point", "2.5"}, {"loccode", "S-2"}, {"location", "MAPLE"}, {"twp", "03"}});
    const std::tuple<const char*, const char*, int, Changes> cases[] = {
        {"getsignno", "rm3det.sign_no", 1, lineFull},
        {"getsignno", "rm3det.sign_no", 0, changed("rm3det", {{"sign_no", "  9"}, {"rdname", "ASH RD"}, {"twp", "01"}})},
        {"getsignrd", "rm3head.sign_no", 1,
         changed("rm3head", {{"sign_no", "17"}, {"rtno", "CR 4"}, {"rdname", "ELM ST"}, {"log_point", "2.5"},
                             {"roadsec", "S-2"}, {"bloc", "MAPLE"}, {"twp", "03"}})},
        {"getsignid", "project.sign_no", 1, projectFull},
        {"getsignmu", "project.sign_no", 0, projectFull}, // by legend, R1-1 comes first
        {"getsignid", "zlog.sign_no", 1, logFull},
        // The lists by number, road and route give a work order and a call the identifier alone.
        {"getsignno", "project.sign_no", 1, changed("project", {{"sign_no", "17"}})},
        {"getsignrd", "zlog.sign_no", 1, changed("zlog", {{"sign_no", "17"}})},
        {"getsignrt", "project.sign_no", 1, changed("project", {{"sign_no", "17"}})},
        {"getsignrt", "rsal.signnum", 1, changed("rsal", {{"signnum", "17"}, {"route_no", "CR 4"}, {"roadname", "ELM ST"}})},
    };
    for (const auto& [list, target, row, expected] : cases) {
        SCOPED_TRACE(std::string(list) + " " + target);
        EXPECT_EQ(pick(list, target, row), expected);
    }
    // A sign with neither route nor road leaves the as they were.
    auto c = std::make_unique<data::Cursor>("sign", tablePath("sign"), data::TableCatalog::instance().find("sign"));
    c->go(2);
    c->setValue("road_name", txt(""));
    EXPECT_EQ(pick("getsignno", "rsal.signnum", 0), changed("rsal", {{"signnum", "  9"}}));
}

TEST_F(SignLists, TheRouteListsOwnButtonSortsAlongEachRoute)
{
    auto c = std::make_unique<data::Cursor>("sign", tablePath("sign"), data::TableCatalog::instance().find("sign"));
    add(*c, {{"sign_id", txt("30")}, {"sign_no", txt("N-30")}, {"route_no", txt("CR 4")}, {"log_point", dec("0.5")}});
    add(*c, {{"sign_id", txt("31")}, {"sign_no", txt("N-31")}, {"route_no", txt("CR 4")}, {"log_point", dec("9")}});
    add(*c, {{"sign_id", txt("32")}, {"sign_no", txt("N-32")}, {"route_no", txt("CR 4")}, {"log_point", dec("1")}});
    c.reset();
    // Opened by route alone, the order within a route is the table's; the button sorts by log point.
    EXPECT_EQ(shown("getsignrt", 2, "slog2"), (QStringList{"  9", "30", "32", "17", "31"}));
}

} // namespace
} // namespace assets::test
