// The inventory item lists over a small inventory master: which items each location setting
// shows, the five orders, every criterion stem, every record the lists fill (with the two
// fills the description list leaves out), the fuel priced from the worksheet line, and the
// maintenance codes that go only into blank ones.

#include "materials_fixture.h"

namespace materials::test {
namespace {

using F = dbf::FieldDef;

// Every test here reads the same small inventory master. The helpers find an item by its number
// and a column by its field name, because both the row and the column of an item number differ
// from list to list.
class InventoryLists : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        inventory();
    }
    // Picks PIPE12 (the first row by item number) from `list`.
    Changes pickPipe(const char* list, const char* target)
    {
        // The item-number column is looked up first, then PIPE12 is searched for in it, so one
        // call works for a list in any order. PIPE12 has to be among the rows shown: `indexOf`
        // gives -1 otherwise, and that would go to `pick` as the row.
        const QStringList rows = shown(QString::fromLatin1(list), columnOf(list, "tagnum"));
        return pick(QString::fromLatin1(list), QString::fromLatin1(target), int(rows.indexOf(QStringLiteral("PIPE12"))));
    }
    // Searches the list's described columns from the left and returns the position of the first
    // one showing `field`, or -1 when the list has no such column. The list name must be a
    // registered one, as the description is used directly.
    static int columnOf(const char* list, const char* field)
    {
        const auto* d = forms::PickListRegistry::instance().find(QString::fromLatin1(list));
        for (size_t c = 0; c < d->columns.size(); ++c)
            if (d->columns[c].field == QLatin1String(field))
                return int(c);
        return -1;
    }
};

// The same items under five orders. Tests that loop over these names expect the same outcome from
// each, apart from the fills that "getmatds" leaves out.
const char* const kLists[] = {"getmatgp", "getmattp", "getmatds", "getmatsb", "getmatsp"};

TEST_F(InventoryLists, TheUsersLocationOrAllShowsOnlyActiveItems)
{
    // item number and location of the rows shown, in item-number order
    const std::pair<const char*, QStringList> cases[] = {
        {"", {"PIPE12 GARAGE", "SALT GARAGE", "SALT NORTH"}}, // blank: every location; blank acode is active
        {"GARAGE", {"PIPE12 GARAGE", "SALT GARAGE"}},
        {"NORTH", {"SALT NORTH"}},
        {"SOUTH", {}},
    };
    // The master has a fourth record, the inactive OLDSIGN at GARAGE. It must stay out both under
    // the blank setting and under GARAGE, which is why those cases have three rows and two.
    for (const auto& [location, expected] : cases) {
        SCOPED_TRACE(location);
        setLocation(location);
        // In this list column 0 is the item number and column 1 the location. Both calls show the
        // same rows in the same order, so they can be joined by index.
        const QStringList items = shown(QStringLiteral("getmatgp"), 0);
        const QStringList locations = shown(QStringLiteral("getmatgp"), 1);
        QStringList rows;
        for (int i = 0; i < items.size(); ++i)
            rows << items[i] + QLatin1Char(' ') + locations[i];
        EXPECT_EQ(rows, expected);
        // Only the number of rows is compared, since each list sorts them differently.
        for (const char* list : kLists) // every sibling opens with the same filter
            EXPECT_EQ(shown(QString::fromLatin1(list)).size(), expected.size()) << list;
    }
}

