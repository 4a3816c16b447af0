// The subsystem as the program registers it: every list well formed and opening over its
// table, every table in the table listing's catalogue and never made by a first start, and
// the shared dispatcher opening these lists for the fields it names, by the two pricing
// switches.

#include "materials_fixture.h"

#include "materials/materials_registration.h"

#include "support/registration_checks.h"

namespace materials::test {
namespace {

class MaterialsRegistration : public testsupport::RegistrationChecks<MaterialsFixture> {};

TEST_F(MaterialsRegistration, EveryListIsWellFormedAndOpensOverItsTable)
{
    registerMaterialsEquipmentInventory();
    expectEveryListOpensOverItsTable(materialsTableSchemas(), materialsPickLists(), 16u);
}

TEST_F(MaterialsRegistration, EveryTableHasItsCatalogueRowAndBelongsToTheFamilysOtherProducts)
{
    expectCatalogueRows(materialsTableSchemas());
    // The worksheet lines keep the road-location fields the frame's lists write.
    EXPECT_GE(data::TableCatalog::instance().find(QStringLiteral("rm3det"))->fields.size(), 25u);
}

TEST_F(MaterialsRegistration, TheSharedDispatcherOpensTheseListsByThePricingSwitches)
{
    for (const char* file : {"raw", "rinvloc", "vemtab"})
        source(*data::TableCatalog::instance().find(QString::fromLatin1(file)), {});
    struct Row {
        const char* target;
        const char* costTable; // with cfmatp and cfeqpp "Cost Table File"
        const char* inventory; // with any other value
    };
    const Row rows[] = {
        {"rm3det.eq1", "geteqp", "getveh"},          {"dwsfmast.spreader", "geteqp", "getveh"},
        {"beq", "geteqp", "getveh"},                 {"rm3det.mat1", "getmat", "getmatgp"},
        {"rm3det.fuelpart", "getmat", "getmatgp"},   {"dwsfmast.material", "getmat", "getmatgp"},
        {"bmat", "getmat", "getmatgp"},              {"bcd", "getmat", "getmatgp"},
        {"bcdo", "getmtab", "getmatgp"},             {"culvert.material", "getmatgp", "getmatgp"},
        {"guard.material", "getmatgp", "getmatgp"},  {"rm3det.mat1loc", "getinvl", "getinvl"},
        {"cfinvloc", "getinvl", "getinvl"},          {"bmatloc", "getinvl", "getinvl"},
        {"rm3det.vemcode", "getvcode", "getvcode"},
    };
    for (const bool costTable : {true, false}) {
        const char* setting = costTable ? "Cost Table File" : "Inventory File";
        SCOPED_TRACE(setting);
        globals().set(QStringLiteral("cfmatp"), txt(setting));
        globals().set(QStringLiteral("cfeqpp"), txt(setting));
        testsupport::TargetAnswers opens;
        for (const Row& r : rows)
            opens.emplace_back(r.target, costTable ? r.costTable : r.inventory);
        expectDispatcherOpens(opens);
    }
}

// Fields whose dispatcher row makes no file test still meet a missing table: the list says
// which, in the office's words, and opens nothing.
TEST_F(MaterialsRegistration, AListWhoseTableIsMissingSaysWhichAndOpensNothing)
{
    expectMissingTableNotices({
        {"getmatgp", "KRM Master File not found"},   {"getmat", "Cost Table File not found"},
        {"geteqp", "Cost Table File not found"},     {"getveh", "Vehicle File not found"},
        {"getinvl", "Inventory Locations File not found"},
        {"getrawc", "Inventory Category File not found"},
        {"getvcode", "Vehicle Maintenance Code File not found"},
    });
}

} // namespace
} // namespace materials::test
