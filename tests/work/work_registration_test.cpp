// The subsystem as the program registers it: every list well formed and opening over its
// table, every table in the table listing's catalogue and never made by a first start, and
// the shared dispatcher opening these lists for the fields it names.

#include "work_fixture.h"

#include "work/work_registration.h"

#include "support/registration_checks.h"

namespace work::test {
namespace {

class WorkRegistration : public testsupport::RegistrationChecks<WorkFixture> {};

TEST_F(WorkRegistration, EveryListIsWellFormedAndOpensOverItsTable)
{
    registerWorkPeopleVendors();
    expectEveryListOpensOverItsTable(workTableSchemas(), workPickLists(), 22u);
}

TEST_F(WorkRegistration, EveryTableHasItsCatalogueRowAndBelongsToTheFamilysOtherProducts)
{
    expectCatalogueRows(workTableSchemas());
}

TEST_F(WorkRegistration, TheSharedDispatcherOpensTheseLists)
{
    for (const char* file : {"project", "name", "zname"})
        source(*data::TableCatalog::instance().find(QString::fromLatin1(file)), {});
    expectDispatcherOpens({
        {"rm3head.project", "getwork"},  {"rm3det.estnum", "getwork2"},  {"rm3det.opno", "getopno"},
        {"bworkcode", "getopcod"},       {"rm3det.emp1", "getemp"},      {"rm3det.otact", "getbuexp"},
        {"moptab.paytype", "getpaytp"},  {"dwsfmast.crew", "getcrew"},   {"rm3det.special", "getrm3cd"},
        {"rm3det.logno", "getzlgm2"},    {"brecnum", "getdwsws"},        {"bxxuser", "getzuser"},
        {"mtable.vendorno", "getvend"},  {"bsupnam", "getname"},         {"rm3head.phone", "getzphon"},
        {"rm3head.lname", "getzlnam"},
    });
}

// Fields whose dispatcher row makes no file test still meet a missing table: the list says
// which, in the office's words, and opens nothing.
TEST_F(WorkRegistration, AListWhoseTableIsMissingSaysWhichAndOpensNothing)
{
    expectMissingTableNotices({
        {"getopno", "Work Code File not found"},       {"getemp2n", "Employee File not found"},
        {"getwork", "Project/Work Order File not found"}, {"getname", "Vendor File not found"},
        {"getzlgm2", "Response Log File not found"},   {"getdwsws", "Daily Crew Worksheet File not found"},
        {"getrm3c2", "Project Code File not found"},   {"getbuexp", "Budget Account File not found"},
        {"getpaytp", "Pay Type File not found"},       {"getcrew", "Crew File not found"},
        {"getzuser", "User File not found"},           {"getzvndn", "Constituent File not found"},
    });
}

} // namespace
} // namespace work::test