TEST_F(InventoryLists, TheLocationButtonsShowTheUsersLocationOrAllInTheSameOrder)
{
    // items shown (item number and location) after each button, in supplier order
    struct Case {
        const char* setting;
        const char* button; // "" when the list opens
        QStringList rows;
    };
    // The first two cases differ only in the button: with a blank setting the list opens on all
    // locations, but "Show MY Location" then takes the blank literally and shows no rows.
    const Case cases[] = {
        {"", "", {"PIPE12 GARAGE", "SALT GARAGE", "SALT NORTH"}},
        {"", "Show MY Location", {}}, // a blank setting: the items at no location
        {"", "Show ALL Locations", {"PIPE12 GARAGE", "SALT GARAGE", "SALT NORTH"}},
        {"NORTH", "", {"SALT NORTH"}},
        {"NORTH", "Show ALL Locations", {"PIPE12 GARAGE", "SALT GARAGE", "SALT NORTH"}},
        {"NORTH", "Show MY Location", {"SALT NORTH"}},
    };
    const forms::PickListDescription* d = forms::PickListRegistry::instance().find(QStringLiteral("getmatsp"));
    ASSERT_EQ(d->rowsButtons.size(), 2u);
    EXPECT_TRUE(d->maximised);
    // Each case opens a new session after the setting is made, so no filter is carried over from
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.button);
        setLocation(c.setting);
        forms::LookupContext context{ws(), globals(), QStringLiteral("x"), nullptr};
        forms::PickListSession session(*d, context);
        // Presses the button by its caption. The empty caption of an opening case matches neither
        // button, so the rows stay as the list opened them.
        for (const forms::RowsButton& b : d->rowsButtons)
            if (b.caption == QLatin1String(c.button))
                session.showRows(b.rows);
        // A rows button changes the filter only; the supplier order has to survive it.
        EXPECT_EQ(session.order(), QStringLiteral("supname"));
        QStringList rows;
        auto& m = session.model();
        // Columns 1 and 2 here, not 0 and 1 as in "getmatgp": this list puts the supplier name,
        // its order's column, in front of the item number and location.
        for (int r = 0; r < m.rowCount(); ++r)
            rows << m.index(r, 1).data().toString() + QLatin1Char(' ') + m.index(r, 2).data().toString();
        EXPECT_EQ(rows, c.rows);
    }
}
TEST_F(InventoryLists, EachListShowsItsOwnOrdersColumnFirst)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"getmatgp", {"PIPE12", "SALT", "SALT"}},
        {"getmattp", {"BULK", "BULK", "PIPE"}},
        {"getmatds", {"Culvert pipe 12 in", "Road salt", "Road salt"}},
        {"getmatsb", {"A1", "B2", "C3"}},
        {"getmatsp", {"ACME PAVING", "ZENITH QUARRY", "ZENITH QUARRY"}},
    };
    for (const auto& [list, first] : cases) {
        SCOPED_TRACE(list);
        // With no column given, `shown` reads the first one, which is the column the list is
        // sorted by. The expected values are therefore in ascending order for each list.
        EXPECT_EQ(shown(QString::fromLatin1(list)), first);
        const auto* d = forms::PickListRegistry::instance().find(QString::fromLatin1(list));
        // Checked with an assertion before the first column is indexed.
        ASSERT_EQ(d->columns.size(), 10u);
        EXPECT_EQ(d->columns[0].field, d->table.order);
        EXPECT_EQ(d->sortButtons.size(), 5u);
    }
    // The item-number list's own button re-sorts by the right-justified order.
    EXPECT_EQ(forms::PickListRegistry::instance().find(QStringLiteral("getmatgp"))->sortButtons[0].order,
              QStringLiteral("rtag"));
}

TEST_F(InventoryLists, CriteriaTakeTheItemNumberAndEveryOtherTargetItsField)
{
    // These are variables, so their targets below have no alias; `culvert.material` is the one
    // record field among them.
    declare({"bmat", "xpart2", "bcd", "xitem", "xxmat", "materialb", "materiale", "bmaterial"});
    caller("culvert", {"material"});
    const std::pair<const char*, Changes> cases[] = {
        {"bmat", changed("", {{"bmat", "PIPE12"}})},
        {"xpart2", changed("", {{"xpart2", "PIPE12"}})},
        {"bcd", changed("", {{"bcd", "PIPE12"}})},
        {"xitem", changed("", {{"xitem", "PIPE12"}})},
        {"xxmat", changed("", {{"xxmat", "PIPE12"}})},
        {"materialb", changed("", {{"materialb", "PIPE12"}})},
        {"materiale", changed("", {{"materiale", "PIPE12"}})},
        {"bmaterial", changed("", {{"bmaterial", "PIPE12"}})},
        // No case of its own: the item number alone.
        {"culvert.material", changed("culvert", {{"material", "PIPE12"}})},
    };
    // Five lists by nine targets. Each expected map holds its own target alone, so a location or
    // cost written beside the item number fails, and so does anything left over from an earlier
    // pick.
    for (const char* list : kLists)
        for (const auto& [target, expected] : cases) {
            SCOPED_TRACE(std::string(list) + " " + target);
            EXPECT_EQ(pickPipe(list, target), expected);
        }
}

