// The inventory location, category, type, source and maintenance code lists: each stem that
// makes a target a variable (the user's own location among them), the item screen's fields
// that none takes, and the maintenance codes re-sorted by internal code.

#include "materials_fixture.h"

namespace materials::test {
namespace {

// Each test starts with the five code files written and a `rawpop` record open under the item
// screen's fields. `pick` then chooses a row of a list for a target and returns the changes, while
// `shown` reads one column of the rows back.
class InventoryCodeLists : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        // NORTH is stored before GARAGE, yet the tests find GARAGE at row 0: they count rows in
        // code order, not in file order.
        source(inventoryLocationSchema(), {{{"loc", txt("NORTH")}, {"cname", txt("North garage")}},
                                           {{"loc", txt("GARAGE")}, {"cname", txt("Main garage")}}});
        source(inventoryCategorySchema(), {{{"cat", txt("AGG")}, {"desc", txt("Aggregates")}}});
        source(inventoryTypeSchema(), {{{"type", txt("BULK")}, {"desc", txt("Bulk")}}});
        source(inventorySourceSchema(), {{{"srce", txt("P")}, {"desc", txt("Purchased")}}});
        // The two orders disagree: by code BRK1 comes before OIL, by internal code 100 comes
        // before 200. A re-sort that did nothing would therefore be noticed.
        source(maintenanceCodeSchema(), {{{"code", txt("BRK1")}, {"intcode", txt("200")}},
                                         {{"code", txt("OIL")}, {"intcode", txt("100")}}});
        // The inventory item screen's record, as the lookups from its fields see it.
        caller(QStringLiteral("rawpop"), inventoryItemSchema().fields);
    }
};

TEST_F(InventoryCodeLists, StemsMakeAVariableAndEveryOtherTargetAField)
{
    // `bmatloc` is declared like the others, so its empty result below cannot come from a missing
    // variable.
    declare({"cfinvloc", "xxxloc", "bloc", "bmatloc", "bcat", "xxxcat", "btype", "xxxtype", "bsrce", "xxxsrce",
             "bcode", "bmntcode"});
    caller("rm3det", {"mat1loc", "fuelploc", "vemcode"});
    caller("dwsfmast", {"location"});
    // The first argument of `changed` is the record's alias, left empty when the target is a
    // variable.
    const std::tuple<const char*, const char*, Changes> cases[] = {
        {"getinvl", "cfinvloc", changed("", {{"cfinvloc", "GARAGE"}})}, // "invloc" at 3: the user's location
        {"getinvl", "xxxloc", changed("", {{"xxxloc", "GARAGE"}})},
        {"getinvl", "bloc", changed("", {{"bloc", "GARAGE"}})},
        {"getinvl", "rm3det.mat1loc", changed("rm3det", {{"mat1loc", "GARAGE"}})},
        {"getinvl", "rm3det.fuelploc", changed("rm3det", {{"fuelploc", "GARAGE"}})},
        {"getinvl", "dwsfmast.location", changed("dwsfmast", {{"location", "GARAGE"}})},
        {"getinvl", "rawpop.loc", changed("rawpop", {{"loc", "GARAGE"}})},
        // No stem takes "matloc" at 2, and a variable is no field: nothing is written.
        {"getinvl", "bmatloc", {}},
        {"getrawc", "bcat", changed("", {{"bcat", "AGG"}})},
        {"getrawc", "xxxcat", changed("", {{"xxxcat", "AGG"}})},
        {"getrawc", "rawpop.catagory", changed("rawpop", {{"catagory", "AGG"}})},
        {"getrawt", "btype", changed("", {{"btype", "BULK"}})},
        {"getrawt", "xxxtype", changed("", {{"xxxtype", "BULK"}})},
        {"getrawt", "rawpop.type", changed("rawpop", {{"type", "BULK"}})},
        {"getraws", "bsrce", changed("", {{"bsrce", "P"}})},
        {"getraws", "xxxsrce", changed("", {{"xxxsrce", "P"}})},
        {"getraws", "rawpop.invsrce", changed("rawpop", {{"invsrce", "P"}})},
        {"getvcode", "bcode", changed("", {{"bcode", "BRK1"}})},
        {"getvcode", "bmntcode", changed("", {{"bmntcode", "BRK1"}})},
        {"getvcode", "rm3det.vemcode", changed("rm3det", {{"vemcode", "BRK1"}})},
        {"getvcode", "rawpop.vcode", changed("rawpop", {{"vcode", "BRK1"}})},
    };
    for (const auto& [list, target, expected] : cases) {
        SCOPED_TRACE(std::string(list) + " " + target);
        // The whole map is compared, so a write to a second field or variable fails the case just
        // as a missing one does.
        EXPECT_EQ(pick(QString::fromLatin1(list), QString::fromLatin1(target), 0), expected);
    }
}

TEST_F(InventoryCodeLists, TheUsersLocationPickedIsTheOneTheInventoryListsThenShow)
{
    inventory();
    // The width matters: ten blanks are declared, and the five letters of NORTH must come back
    // followed by five blanks.
    globals().declare(QStringLiteral("cfinvloc"), txt(QString(10, QLatin1Char(' '))));
    pick(QStringLiteral("getinvl"), QStringLiteral("cfinvloc"), 1); // NORTH
    EXPECT_EQ(globals().text(QStringLiteral("cfinvloc")), QStringLiteral("NORTH     "));
    // Column 1 is the item's location. Under a blank setting this list has three rows, two of them
    // at GARAGE, so a single NORTH row shows that the picked value now filters it.
    EXPECT_EQ(shown(QStringLiteral("getmatgp"), 1), (QStringList{"NORTH"}));
}

TEST_F(InventoryCodeLists, MaintenanceCodesResortByInternalCodeFromTheFirstRow)
{
    EXPECT_EQ(shown(QStringLiteral("getvcode")), (QStringList{"BRK1", "OIL"}));
    EXPECT_EQ(shown(QStringLiteral("getvcode"), 0, QStringLiteral("intcode")), (QStringList{"OIL", "BRK1"}));
    const auto* d = forms::PickListRegistry::instance().find(QStringLiteral("getvcode"));
    // An assertion, because the lines below index the first button.
    ASSERT_EQ(d->sortButtons.size(), 1u);
    EXPECT_TRUE(d->sortButtons[0].sibling.isEmpty());
    EXPECT_EQ(d->sortButtons[0].caption, QStringLiteral("Sort List by Internal Code"));
}

} // namespace
} // namespace materials::test
