// The culvert, bridge and guardrail lists: the kind filter, the stems of each kind, the
// location fills into each kind of record (a blank or zero value never blanks the record's),
// the lengths that only some records take, and the guardrail's computed project length.

#include "asset_fixture.h"

namespace assets::test {
namespace {

class StructureLists : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        source(culvertSchema(),
               {
                   {{"culv_no", txt("C-100")}, {"typestr", txt("CULVERT")}, {"route_no", txt("CR 12")},
                    {"road_name", txt("MAIN ST")}, {"log_point", dec("1.2500")}, {"loccode", txt("S-4")},
                    {"fromloc", txt("ELM")}, {"toloc", txt("OAK")}, {"unit", txt("07")}, {"length", dec("40")},
                    {"diameter_n", dec("3.5")}},
                   // Blank route and no log point: the record keeps its own.
                   {{"culv_no", txt("C-050")}, {"typestr", txt("CULVERT")}, {"road_name", txt("BACK RD")},
                    {"unit", txt("02")}},
                   {{"culv_no", txt("B-200")}, {"typestr", txt("BRIDGE")}, {"route_no", txt("SR 9")},
                    {"road_name", txt("RIVER RD")}, {"log_point", dec("3")}, {"fromloc", txt("MILL")},
                    {"length", dec("120")}, {"diameter_n", dec("30")}},
                   // A kind in the wrong case, or none, is in no list.
                   {{"culv_no", txt("C-001")}, {"typestr", txt("culvert")}},
                   {{"culv_no", txt("B-001")}, {"typestr", txt("Bridge")}},
                   {{"culv_no", txt("X-001")}},
               });
        locationCallers();
        declare({"bculvno", "xculvno", "culvno1", "bstru7", "bbrid", "bgardno", "guardno1", "xguardno", "bbgardno"});
    }
};

TEST_F(StructureLists, EachKindListsOnlyItsOwnRowsInEachOrder)
{
    EXPECT_EQ(shown("getculv"), (QStringList{"C-050", "C-100"}));
    EXPECT_EQ(shown("getculrd"), (QStringList{"BACK RD", "MAIN ST"}));
    EXPECT_EQ(shown("getculrt", 2), (QStringList{"C-050", "C-100"})); // blank route first
    EXPECT_EQ(shown("getbrdg"), (QStringList{"B-200"}));
    EXPECT_EQ(shown("getbrgrt", 1), (QStringList{"B-200"}));
    // The own order's button goes back to the first row of that order.
    EXPECT_EQ(shown("getculrd", 1, "culv_no"), (QStringList{"C-050", "C-100"}));
}

TEST_F(StructureLists, CulvertHandBack)
{
    // row 1 of getculv is C-100 (C-050 comes first by number)
    const std::tuple<const char*, int, Changes> cases[] = {
        {"bculvno", 1, changed("", {{"bculvno", "C-100"}})},
        {"culvno1", 1, changed("", {{"culvno1", "C-100"}})},
        {"xculvno", 1, changed("", {{"xculvno", "C-100"}})},
        {"bstru7", 1, changed("", {{"bstru7", "C-100"}})},
        {"rm3det.culv_no", 1,
         changed("rm3det", {{"culv_no", "C-100"}, {"route", "CR 12"}, {"rdname", "MAIN ST"}, {"blog", "1.25"},
                            {"loccode", "S-4"}, {"bloc", "ELM"}, {"eloc", "OAK"}, {"twp", "07"}, {"length", "40"}})},
        {"rm3time.culv_no", 1,
         changed("rm3time", {{"culv_no", "C-100"}, {"route", "CR 12"}, {"rdname", "MAIN ST"}, {"blog", "1.25"},
                             {"loccode", "S-4"}, {"bloc", "ELM"}, {"eloc", "OAK"}, {"twp", "07"}, {"length", "40"}})},
        {"rm3head.culv_no", 1,
         changed("rm3head", {{"culv_no", "C-100"}, {"rtno", "CR 12"}, {"rdname", "MAIN ST"}, {"log_point", "1.25"},
                             {"roadsec", "S-4"}, {"bloc", "ELM"}, {"eloc", "OAK"}, {"twp", "07"}, {"length", "40"}})},
        {"project.culv_no", 1,
         changed("project", {{"culv_no", "C-100"}, {"route", "CR 12"}, {"roadname", "MAIN ST"}, {"beglog", "1.25"},
                             {"loccode", "S-4"}, {"fromloc", "ELM"}, {"toloc", "OAK"}, {"twp", "07"},
                             {"length", "40"}, {"width", "3.5"}})},
        {"zlog.culv_no", 1,
         changed("zlog", {{"culv_no", "C-100"}, {"route", "CR 12"}, {"rdname", "MAIN ST"}, {"log_point", "1.25"},
                          {"loccode", "S-4"}, {"location", "ELM"}, {"toloc", "OAK"}, {"twp", "07"}})},
        // Blank and zero values leave the line's own.
        {"rm3det.culv_no", 0, changed("rm3det", {{"culv_no", "C-050"}, {"rdname", "BACK RD"}, {"twp", "02"}})},
        // A record the list knows no fills for gets the number alone.
        {"rm3code.culv_no", 1, changed("rm3code", {{"culv_no", "C-100"}})},
    };
    caller("rm3code", {"culv_no"});
    for (const auto& [target, row, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getculv", target, row), expected);
    }
}

TEST_F(StructureLists, BridgeHandBackCopiesLengthOnlyIntoAWorkOrder)
{
    const std::tuple<const char*, Changes> cases[] = {
        {"bbrid", changed("", {{"bbrid", "B-200"}})},
        {"bstru7", changed("", {{"bstru7", "B-200"}})},
        {"rm3det.bridge",
         changed("rm3det", {{"bridge", "B-200"}, {"route", "SR 9"}, {"rdname", "RIVER RD"}, {"blog", "3"}, {"bloc", "MILL"}})},
        {"rm3head.bridge", changed("rm3head", {{"bridge", "B-200"}, {"rtno", "SR 9"}, {"rdname", "RIVER RD"},
                                               {"log_point", "3"}, {"bloc", "MILL"}})},
        {"project.bridge", changed("project", {{"bridge", "B-200"}, {"route", "SR 9"}, {"roadname", "RIVER RD"},
                                               {"beglog", "3"}, {"fromloc", "MILL"}, {"length", "120"}, {"width", "30"}})},
        {"zlog.bridge", changed("zlog", {{"bridge", "B-200"}, {"route", "SR 9"}, {"rdname", "RIVER RD"},
                                         {"log_point", "3"}, {"location", "MILL"}})},
    };
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getbrgrd", target, 0), expected);
    }
}

