// The folder as the program registers it: every list well formed and opening over its table,
// every table in the table listing's catalogue and never made by a first start (but the
// identifier series), and the shared dispatcher opening these lists for the fields it names.

#include "asset_fixture.h"

#include "assets/assets_registration.h"

#include "support/registration_checks.h"

namespace assets::test {
namespace {

class AssetRegistration : public testsupport::RegistrationChecks<AssetFixture> {};

TEST_F(AssetRegistration, EveryListIsWellFormedAndOpensOverItsTable)
{
    registerRoadsideAssets();
    expectEveryListOpensOverItsTable(assetTableSchemas(), assetPickLists(), 24u);
}

TEST_F(AssetRegistration, EveryTableHasItsCatalogueRow)
{
    // Only the identifier series is this program's to create.
    expectCatalogueRows(assetTableSchemas(), [](const data::TableSchema& s) { return s.name == QLatin1String(kSignIdSeries); });
}

TEST_F(AssetRegistration, TheSharedDispatcherOpensTheseLists)
{
    for (const char* file : {"culvert", "guard", "sign", "sleg"})
        source(*data::TableCatalog::instance().find(QString::fromLatin1(file)), {});
    expectDispatcherOpens({
        {"rm3head.culv_no", "getculv"}, {"rm3code.bridge", "getbrdg"},  {"bculvno", "getculv"},
        {"bbrid", "getbrdg"},           {"rm3det.guard_no", "getguard"}, {"bgardno", "getguard"},
        {"rm3det.sign_no", "getsignno"}, {"bsignno", "getsignno"},      {"maint2.sign_id", "getsignno"},
        {"sign.legend", "getsleg"},
    });
}

} // namespace
} // namespace assets::test