TEST_F(InventoryLists, TheRecordsThatTakeAnItemTakeItsLocationCostAndDescription)
{
    // The first list of names gives the text fields, the second the numeric ones, which is why the
    // cost is expected as 2.5 and the supplier number as 1001.
    caller("signmat", {"tagnum", "loc", "desc", "units"}, {"cost", "supnum"});
    caller("rsal", {"tagnum", "loc", "desc1", "units"}, {"cost", "supnum"});
    caller("rm3det", {"mat1", "mat1loc"}, {"mat1cost"});
    dbf::FieldList time;
    // Five slots of three fields each: mat1, mat1loc, mat1cost and so on up to mat5cost. A pick
    // into one slot must leave the other four alone.
    for (int n = 1; n <= 5; ++n) {
        time.push_back(F::character("mat" + std::to_string(n), 40));
        time.push_back(F::character("mat" + std::to_string(n) + "loc", 40));
        time.push_back(F::numeric("mat" + std::to_string(n) + "cost", 12, 4));
    }
    caller(QStringLiteral("rm3time"), time);
    for (const char* a : {"ttran", "ttran2"})
        caller(a, {"item", "loc", "idesc", "idesc2"}, {"ucost"});
    // This record has `idesc2` as the other two do, but no list is expected to fill it; having the
    // field here lets a stray write show up.
    caller("ttranpay", {"item", "loc", "idesc", "idesc2"}, {"ucost"});
    caller("wodetail", {"mat1", "mat1loc"}, {"mat1cost"});
    for (const char* a : {"vehparts", "vfluid"})
        caller(a, {"part1", "loc1", "desc1"}, {"cost1"});
    caller("dwsfmast", {"material", "location"});

    // Written without an alias, because several records take the same fields; `under` adds the
    // alias for each.
    const Changes transaction = changed("", {{"item", "PIPE12"}, {"loc", "GARAGE"}, {"ucost", "2.5"},
                                             {"idesc", "Culvert pipe 12 in"}, {"idesc2", "Corrugated steel"}});
    const Changes part = changed("", {{"part1", "PIPE12"}, {"loc1", "GARAGE"}, {"cost1", "2.5"},
                                      {"desc1", "Culvert pipe 12 in"}});
    // Copies the changes with the alias put before each key, so "item" under "ttran2" becomes
    // "ttran2.item". Names in `without` are compared with the bare key, before the alias is added.
    auto under = [](const char* alias, const Changes& c, QStringList without = {}) {
        Changes out;
        for (auto it = c.begin(); it != c.end(); ++it)
            if (!without.contains(it.key()))
                out.insert(QString::fromLatin1(alias) + QLatin1Char('.') + it.key(), it.value());
        return out;
    };
    // `target` is a bare pointer, so the text behind it must live as long as the cases do.
    struct Case {
        const char* target;
        Changes all;         // what every list writes
        Changes description; // what the description list writes
    };
    const Changes signMaterial = changed("signmat", {{"tagnum", "PIPE12"}, {"loc", "GARAGE"}, {"cost", "2.5"},
                                                      {"supnum", "1001"}, {"units", "FT"}, {"desc", "Culvert pipe 12 in"}});
    const Changes issue = changed("rsal", {{"tagnum", "PIPE12"}, {"loc", "GARAGE"}, {"cost", "2.5"},
                                           {"supnum", "1001"}, {"units", "FT"}, {"desc1", "Culvert pipe 12 in"}});
    const Changes line = changed("rm3det", {{"mat1", "PIPE12"}, {"mat1loc", "GARAGE"}, {"mat1cost", "2.5"}});
    const Changes order = changed("wodetail", {{"mat1", "PIPE12"}, {"mat1loc", "GARAGE"}, {"mat1cost", "2.5"}});
    const Changes employee = changed("dwsfmast", {{"material", "PIPE12"}, {"location", "GARAGE"}});
    std::vector<Case> cases = {
        {"signmat.tagnum", signMaterial, signMaterial},
        {"rsal.tagnum", issue, issue},
        {"rm3det.mat1", line, line},
        {"ttran.item", under("ttran", transaction), under("ttran", transaction, {"idesc2"})},
        {"ttran2.item", under("ttran2", transaction), under("ttran2", transaction, {"idesc2"})},
        {"ttranpay.item", under("ttranpay", transaction, {"idesc2"}), under("ttranpay", transaction, {"idesc2"})},
        {"wodetail.mat1", order, order},
        {"vehparts.part1", under("vehparts", part), under("vehparts", part)},
        {"vfluid.part1", under("vfluid", part), under("vfluid", part)},
        // The description list has no case for the employee: the item number alone.
        {"dwsfmast.material", employee, changed("dwsfmast", {{"material", "PIPE12"}})},
    };
    // Owns the texts of the slot targets. It is filled completely before any `c_str()` is taken
    // from it: a later `push_back` could move the strings and leave the pointers in `cases`
    // dangling.
    std::vector<std::string> slotTargets;
    for (int n = 1; n <= 5; ++n)
        slotTargets.push_back("rm3time.mat" + std::to_string(n));
    for (int n = 1; n <= 5; ++n) {
        const std::string m = "mat" + std::to_string(n);
        const Changes slot = changed("rm3time", {{m.c_str(), "PIPE12"}, {(m + "loc").c_str(), "GARAGE"},
                                                 {(m + "cost").c_str(), "2.5"}});
        // Slots count from 1 and the vector from 0, so slot 1 takes its target from element 0.
        // Both expectations are the same, as the description list fills a slot in full.
        cases.push_back({slotTargets[size_t(n - 1)].c_str(), slot, slot});
    }
    for (const char* list : kLists)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(list) + " " + c.target);
            // `qstrcmp` gives 0 for equal names, so "getmatds" is held to the shorter expectation
            // and the other four lists to the full one.
            EXPECT_EQ(pickPipe(list, c.target), qstrcmp(list, "getmatds") == 0 ? c.description : c.all);
        }
}