TEST_F(StructureLists, GuardrailHandBackAndProjectLength)
{
    source(guardrailSchema(),
           {
               {{"guard_no", txt("G-1")}, {"route_no", txt("CR 3")}, {"road_name", txt("HILL RD")},
                {"log_point", dec("0.5")}, {"endlog", dec("0.9")}, {"loccode", txt("S-9")}, {"fromloc", txt("A")},
                {"toloc", txt("B")}, {"unit", txt("05")}, {"begfeet", num(100)}, {"endfeet", num(350)}},
               {{"guard_no", txt("G-2")}, {"begfeet", num(100)}, {"endfeet", num(350)}, {"btrans", num(20)},
                {"etrans", num(300)}},
               {{"guard_no", txt("G-3")}, {"begfeet", num(500)}, {"endfeet", num(0)}},
               // The difference is written as it comes out, even below zero.
               {{"guard_no", txt("G-4")}, {"begfeet", num(400)}, {"endfeet", num(100)}},
           });
    const std::tuple<const char*, int, Changes> cases[] = {
        {"bgardno", 0, changed("", {{"bgardno", "G-1"}})},
        {"guardno1", 0, changed("", {{"guardno1", "G-1"}})},
        {"xguardno", 0, changed("", {{"xguardno", "G-1"}})},
        {"bbgardno", 0, changed("", {{"bbgardno", "G-1"}})},
        {"bstru7", 0, changed("", {{"bstru7", "G-1"}})},
        // The township goes along although the list shows none; no end log point, no length.
        {"rm3det.guard_no", 0,
         changed("rm3det", {{"guard_no", "G-1"}, {"route", "CR 3"}, {"rdname", "HILL RD"}, {"blog", "0.5"},
                            {"loccode", "S-9"}, {"bloc", "A"}, {"eloc", "B"}, {"twp", "05"}})},
        {"rm3head.guard_no", 0,
         changed("rm3head", {{"guard_no", "G-1"}, {"rtno", "CR 3"}, {"rdname", "HILL RD"}, {"log_point", "0.5"},
                             {"roadsec", "S-9"}, {"bloc", "A"}, {"eloc", "B"}, {"twp", "05"}})},
        {"zlog.guard_no", 0,
         changed("zlog", {{"guard_no", "G-1"}, {"route", "CR 3"}, {"rdname", "HILL RD"}, {"log_point", "0.5"},
                          {"loccode", "S-9"}, {"location", "A"}, {"toloc", "B"}, {"twp", "05"}})},
        {"project.guard_no", 0,
         changed("project", {{"guard_no", "G-1"}, {"route", "CR 3"}, {"roadname", "HILL RD"}, {"beglog", "0.5"},
                             {"loccode", "S-9"}, {"fromloc", "A"}, {"toloc", "B"}, {"twp", "05"}, {"length", "250"}})},
        {"project.guard_no", 1, changed("project", {{"guard_no", "G-2"}, {"length", "280"}})},
        {"project.guard_no", 2, changed("project", {{"guard_no", "G-3"}})},
        {"project.guard_no", 3, changed("project", {{"guard_no", "G-4"}, {"length", "-300"}})},
    };
    for (const auto& [target, row, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getguard", target, row), expected);
    }
}

} // namespace
} // namespace assets::test
