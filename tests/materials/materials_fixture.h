#pragma once
// The shared pick-list fixture with the work and materials tables and lists registered (the
// inventory item screen reads the vendor table, and its lookups open the vendor lists), and a
// small inventory master: two locations, an item at both, one without an active flag and one
// inactive.

#include "support/pick_list_fixture.h"

#include "work/work_picklists.h"
#include "work/work_tables.h"

#include "materials/materials_picklists.h"
#include "materials/materials_tables.h"

namespace materials::test {

using testsupport::asText;
using testsupport::Changes;
using testsupport::changed;
using testsupport::day;
using testsupport::dec;
using testsupport::num;
using testsupport::txt;

class MaterialsFixture : public testsupport::PickListFixture {
protected:
    void registerSubsystem() override
    {
        work::registerTables();
        work::registerPickLists();
        materials::registerTables();
        materials::registerPickLists();
    }
    void SetUp() override
    {
        PickListFixture::SetUp();
        globals().set(QStringLiteral("cfinvloc"), txt(QString(10, QLatin1Char(' '))));
    }

    // By item number: PIPE12 at GARAGE, SALT at GARAGE, SALT at NORTH (OLDSIGN is inactive).
    void inventory()
    {
        source(inventoryItemSchema(),
               {{{"tagnum", txt("PIPE12")}, {"loc", txt("GARAGE")}, {"loc2", txt("A1")}, {"qtyhand", num(40)},
                 {"desc", txt("Culvert pipe 12 in")}, {"acost", dec("2.5")}, {"units", txt("FT")},
                 {"type", txt("PIPE")}, {"supname", txt("ACME PAVING")}, {"supnum", num(1001)},
                 {"comments", txt("Corrugated steel")}, {"vcode", txt("P100")}, {"acode", txt("Y")}},
                {{"tagnum", txt("SALT")}, {"loc", txt("GARAGE")}, {"loc2", txt("B2")}, {"qtyhand", num(900)},
                 {"desc", txt("Road salt")}, {"acost", num(55)}, {"units", txt("TON")}, {"type", txt("BULK")},
                 {"supname", txt("ZENITH QUARRY")}, {"supnum", num(990)}, {"acode", txt("")}},
                {{"tagnum", txt("SALT")}, {"loc", txt("NORTH")}, {"loc2", txt("C3")}, {"qtyhand", num(100)},
                 {"desc", txt("Road salt")}, {"acost", num(57)}, {"units", txt("TON")}, {"type", txt("BULK")},
                 {"supname", txt("ZENITH QUARRY")}, {"supnum", num(990)}, {"acode", txt("Y")}},
                {{"tagnum", txt("OLDSIGN")}, {"loc", txt("GARAGE")}, {"loc2", txt("Z9")}, {"desc", txt("Retired")},
                 {"type", txt("SIGN")}, {"supname", txt("ACME PAVING")}, {"acode", txt("N")}}});
    }

    void setLocation(const char* location)
    {
        globals().set(QStringLiteral("cfinvloc"), txt(QString::fromLatin1(location).leftJustified(10)));
    }
};

} // namespace materials::test
