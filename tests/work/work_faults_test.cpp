// What the lists do where a pick cannot be stored as asked: a company name meant for a number
// field, a number too wide for the field that takes it, and a target that names nothing open.

#include "work_fixture.h"

#include "dbf/table_file.h"

#include <QFile>

namespace work::test {
namespace {

using F = dbf::FieldDef;

class WorkFaults : public WorkFixture {
protected:
    void SetUp() override
    {
        WorkFixture::SetUp();
        source(vendorSchema(), {{{"vendorno", num(1001)}, {"supnam", txt("ACME PAVING")}, {"vend14c", txt("V14-ACME")},
                                 {"hphone", txt("555-0101")}, {"acode", txt("Y")}}});
        source(employeeSchema(), {{{"initial01", txt("JQP")}, {"rate01", dec("22.50")}, {"otrate", dec("33.75")}}});
        source(workCodeSchema(), {{{"opno", txt("PAT2")}, {"opcode", num(120)}, {"opdesc", txt("Patching")}}});
    }
};

TEST_F(WorkFaults, ACompanyNameIsNotForcedIntoTheVendorNumberTheNextCaseSets)
{
    caller("buinv", {F::numeric("vendorno", 7), F::character("vend14c", 14), F::character("vendor", 40)});
    for (bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact on" : "exact off");
        ws().setExact(exact);
        forms::Notices::instance().clear();
        forms::HandBackResult result;
        EXPECT_EQ(pick("getname", "buinv.vendorno", 0, &result),
                  changed("buinv", {{"vendorno", "1001"}, {"vend14c", "V14-ACME"}, {"vendor", "ACME PAVING"}}));
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_TRUE(forms::Notices::instance().history().isEmpty());
    }
}

TEST_F(WorkFaults, ANumberTooWideForItsFieldIsRefusedWithANoticeAndNothingIsWritten)
{
    // A line whose vendor number holds three digits, a labour line whose rate holds one.
    caller("rm3det", {F::numeric("vendorno", 3), F::character("vendnam", 40)});
    caller("vjoblab", {F::character("chg1", 5), F::numeric("rate", 3, 1), F::numeric("otrate", 8, 2)});
    const std::pair<const char*, const char*> cases[] = {{"getvend", "rm3det.vendorno"}, {"getemp", "vjoblab.chg1"}};
    for (const auto& [list, target] : cases) {
        SCOPED_TRACE(target);
        forms::Notices::instance().clear();
        forms::HandBackResult result;
        EXPECT_EQ(pick(list, target, 0, &result), Changes{}); // neither the key nor its companions
        EXPECT_FALSE(result.ok());
        ASSERT_EQ(forms::Notices::instance().history().size(), 1);
        EXPECT_EQ(forms::Notices::instance().last(), result.error);
    }
    // What is stored is the record as it was: no overflow marker in the file.
    ws().closeAll();
    for (const char* table : {"rm3det", "vjoblab"}) {
        QFile f(tablePath(table));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains('*')) << table;
    }
}

TEST_F(WorkFaults, ATargetThatNamesNothingOpenWritesNothing)
{
    caller("rm3head", {"foreman"});
    // A worksheet line open without a current record (past its end).
    dbf::TableFile::create(tablePath("rm3det").toStdString(), {F::character("emp1", 5), F::numeric("emp1rate", 8, 2)});
    data::Cursor& line = ws().openPath("rm3det", tablePath("rm3det"));
    line.goBottom();
    line.skip();
    ASSERT_TRUE(line.eof());
    const std::pair<const char*, const char*> cases[] = {
        {"getopno", "zlog.opno"},          // the record's table is not open
        {"getopcod", "cr86.opcode3"},
        {"getemp", "maint2.employee"},     // key and companion alike
        {"getemp", "rm3det.emp1"},         // open, but no current record
        {"getemp", "rm3head.nosuch"},      // no such field
        {"getemp", "bemp7"},               // a criterion no screen declared
        {"getvend", "rm3head.foreman+1"},  // never evaluated
    };
    for (const auto& [list, target] : cases) {
        SCOPED_TRACE(target);
        forms::Notices::instance().clear();
        forms::HandBackResult result;
        EXPECT_EQ(pick(list, target, 0, &result), Changes{});
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_TRUE(result.written.isEmpty());
        EXPECT_TRUE(forms::Notices::instance().history().isEmpty());
    }
    EXPECT_FALSE(globals().has("bemp7"));
    EXPECT_EQ(line.recordCount(), 0);
    EXPECT_FALSE(ws().isOpen("zlog"));
}

} // namespace
} // namespace work::test
