// The cost-table and equipment lists over a small cost table and vehicle file: which kind
// each list shows in its orders, every stem with the side variables it sets, every record's
// cost fills, and the fuel of a time line priced from the worksheet line's quantity.

#include "materials_fixture.h"

namespace materials::test {
namespace {

using F = dbf::FieldDef;

// Gives each test a cost table of two materials and one piece of equipment, and a vehicle file of
// two. Rows are entered out of order, GRAV before ASPH and T-20 before T-10, so a list that merely
// follows the file fails. Tests read a list with shown, or choose a row with pick and compare
// everything that was filled.
class CostAndEquipmentLists : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        // Materials by code: GRAV (ZENITH), ASPH (ACME); by description Asphalt, Gravel.
        source(costTableSchema(),
               {{{"cd", txt("GRAV")}, {"cdtype", txt("M")}, {"matdesc", txt("Gravel")}, {"unit", dec("12.5")},
                 {"unittype", txt("TON")}, {"vendor", txt("ZENITH QUARRY")}},
                {{"cd", txt("ASPH")}, {"cdtype", txt("M")}, {"matdesc", txt("Asphalt")}, {"unit", num(80)},
                 {"unittype", txt("TON")}, {"vendor", txt("ACME PAVING")}},
                {{"cd", txt("GRADER")}, {"cdtype", txt("E")}, {"matdesc", txt("Motor grader")}, {"unit", num(95)},
                 {"cpm", dec("1.75")}, {"unittype", txt("HR")}, {"vendor", txt("COUNTY")}}});
        // T-20 carries both a rental and a cost per mile, so it is the vehicle picked in the
        // cases; in the list's order it is row 1, after T-10.
        source(vehicleSchema(), {{{"inv_no", txt("T-20")}, {"make", txt("INTL")}, {"model", txt("7400")},
                                  {"rental", num(60)}, {"cpm", dec("0.9")}, {"miles", num(81234)}},
                                 {{"inv_no", txt("T-10")}, {"make", txt("FORD")}, {"rental", num(45)}}});
    }
};

TEST_F(CostAndEquipmentLists, EachListShowsItsKindInItsOrder)
{
    // The same two materials in three orders: by code, by description and by vendor. Row 1 is GRAV
    // in all three, which the later cases rely on.
    EXPECT_EQ(shown("getmat"), (QStringList{"ASPH", "GRAV"}));
    EXPECT_EQ(shown("getmat2"), (QStringList{"Asphalt", "Gravel"}));
    EXPECT_EQ(shown("getmat3"), (QStringList{"ACME PAVING", "ZENITH QUARRY"}));
    EXPECT_EQ(shown("getmtab"), (QStringList{"ASPH", "GRADER", "GRAV"})); // both kinds
    // The second argument chooses the column: the kinds M, E, M belong to ASPH, GRADER and GRAV
    // from the line above.
    EXPECT_EQ(shown("getmtab", 1), (QStringList{"M", "E", "M"}));
    EXPECT_EQ(shown("geteqp"), (QStringList{"GRADER"}));
    EXPECT_EQ(shown("getveh"), (QStringList{"T-10", "T-20"}));
    // Each material list's own button re-sorts in place; the others open the sibling.
    const std::pair<const char*, QStringList> siblings[] = {
        {"getmat", {"getmat2", "getmat3", ""}}, {"getmat2", {"", "getmat3", "getmat"}}, {"getmat3", {"getmat2", "", "getmat"}}};
    // An empty sibling marks the list's own button. For getmat that is the third, for getmat2 the
    // first and for getmat3 the second.
    for (const auto& [list, opens] : siblings) {
        QStringList got;
        for (const forms::SortButton& b : forms::PickListRegistry::instance().find(QString::fromLatin1(list))->sortButtons)
            got << b.sibling;
        EXPECT_EQ(got, opens) << list;
    }
}

