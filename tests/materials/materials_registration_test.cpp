// The subsystem as the program registers it: every list well formed and opening over its
// table, every table in the table listing's catalogue and never made by a first start, and
// the shared dispatcher opening these lists for the fields it names, by the two pricing
// switches.

#include "materials_fixture.h"

#include "materials/materials_registration.h"

#include "forms/description_check.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_runner.h"
#include "frame/data_folder_seed_file.h"
#include "frame/nrxmpop.h"

namespace materials::test {
namespace {

class MaterialsRegistration : public MaterialsFixture {};

TEST_F(MaterialsRegistration, EveryListIsWellFormedAndOpensOverItsTable)
{
    registerMaterialsEquipmentInventory();
    EXPECT_EQ(forms::checkRegisteredPickLists(), QStringList());
    for (const data::TableSchema& s : materialsTableSchemas())
        source(s, {});
    const std::vector<forms::PickListDescription> lists = materialsPickLists();
    EXPECT_EQ(lists.size(), 16u);
    for (const forms::PickListDescription& d : lists) {
        SCOPED_TRACE(d.name.toStdString());
        EXPECT_EQ(forms::PickListRegistry::instance().find(d.name)->name, d.name);
        forms::LookupContext context{ws(), globals(), QStringLiteral("x"), nullptr};
        forms::PickListSession session(d, context); // every column, order and filter exists
        EXPECT_EQ(session.model().rowCount(), 0);
        for (const forms::SortButton& b : d.sortButtons) {
            const forms::PickListDescription* shows =
                b.sibling.isEmpty() ? &d : forms::PickListRegistry::instance().find(b.sibling);
            ASSERT_TRUE(shows) << b.caption.toStdString();
            EXPECT_EQ(shows->table.file, d.table.file) << b.caption.toStdString();
            session.resort(b.order); // every button's order exists
        }
    }
}

TEST_F(MaterialsRegistration, EveryTableHasItsCatalogueRowAndBelongsToTheFamilysOtherProducts)
{
    const frame::SeedRows catalogue =
        frame::readSeedFile(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/frame/filestat.tsv"));
    QStringList listed;
    for (const auto& row : catalogue.rows)
        listed << row.front().trimmed().toLower();
    for (const data::TableSchema& s : materialsTableSchemas()) {
        SCOPED_TRACE(s.name.toStdString());
        EXPECT_TRUE(listed.contains(s.name));
        EXPECT_TRUE(s.ownedElsewhere);
        EXPECT_EQ(data::TableCatalog::instance().find(s.name)->fields.size(), s.fields.size());
    }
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
        globals().set(QStringLiteral("cfmatp"), txt(setting));
        globals().set(QStringLiteral("cfeqpp"), txt(setting));
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(setting) + " " + r.target);
            QString opened;
            forms::LookupContext context{ws(), globals(), QString::fromLatin1(r.target), nullptr};
            const auto result =
                frame::nrxmpop().run(context, [&](const QString& name, forms::LookupContext&) { opened = name; });
            EXPECT_EQ(result.kind, forms::DispatchResult::Kind::OpenedList);
            EXPECT_EQ(opened, QString::fromLatin1(costTable ? r.costTable : r.inventory));
            EXPECT_NE(forms::PickListRegistry::instance().find(opened), nullptr);
        }
    }
}

// Fields whose dispatcher row makes no file test still meet a missing table: the list says
// which, in the office's words, and opens nothing.
TEST_F(MaterialsRegistration, AListWhoseTableIsMissingSaysWhichAndOpensNothing)
{
    const std::pair<const char*, const char*> lists[] = {
        {"getmatgp", "KRM Master File not found"},   {"getmat", "Cost Table File not found"},
        {"geteqp", "Cost Table File not found"},     {"getveh", "Vehicle File not found"},
        {"getinvl", "Inventory Locations File not found"},
        {"getrawc", "Inventory Category File not found"},
        {"getvcode", "Vehicle Maintenance Code File not found"},
    };
    forms::setPickListShownHook([](forms::PickListDialog&) { ADD_FAILURE() << "a list opened"; });
    for (const auto& [list, notice] : lists) {
        SCOPED_TRACE(list);
        forms::Notices::instance().clear();
        forms::LookupContext context{ws(), globals(), QStringLiteral("rm3det.x"), nullptr};
        EXPECT_FALSE(forms::runPickList(QString::fromLatin1(list), context));
        EXPECT_EQ(forms::Notices::instance().history(), QStringList{QString::fromLatin1(notice)});
        EXPECT_TRUE(ws().aliases().isEmpty());
    }
    forms::setPickListShownHook({});
}

} // namespace
} // namespace materials::test
