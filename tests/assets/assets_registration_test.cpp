// The folder as the program registers it: every list well formed and opening over its table,
// every table in the table listing's catalogue and never made by a first start (but the
// identifier series), and the shared dispatcher opening these lists for the fields it names.

#include "asset_fixture.h"

#include "assets/assets_registration.h"

#include "forms/description_check.h"
#include "frame/data_folder_seed_file.h"
#include "frame/nrxmpop.h"

namespace assets::test {
namespace {

class AssetRegistration : public AssetFixture {};

TEST_F(AssetRegistration, EveryListIsWellFormedAndOpensOverItsTable)
{
    registerRoadsideAssets();
    EXPECT_EQ(forms::checkRegisteredPickLists(), QStringList());
    for (const data::TableSchema& s : assetTableSchemas())
        source(s, {});
    const std::vector<forms::PickListDescription> lists = assetPickLists();
    EXPECT_EQ(lists.size(), 24u);
    for (const forms::PickListDescription& d : lists) {
        SCOPED_TRACE(d.name.toStdString());
        forms::LookupContext context{ws(), globals(), QStringLiteral("x"), nullptr};
        forms::PickListSession session(d, context); // every column, order and filter exists
        EXPECT_EQ(session.model().rowCount(), 0);
        for (const forms::SortButton& b : d.sortButtons) {
            const forms::PickListDescription* shows = forms::PickListRegistry::instance().find(b.sibling);
            ASSERT_TRUE(shows) << b.caption.toStdString();
            EXPECT_EQ(shows->table.file, d.table.file) << b.caption.toStdString();
            session.resort(b.order);
        }
    }
}

TEST_F(AssetRegistration, EveryTableHasItsCatalogueRow)
{
    const frame::SeedRows catalogue =
        frame::readSeedFile(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/frame/filestat.tsv"));
    QStringList listed;
    for (const auto& row : catalogue.rows)
        listed << row.front().trimmed().toLower();
    for (const data::TableSchema& s : assetTableSchemas()) {
        SCOPED_TRACE(s.name.toStdString());
        EXPECT_TRUE(listed.contains(s.name));
        // Only the identifier series is this program's to create.
        EXPECT_EQ(s.ownedElsewhere, s.name != QLatin1String(kSignIdSeries));
    }
}

TEST_F(AssetRegistration, TheSharedDispatcherOpensTheseLists)
{
    for (const char* file : {"culvert", "guard", "sign", "sleg"})
        source(*data::TableCatalog::instance().find(QString::fromLatin1(file)), {});
    const std::pair<const char*, const char*> rows[] = {
        {"rm3head.culv_no", "getculv"}, {"rm3code.bridge", "getbrdg"},  {"bculvno", "getculv"},
        {"bbrid", "getbrdg"},           {"rm3det.guard_no", "getguard"}, {"bgardno", "getguard"},
        {"rm3det.sign_no", "getsignno"}, {"bsignno", "getsignno"},      {"maint2.sign_id", "getsignno"},
        {"sign.legend", "getsleg"},
    };
    for (const auto& [target, list] : rows) {
        SCOPED_TRACE(target);
        QString opened;
        forms::LookupContext context{ws(), globals(), QString::fromLatin1(target), nullptr};
        const auto result = frame::nrxmpop().run(context, [&](const QString& name, forms::LookupContext&) { opened = name; });
        EXPECT_EQ(result.kind, forms::DispatchResult::Kind::OpenedList);
        EXPECT_EQ(opened, QString::fromLatin1(list));
        EXPECT_NE(forms::PickListRegistry::instance().find(opened), nullptr);
    }
}

} // namespace
} // namespace assets::test