TEST_F(CostAndEquipmentLists, StemsAssignTheKeyAndSomeSetTheSideVariables)
{
    // Every target and every side variable of the cases below is declared up front.
    declare({"bcd", "cmatx", "xmat", "xitem", "newcost", "newcpm", "fakeq", "ceqp", "xeq", "xeqp", "xveh", "xvnum",
             "xxxveh"});
    // One choice: the list, the variable it was opened for, the row in the list's own order
    // counted from 0, and everything that should be set afterwards.
    struct Case {
        const char* list;
        const char* target;
        int row;
        Changes changes;
    };
    // The list matters as much as the stem: xeqp takes just the code from geteqp, but from getveh
    // it also sets newcost to 60 and newcpm to 0.9.
    const Case cases[] = {
        {"getmat", "bcd", 1, changed("", {{"bcd", "GRAV"}})},
        {"getmat", "cmatx", 1, changed("", {{"cmatx", "GRAV"}, {"newcost", "12.5"}})},
        {"getmat", "xmat", 1, changed("", {{"xmat", "GRAV"}})}, // "mat" at 2 without the "c": the code alone
        {"getmat", "xitem", 0, changed("", {{"xitem", "ASPH"}})},
        // The whole table: an equipment row's rate goes where a material's cost would.
        {"getmtab", "cmatx", 1, changed("", {{"cmatx", "GRADER"}, {"newcost", "95"}})},
        {"geteqp", "fakeq", 0, changed("", {{"fakeq", "GRADER"}})},
        {"geteqp", "ceqp", 0, changed("", {{"ceqp", "GRADER"}, {"newcost", "95"}, {"newcpm", "1.75"}})},
        {"geteqp", "xeqp", 0, changed("", {{"xeqp", "GRADER"}})},
        {"getveh", "xveh", 1, changed("", {{"xveh", "T-20"}})},
        {"getveh", "xvnum", 1, changed("", {{"xvnum", "T-20"}})},
        {"getveh", "xeqp", 1, changed("", {{"xeqp", "T-20"}, {"newcost", "60"}, {"newcpm", "0.9"}})},
        {"getveh", "ceqp", 1, changed("", {{"ceqp", "T-20"}, {"newcost", "60"}, {"newcpm", "0.9"}})},
        {"getveh", "xeq", 1, changed("", {{"xeq", "T-20"}})},
        {"getveh", "xxxveh", 1, changed("", {{"xxxveh", "T-20"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.target);
        // The complete set is compared, so a side variable filled for the wrong stem fails just
        // like a missing one. Each case expects only its own values, although all share one
        // fixture.
        EXPECT_EQ(pick(QString::fromLatin1(c.list), QString::fromLatin1(c.target), c.row), c.changes);
    }
}

TEST_F(CostAndEquipmentLists, TheRecordsThatPriceAMaterialOrEquipment)
{
    // This record has no cost-per-mile field, so equipment chosen for it brings 95 and leaves out
    // the 1.75.
    caller("ditchwrk", {"mat1", "eq1"}, {"mat1cost", "eq1cost"});
    caller("rm3det", {"mat1", "eq1"}, {"mat1cost", "eq1cost", "eq1cpm"});
    // The unit type is filled along with a material here: choosing GRAV sets unittype to TON
    // beside the cost.
    caller("wodetail", {"mat1", "unittype", "eq1"}, {"mat1cost", "eq1cost"});
    // Both records have the same shape and take any kind of item, with its description in idesc
    // and its price in ucost.
    for (const char* a : {"ttran", "ttran2"})
        caller(a, {"item", "idesc"}, {"ucost"});
    // Spelled out because the spreader has cost fields of its own, scost and scpm, which must be
    // filled instead of eq1cost and eq1cpm.
    dbf::FieldList time = {F::character("eq1", 18), F::numeric("eq1cost", 10, 3), F::numeric("eq1cpm", 10, 3),
                           F::character("spreader", 18), F::numeric("scost", 10, 3), F::numeric("scpm", 10, 3)};
    // Adds five material slots, mat1 to mat5, each with its own cost field.
    for (int n = 1; n <= 5; ++n) {
        time.push_back(F::character("mat" + std::to_string(n), 18));
        time.push_back(F::numeric("mat" + std::to_string(n) + "cost", 10, 3));
    }
    caller(QStringLiteral("rm3time"), time);
    struct Case {
        const char* list;
        const char* target;
        int row;
        Changes changes;
    };
    // A vector, because the five material slots are appended further down.
    std::vector<Case> cases = {
        {"getmat", "ditchwrk.mat1", 1, changed("ditchwrk", {{"mat1", "GRAV"}, {"mat1cost", "12.5"}})},
        {"getmat", "rm3det.mat1", 1, changed("rm3det", {{"mat1", "GRAV"}, {"mat1cost", "12.5"}})},
        {"getmat2", "wodetail.mat1", 1,
         changed("wodetail", {{"mat1", "GRAV"}, {"mat1cost", "12.5"}, {"unittype", "TON"}})},
        {"getmat3", "ttran.item", 1, changed("ttran", {{"item", "GRAV"}, {"ucost", "12.5"}, {"idesc", "Gravel"}})},
        {"getmtab", "ttran2.item", 1, changed("ttran2", {{"item", "GRADER"}, {"ucost", "95"}, {"idesc", "Motor grader"}})},
        {"geteqp", "ditchwrk.eq1", 0, changed("ditchwrk", {{"eq1", "GRADER"}, {"eq1cost", "95"}})},
        {"geteqp", "rm3det.eq1", 0, changed("rm3det", {{"eq1", "GRADER"}, {"eq1cost", "95"}, {"eq1cpm", "1.75"}})},
        {"geteqp", "wodetail.eq1", 0, changed("wodetail", {{"eq1", "GRADER"}, {"eq1cost", "95"}})},
        {"geteqp", "rm3time.eq1", 0, changed("rm3time", {{"eq1", "GRADER"}, {"eq1cost", "95"}, {"eq1cpm", "1.75"}})},
        {"geteqp", "rm3time.spreader", 0,
         changed("rm3time", {{"spreader", "GRADER"}, {"scost", "95"}, {"scpm", "1.75"}})},
        {"geteqp", "ttran.item", 0, changed("ttran", {{"item", "GRADER"}, {"ucost", "95"}, {"idesc", "Motor grader"}})},
        {"getveh", "rm3det.eq1", 1, changed("rm3det", {{"eq1", "T-20"}, {"eq1cost", "60"}, {"eq1cpm", "0.9"}})},
        {"getveh", "rm3time.eq1", 1, changed("rm3time", {{"eq1", "T-20"}, {"eq1cost", "60"}, {"eq1cpm", "0.9"}})},
        {"getveh", "rm3time.spreader", 1,
         changed("rm3time", {{"spreader", "T-20"}, {"scost", "60"}, {"scpm", "0.9"}})},
        {"getveh", "wodetail.eq1", 1, changed("wodetail", {{"eq1", "T-20"}, {"eq1cost", "60"}})}, // no cost per mile
        // No case for these in the vehicle list: the number alone.
        {"getveh", "ditchwrk.eq1", 1, changed("ditchwrk", {{"eq1", "T-20"}})},
        {"getveh", "ttran.item", 1, changed("ttran", {{"item", "T-20"}})},
    };
    // Case stores bare character pointers, so the target names live in this array until the cases
    // have run; a string built inside the loop would be gone by then.
    const std::string slotTargets[] = {"rm3time.mat1", "rm3time.mat2", "rm3time.mat3", "rm3time.mat4", "rm3time.mat5"};
    const std::string costs[] = {"mat1cost", "mat2cost", "mat3cost", "mat4cost", "mat5cost"};
    const std::string mats[] = {"mat1", "mat2", "mat3", "mat4", "mat5"};
    // Each slot must fill its own cost and no other: n = 2 picks for mat3 and expects mat3cost at
    // 12.5.
    for (int n = 0; n < 5; ++n) // written "RM3time.matN" by the office: matched whatever the case
        cases.push_back({"getmat", slotTargets[n].c_str(), 1,
                         changed("rm3time", {{mats[n].c_str(), "GRAV"}, {costs[n].c_str(), "12.5"}})});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.target);
        // Fields of the record that a choice should leave alone are absent from the expected set,
        // so filling one fails the case.
        EXPECT_EQ(pick(QString::fromLatin1(c.list), QString::fromLatin1(c.target), c.row), c.changes);
    }
}

TEST_F(CostAndEquipmentLists, FuelIsPricedFromTheWorksheetLinesQuantity)
{
    // The quantity is set on the cursor that caller returns, before the choice, since the fuel
    // amount is worked out while choosing.
    caller(QStringLiteral("rm3det"), {F::character("fuelpart", 18), F::numeric("fuelqty", 9, 2),
                                      F::numeric("fuelunit", 10, 3), F::numeric("fuel", 10, 2)})
        .setValue(QStringLiteral("fuelqty"), num(8));
    // 8 times the price of 12.5 gives 100. The quantity shows up in the result with the value it
    // already had.
    EXPECT_EQ(pick(QStringLiteral("getmat"), QStringLiteral("rm3det.fuelpart"), 1),
              changed("rm3det", {{"fuelpart", "GRAV"}, {"fuelqty", "8"}, {"fuelunit", "12.5"}, {"fuel", "100"}}));
    // Set again so that the time line's amount rests on a known 8.
    ws().cursor(QStringLiteral("rm3det")).setValue(QStringLiteral("fuelqty"), num(8));
    // A time line has no quantity of its own: the worksheet line's, times the price just set.
    caller(QStringLiteral("rm3time"), {F::character("fuelpart", 18), F::numeric("fuelunit", 10, 3),
                                       F::numeric("fuel", 10, 2)});
    // The amount is again 8 times 12.5, but now the two factors come from different records: the
    // quantity from rm3det, the price from rm3time.
    Changes timeLine = changed("rm3time", {{"fuelpart", "GRAV"}, {"fuelunit", "12.5"}, {"fuel", "100"}});
    timeLine.insert(QStringLiteral("rm3det.fuelqty"), QStringLiteral("8")); // read, not written
    EXPECT_EQ(pick(QStringLiteral("getmat"), QStringLiteral("rm3time.fuelpart"), 1), timeLine);
    // With no worksheet line open the time line's fuel is left as it was.
    ws().close(QStringLiteral("rm3det"));
    // The code and the price do not need the quantity, so they are still filled; just the product
    // is missing.
    EXPECT_EQ(pick(QStringLiteral("getmat"), QStringLiteral("rm3time.fuelpart"), 1),
              changed("rm3time", {{"fuelpart", "GRAV"}, {"fuelunit", "12.5"}}));
}

} // namespace
} // namespace materials::test
