// The work order and project lists over three projects: the stems of both lists, the
// worksheet header, line and inventory issue fills with their conditions, the key alone for
// every other field, and the in-place orders.

#include "work_fixture.h"

namespace work::test {
namespace {

// The three rows are stored in neither list's order, so a list that merely showed them as stored
// would fail. The WO-200 row sets a value for every field the fills copy, while the other two
// leave most unset, which lets the tests below tell a copied value from a blank one.
class WorkOrderLists : public WorkFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to be called by hand because this override replaces it. GoogleTest
        // builds a new fixture for each test, so every test starts from these same three projects.
        WorkFixture::SetUp();
        // By work order: (blank) 5, WO-100 30, WO-200 12; by estimate: 5, 12, 30.
        source(workOrderSchema(),
               {{{"workord", txt("WO-200")}, {"recnum", num(12)}, {"pdesc", txt("Culvert repair")},
                 {"wodate", day(2024, 3, 1)}, {"route", txt("SR 12")}, {"roadname", txt("MAIN STREET")},
                 {"loccode", txt("LC-100")}, {"fromloc", txt("ELM AVE")}, {"toloc", txt("OAK DR")}, {"twp", txt("ABC")},
                 {"beglog", dec("1.25")}, {"endlog", dec("3.5")}, {"length", dec("2.25")}, {"sec", num(14)},
                 {"distrct", txt("2")}, {"bridge", txt("B-1")}, {"culv_no", txt("C-7")}, {"sign_no", txt("S-3")},
                 {"guard_no", txt("G-9")}, {"opno", txt("PAT2")}, {"workcode", num(120)}},
                {{"workord", txt("WO-100")}, {"recnum", num(30)}, {"wodate", day(2024, 5, 1)},
                 {"roadname", txt("ASH ST")}, {"route", txt("CR 40")}},
                {{"workord", txt("")}, {"recnum", num(5)}, {"wodate", day(2023, 12, 1)}, {"roadname", txt("RIVER RD")},
                 {"route", txt("T-9")}}});
    }
    // Builds the worksheet line table as the calling table. Its field names differ from the
    // header's for the same project data: route, loccode and blog here are rtno, roadsec and
    // log_point there. No expected result names the field called other, so a fill that strayed
    // into it would break the equality checks.
    data::Cursor& line()
    {
        using F = dbf::FieldDef;
        return caller(QStringLiteral("rm3det"),
                      {F::character("route", 7), F::character("rdname", 32), F::character("loccode", 15),
                       F::numeric("blog", 8, 4), F::numeric("elog", 8, 4), F::character("bloc", 30),
                       F::character("eloc", 30), F::character("opno", 6), F::numeric("workcode", 5),
                       F::character("distrct", 1), F::numeric("sec", 3), F::character("twp", 3),
                       F::numeric("length", 10, 2), F::character("bridge", 20), F::character("culv_no", 20),
                       F::character("sign_no", 20), F::character("guard_no", 20), F::character("estnum", 10),
                       F::character("project", 10), F::character("other", 10)});
    }
};

const std::initializer_list<std::pair<const char*, const char*>> kHeaderFromWo200 = {
    {"rtno", "SR 12"}, {"rdname", "MAIN STREET"}, {"roadsec", "LC-100"}, {"log_point", "1.25"}, {"elog", "3.5"},
    {"bloc", "ELM AVE"}, {"eloc", "OAK DR"}, {"opno", "PAT2"}, {"workcode", "120"}, {"distrct", "2"}, {"sec", "14"},
    {"twp", "ABC"}, {"estnum", "12"}, {"length", "2.25"}, {"bridge", "B-1"}, {"culv_no", "C-7"}, {"sign_no", "S-3"},
    {"guard_no", "G-9"},
};

TEST_F(WorkOrderLists, TheWorksheetHeaderAndLineGetTheProjectsLocationCodesAndStructures)
{
    caller(QStringLiteral("rm3head"), worksheetSchema().fields);
    Changes header = changed("rm3head", kHeaderFromWo200);
    header.insert("rm3head.project", "WO-200");
    // The last argument is the row's position in the list's own order, from zero. By work order
    // the rows are blank, WO-100, WO-200, so 2 takes WO-200.
    EXPECT_EQ(pick("getwork", "rm3head.project", 2), header);
    // By estimate number the header also gets the work order (the same here).
    header.insert("rm3head.estnum", "12");
    // Position 1 among estimates 5, 12, 30 is the same WO-200 project, hence the same expected
    // header from the other list.
    EXPECT_EQ(pick("getwork2", "rm3head.estnum", 1), header);
    // A project without a work order leaves the header's as it was.
    EXPECT_EQ(pick("getwork2", "rm3head.estnum", 0),
              changed("rm3head", {{"estnum", "5"}, {"rtno", "T-9"}, {"rdname", "RIVER RD"}, {"roadsec", ""},
                                  {"log_point", "0"}, {"elog", "0"}, {"bloc", ""}, {"eloc", ""}, {"distrct", ""},
                                  {"sec", "0"}, {"twp", ""}, {"length", "0"}, {"bridge", ""}, {"culv_no", ""},
                                  {"sign_no", ""}, {"guard_no", ""}}));
    ws().close("rm3head");

    line();
    // Blank codes keep the line's; every other field is overwritten, blanks included.
    const Changes fromWo100 =
        changed("rm3det", {{"project", "WO-100"}, {"route", "CR 40"}, {"rdname", "ASH ST"}, {"loccode", ""},
                           {"blog", "0"}, {"elog", "0"}, {"bloc", ""}, {"eloc", ""}, {"distrct", ""}, {"sec", "0"},
                           {"twp", ""}, {"length", "0"}, {"bridge", ""}, {"culv_no", ""}, {"sign_no", ""},
                           {"guard_no", ""}, {"estnum", "30"}});
    // Position 1 by work order is WO-100, whose row sets no opno or workcode. Both are therefore
    // absent from the expected changes, while the unset logs and length still arrive as "0" and
    // the unset texts as blanks.
    EXPECT_EQ(pick("getwork", "rm3det.project", 1), fromWo100);
    Changes byEstimate =
        changed("rm3det", {{"estnum", "12"}, {"route", "SR 12"}, {"rdname", "MAIN STREET"}, {"loccode", "LC-100"},
                           {"blog", "1.25"}, {"elog", "3.5"}, {"bloc", "ELM AVE"}, {"eloc", "OAK DR"},
                           {"opno", "PAT2"}, {"workcode", "120"}, {"distrct", "2"}, {"sec", "14"}, {"twp", "ABC"},
                           {"length", "2.25"}, {"bridge", "B-1"}, {"culv_no", "C-7"}, {"sign_no", "S-3"},
                           {"guard_no", "G-9"}, {"project", "WO-200"}});
    // Here the estimate is the key and the work order comes along as project, the reverse of the
    // pick above.
    EXPECT_EQ(pick("getwork2", "rm3det.estnum", 1), byEstimate);
}

