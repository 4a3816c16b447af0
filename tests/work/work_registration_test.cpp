// The subsystem as the program registers it: every list well formed and opening over its
// table, every table in the table listing's catalogue and never made by a first start, and
// the shared dispatcher opening these lists for the fields it names.

#include "work_fixture.h"

#include "work/work_registration.h"

#include "forms/description_check.h"
#include "frame/data_folder_seed_file.h"
#include "frame/nrxmpop.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_runner.h"

namespace work::test {
namespace {

class WorkRegistration : public WorkFixture {};

TEST_F(WorkRegistration, EveryListIsWellFormedAndOpensOverItsTable)
{
    registerWorkPeopleVendors();
    EXPECT_EQ(forms::checkRegisteredPickLists(), QStringList());
    for (const data::TableSchema& s : workTableSchemas())
        source(s, {});
    const std::vector<forms::PickListDescription> lists = workPickLists();
    EXPECT_EQ(lists.size(), 22u);
    for (const forms::PickListDescription& d : lists) {
        SCOPED_TRACE(d.name.toStdString());
        EXPECT_EQ(forms::PickListRegistry::instance().find(d.name)->name, d.name);
        forms::LookupContext context{ws(), globals(), QStringLiteral("x"), nullptr};
        forms::PickListSession session(d, context); // every column, order and filter exists
        EXPECT_EQ(session.model().rowCount(), 0);
        for (const forms::SortButton& b : d.sortButtons) {
            const forms::PickListDescription* shows = b.sibling.isEmpty() ? &d : forms::PickListRegistry::instance().find(b.sibling);
            ASSERT_TRUE(shows) << b.caption.toStdString();
            EXPECT_EQ(shows->table.file, d.table.file) << b.caption.toStdString();
            session.resort(b.order); // every button's order exists
        }
    }
}

TEST_F(WorkRegistration, EveryTableHasItsCatalogueRowAndBelongsToTheFamilysOtherProducts)
{
    const frame::SeedRows catalogue =
        frame::readSeedFile(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/frame/filestat.tsv"));
    QStringList listed;
    for (const auto& row : catalogue.rows)
        listed << row.front().trimmed().toLower();
    for (const data::TableSchema& s : workTableSchemas()) {
        SCOPED_TRACE(s.name.toStdString());
        EXPECT_TRUE(listed.contains(s.name));
        EXPECT_TRUE(s.ownedElsewhere);
        EXPECT_EQ(data::TableCatalog::instance().find(s.name)->fields.size(), s.fields.size());
    }
}

TEST_F(WorkRegistration, TheSharedDispatcherOpensTheseLists)
{
    for (const char* file : {"project", "name", "zname"})
        source(*data::TableCatalog::instance().find(QString::fromLatin1(file)), {});
    const std::pair<const char*, const char*> rows[] = {
        {"rm3head.project", "getwork"},  {"rm3det.estnum", "getwork2"},  {"rm3det.opno", "getopno"},
        {"bworkcode", "getopcod"},       {"rm3det.emp1", "getemp"},      {"rm3det.otact", "getbuexp"},
        {"moptab.paytype", "getpaytp"},  {"dwsfmast.crew", "getcrew"},   {"rm3det.special", "getrm3cd"},
        {"rm3det.logno", "getzlgm2"},    {"brecnum", "getdwsws"},        {"bxxuser", "getzuser"},
        {"mtable.vendorno", "getvend"},  {"bsupnam", "getname"},         {"rm3head.phone", "getzphon"},
        {"rm3head.lname", "getzlnam"},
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

// Fields whose dispatcher row makes no file test still meet a missing table: the list says
// which, in the office's words, and opens nothing.
TEST_F(WorkRegistration, AListWhoseTableIsMissingSaysWhichAndOpensNothing)
{
    const std::pair<const char*, const char*> lists[] = {
        {"getopno", "Work Code File not found"},       {"getemp2n", "Employee File not found"},
        {"getwork", "Project/Work Order File not found"}, {"getname", "Vendor File not found"},
        {"getzlgm2", "Response Log File not found"},   {"getdwsws", "Daily Crew Worksheet File not found"},
        {"getrm3c2", "Project Code File not found"},   {"getbuexp", "Budget Account File not found"},
        {"getpaytp", "Pay Type File not found"},       {"getcrew", "Crew File not found"},
        {"getzuser", "User File not found"},           {"getzvndn", "Constituent File not found"},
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
} // namespace work::test