TEST_F(InventoryLists, TheFuelPartPricesTheLinesFuelAndFillsOnlyABlankMaintenanceCode)
{
    data::Cursor& line = caller(QStringLiteral("rm3det"), {F::character("fuelpart", 18), F::numeric("fuelqty", 9, 2),
                                                           F::numeric("fuelunit", 10, 3), F::numeric("fuel", 10, 2),
                                                           F::character("vemcode", 6)});
    // Two passes over the same record: the blank code is filled with the item's P100, while TIRE
    // stays.
    for (const char* vemcode : {"", "TIRE"}) {
        SCOPED_TRACE(vemcode);
        // Quantity and code are what the pick reads, so both are set again before each pass. With
        // 10 units at 2.5 the line's fuel comes to 25. The quantity is in the expected map because
        // the test set it, not because the pick wrote it.
        line.setValue(QStringLiteral("fuelqty"), num(10));
        line.setValue(QStringLiteral("vemcode"), txt(vemcode));
        // The office's name for the field is in capitals; the binding in lower case.
        EXPECT_EQ(pickPipe("getmatgp", "rm3det.fuelpart"),
                  changed("rm3det", {{"fuelpart", "PIPE12"}, {"fuelqty", "10"}, {"fuelunit", "2.5"}, {"fuel", "25"},
                                     {"vemcode", *vemcode ? vemcode : "P100"}}));
    }
}

TEST_F(InventoryLists, AFuelCostTooWideForItsFieldIsRefusedAndNothingOfThePickStays)
{
    // The same line as in the test above, except that `fuel` is 6 wide instead of 10.
    data::Cursor& line = caller(QStringLiteral("rm3det"), {F::character("fuelpart", 18), F::numeric("fuelqty", 9, 2),
                                                           F::numeric("fuelunit", 10, 3), F::numeric("fuel", 6, 2),
                                                           F::character("vemcode", 6)});
    line.setValue(QStringLiteral("fuelqty"), num(5000)); // 5000 x 2.5 = 12500.00: seven digits in six
    line.setValue(QStringLiteral("vemcode"), txt(""));
    // Emptied first, so that the single notice counted below can only come from this pick.
    forms::Notices::instance().clear();
    forms::HandBackResult result;
    // Only the two values set above remain. The item number and unit cost would have fitted their
    // fields, and the blank code would have become P100, but one refused field takes the whole
    // pick back.
    EXPECT_EQ(pick(QStringLiteral("getmatgp"), QStringLiteral("rm3det.fuelpart"), 0, &result),
              changed("rm3det", {{"fuelqty", "5000"}, {"vemcode", ""}}));
    EXPECT_FALSE(result.ok());
    ASSERT_EQ(forms::Notices::instance().history().size(), 1);
    EXPECT_TRUE(forms::Notices::instance().history().value(0).contains(QStringLiteral("fuel"), Qt::CaseInsensitive))
        << forms::Notices::instance().history().value(0).toStdString();
}

TEST_F(InventoryLists, AJobPartKeepsAMaintenanceCodeItHas)
{
    // The fields start out holding "~", so `partcode1` is not blank at the first pick.
    data::Cursor& part = caller("vjobpart", {"part1", "loc1", "desc1", "partcode1"}, {"cost1"});
    const Changes written = changed("vjobpart", {{"part1", "PIPE12"}, {"loc1", "GARAGE"}, {"cost1", "2.5"},
                                                 {"desc1", "Culvert pipe 12 in"}});
    EXPECT_EQ(pickPipe("getmatgp", "vjobpart.part1"), written); // "~" is a code: kept
    // The same record is now picked into again with the code blanked. The other fields are
    // expected exactly as before, and P100 is the one addition.
    part.setValue(QStringLiteral("partcode1"), txt(""));
    Changes withCode = written;
    withCode.insert(QStringLiteral("vjobpart.partcode1"), QStringLiteral("P100"));
    EXPECT_EQ(pickPipe("getmatgp", "vjobpart.part1"), withCode);
}

} // namespace
} // namespace materials::test