// A target without a dot is a declared variable, and its change is expected under an empty table
// name; a dotted target is a field of a calling table. The rsal table is the exception to the key
// alone: picking its project also fills the route, road and structure numbers.
TEST_F(WorkOrderLists, CriteriaAndOtherFieldsGetTheKeyAlone)
{
    declare({"bproject", "b1project", "bwonum", "projectb", "projecte", "xproj", "brecnum", "bestnum", "b1estnum"});
    caller("rm3code", {"project"});
    caller("maint2", {"project"});
    // These are the names the inventory issue fill writes to, so route lands in route_no and
    // culv_no in culvertnum.
    caller("rsal", {"project", "route_no", "roadname", "bridgenum", "culvertnum", "signnum", "guardnum"});
    const std::pair<const char*, Changes> byWorkOrder[] = {
        {"bproject", changed("", {{"bproject", "WO-200"}})},
        {"b1project", changed("", {{"b1project", "WO-200"}})},
        {"bwonum", changed("", {{"bwonum", "WO-200"}})},
        {"projectb", changed("", {{"projectb", "WO-200"}})},
        {"projecte", changed("", {{"projecte", "WO-200"}})},
        {"xproj", {}}, // a variable no stem takes is no field either
        {"rm3code.project", changed("rm3code", {{"project", "WO-200"}})},
        {"maint2.project", changed("maint2", {{"project", "WO-200"}})},
        {"rsal.project", changed("rsal", {{"project", "WO-200"}, {"route_no", "SR 12"}, {"roadname", "MAIN STREET"},
                                          {"bridgenum", "B-1"}, {"culvertnum", "C-7"}, {"signnum", "S-3"},
                                          {"guardnum", "G-9"}})},
    };
    for (const auto& [target, expected] : byWorkOrder) {
        // All targets share one check, so the trace is what names the failing one.
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getwork", target, 2), expected);
    }
    // The estimate list hands its numeric key to these variables, and position 1 gives 12.
    for (const char* target : {"brecnum", "bestnum", "b1estnum"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(pick("getwork2", target, 1), changed("", {{target, "12"}}));
    }
    // The estimate number into a text field, in plain form.
    EXPECT_EQ(pick("getwork2", "rm3code.project", 2), changed("rm3code", {{"project", "30"}}));
}

TEST_F(WorkOrderLists, EveryButtonResortsTheListInPlace)
{
    EXPECT_EQ(shown("getwork"), (QStringList{"", "WO-100", "WO-200"}));
    // Estimates sort as numbers; as text, "12" and "30" would come before "5".
    EXPECT_EQ(shown("getwork2"), (QStringList{"5", "12", "30"}));
    // Each order is written as the estimate numbers it should show, since the list keeps showing
    // its key whatever it is sorted by. By workord, blank, WO-100, WO-200 reads as 5, 30, 12.
    const std::pair<const char*, QStringList> orders[] = {
        {"roadname", {"30", "12", "5"}},  // ASH ST, MAIN STREET, RIVER RD
        {"route", {"30", "12", "5"}},     // CR 40, SR 12, T-9
        {"workord", {"5", "30", "12"}},
        {"wodate", {"5", "12", "30"}},    // the issue date: 2023-12, 2024-03, 2024-05
    };
    const forms::PickListDescription* d = forms::PickListRegistry::instance().find("getwork2");
    // A wrong count ends the test here, before the buttons and orders are checked. The four
    // buttons match the four orders above in number.
    ASSERT_EQ(d->sortButtons.size(), 4u);
    // An empty sibling means the button leads to no other list, so the sort stays within this one.
    for (const forms::SortButton& b : d->sortButtons)
        EXPECT_TRUE(b.sibling.isEmpty()) << b.caption.toStdString();
    for (const auto& [order, estimates] : orders) {
        SCOPED_TRACE(order);
        EXPECT_EQ(shown("getwork2", 0, order), estimates);
    }
}

} // namespace
} // namespace work::test
