// The employee lists over a small employee master: who is listed, every test of block 1 in its
// order (the initials, or the name for the crew foreman and a job's employee name), the side
// variables, every record block 2 fills, and the road section screen's inspector lookup.

#include "work_fixture.h"

#include "roads/road_section_lookup.h"
#include "roads/road_tables.h"

#include "forms/pick_list_dialog.h"
#include "forms/pick_list_runner.h"

#include <QTimer>

#include "support/application.h"

namespace work::test {
namespace {

class EmployeeLists : public WorkFixture {
protected:
    void SetUp() override
    {
        WorkFixture::SetUp();
        // By initials: ABC, JQP; blank initials and inactive employees are never listed.
        source(employeeSchema(),
               {{{"initial01", txt("JQP")}, {"name01", txt("PUBLIC, JOHN")}, {"emp01", txt("100")},
                 {"rate01", dec("22.50")}, {"otrate", dec("33.75")}, {"paytype", txt("REG")},
                 {"regact", txt("100-200")}, {"otact", txt("100-210")}, {"class01", txt("OPERATOR")}},
                {{"initial01", txt("ABC")}, {"name01", txt("CARTER, AMY")}, {"emp01", txt("300")},
                 {"rate01", dec("0")}, {"otrate", dec("0")}, {"class01", txt("LABORER")}},
                {{"initial01", txt("")}, {"name01", txt("NOBODY, NO INITIALS")}, {"emp01", txt("050")}},
                {{"initial01", txt("OLD")}, {"name01", txt("GONE, LONG")}, {"emp01", txt("200")}, {"inactive", txt("Y")}}});
    }
};

TEST_F(EmployeeLists, OnlyActiveEmployeesWithInitialsAreListedInEachOrder)
{
    EXPECT_EQ(shown(QStringLiteral("getemp")), (QStringList{"ABC", "JQP"}));
    EXPECT_EQ(shown(QStringLiteral("getemp2o")), (QStringList{"100", "300"}));
    EXPECT_EQ(shown(QStringLiteral("getemp2n")), (QStringList{"CARTER, AMY", "PUBLIC, JOHN"}));
}

TEST_F(EmployeeLists, BlockOneAssignsOrWritesTheInitialsOrTheName)
{
    declare({"dfltemp", "dfltrate01", "dfltotrate", "dfltpaytyp", "insp2x", "cemp3", "nempreg", "nempot", "bemp",
             "empb", "inspector", "bmechanic", "bforeman", "b1foreman", "xyzemp", "bowner", "bitem"});
    caller("insp2", {"inspector", "insp2"});
    caller("rm3crew", {"foreman"});
    caller("rhead", {"empname"});
    caller("rm3head", {"foreman"});
    struct Case {
        const char* target;
        int row; // 0: ABC (blank pay type, zero rates), 1: JQP
        Changes changes;
    };
    const Case cases[] = {
        {"dfltemp", 1, changed("", {{"dfltemp", "JQP"}, {"dfltrate01", "22.5"}, {"dfltotrate", "33.75"}, {"dfltpaytyp", "REG"}})},
        // A blank pay type still goes to the default pay type.
        {"dfltemp", 0, changed("", {{"dfltemp", "ABC"}, {"dfltrate01", "0"}, {"dfltotrate", "0"}, {"dfltpaytyp", ""}})},
        {"insp2.inspector", 1, changed("insp2", {{"inspector", "JQP"}})},
        {"insp2.insp2", 1, changed("insp2", {{"insp2", "JQP"}})},
        {"insp2x", 1, changed("", {{"insp2x", "JQP"}})},
        // "cemp" before "emp" at 2: the rates go to the side variables.
        {"cemp3", 1, changed("", {{"cemp3", "JQP"}, {"nempreg", "22.5"}, {"nempot", "33.75"}})},
        {"bemp", 1, changed("", {{"bemp", "JQP"}})},
        {"empb", 1, changed("", {{"empb", "JQP"}})},
        {"inspector", 1, changed("", {{"inspector", "JQP"}})},
        {"bmechanic", 1, changed("", {{"bmechanic", "JQP"}})},
        {"bforeman", 1, changed("", {{"bforeman", "JQP"}})},
        {"b1foreman", 1, changed("", {{"b1foreman", "JQP"}})},
        {"xyzemp", 1, changed("", {{"xyzemp", "JQP"}})},
        {"rm3crew.foreman", 1, changed("rm3crew", {{"foreman", "PUBLIC, JOHN"}})},
        {"bowner", 1, changed("", {{"bowner", "JQP"}})},
        {"rhead.empname", 1, changed("rhead", {{"empname", "PUBLIC, JOHN"}})},
        {"bitem", 1, changed("", {{"bitem", "JQP"}})},
        // No test takes it: the initials into the field, nothing more.
        {"rm3head.foreman", 1, changed("rm3head", {{"foreman", "JQP"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(pick(QStringLiteral("getemp"), QString::fromLatin1(c.target), c.row), c.changes);
    }
    // While exact comparison is off a longer name is taken as the listed one.
    caller("insp2", {"inspector", "inspectors"});
    EXPECT_EQ(pick(QStringLiteral("getemp"), QStringLiteral("insp2.inspectors"), 1),
              changed("insp2", {{"inspectors", "JQP"}}));
}

TEST_F(EmployeeLists, BlockTwoCopiesTheRatesPayTypeAndAccounts)
{
    caller("ditchwrk", {"emp1"}, {"emp1rate"});
    caller("maint2", {"employee"}, {"rate"});
    caller("wodetail", {"emp1"}, {"emp1rate"});
    for (const char* job : {"vjob", "stdvjob"})
        caller(job, {"mechanic"}, {"rate"});
    for (const char* labour : {"vjoblab", "stdlab"})
        caller(labour, {"chg1"}, {"rate", "otrate"});
    for (const char* line : {"rm3det", "rm3time"})
        caller(line, {"emp1", "paytype", "regact", "otact"}, {"emp1rate", "emp1otr"});
    for (const char* tran : {"ttran", "ttran2"})
        caller(tran, {"item", "idesc"}, {"ucost"});

    struct Case {
        const char* target;
        int row;
        Changes changes;
    };
    const Case cases[] = {
        {"ditchwrk.emp1", 1, changed("ditchwrk", {{"emp1", "JQP"}, {"emp1rate", "22.5"}})},
        {"maint2.employee", 1, changed("maint2", {{"employee", "JQP"}, {"rate", "22.5"}})},
        {"wodetail.emp1", 1, changed("wodetail", {{"emp1", "JQP"}, {"emp1rate", "22.5"}})},
        {"vjob.mechanic", 1, changed("vjob", {{"mechanic", "JQP"}, {"rate", "22.5"}})},
        {"stdvjob.mechanic", 1, changed("stdvjob", {{"mechanic", "JQP"}, {"rate", "22.5"}})},
        {"vjoblab.chg1", 1, changed("vjoblab", {{"chg1", "JQP"}, {"rate", "22.5"}, {"otrate", "33.75"}})},
        {"stdlab.chg1", 1, changed("stdlab", {{"chg1", "JQP"}, {"rate", "22.5"}, {"otrate", "33.75"}})},
        {"rm3det.emp1", 1,
         changed("rm3det", {{"emp1", "JQP"}, {"emp1rate", "22.5"}, {"emp1otr", "33.75"}, {"paytype", "REG"},
                            {"regact", "100-200"}, {"otact", "100-210"}})},
        // Zero rates are written; a blank pay type and blank accounts leave the line's own.
        {"rm3det.emp1", 0, changed("rm3det", {{"emp1", "ABC"}, {"emp1rate", "0"}, {"emp1otr", "0"}})},
        {"rm3time.emp1", 1,
         changed("rm3time", {{"emp1", "JQP"}, {"emp1rate", "22.5"}, {"emp1otr", "33.75"}, {"paytype", "REG"},
                             {"regact", "100-200"}, {"otact", "100-210"}})},
        {"rm3time.emp1", 0, changed("rm3time", {{"emp1", "ABC"}, {"emp1rate", "0"}, {"emp1otr", "0"}})},
        // A transaction item becomes labour at the regular rate, described by the class.
        {"ttran.item", 1, changed("ttran", {{"item", "LABOR"}, {"ucost", "22.5"}, {"idesc", "OPERATOR"}})},
        {"ttran2.item", 0, changed("ttran2", {{"item", "LABOR"}, {"ucost", "0"}, {"idesc", "LABORER"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(pick(QStringLiteral("getemp"), QString::fromLatin1(c.target), c.row), c.changes);
    }
    // The siblings hand back by the same rules: the second row by name is JQP.
    EXPECT_EQ(pick(QStringLiteral("getemp2n"), QStringLiteral("maint2.employee"), 1),
              changed("maint2", {{"employee", "JQP"}, {"rate", "22.5"}}));
}

// The road section screen's inspector fields open the employee list through the screen's own
// dispatcher, and get the initials and nothing else of the section or its history row.
TEST_F(EmployeeLists, TheRoadSectionsInspectorLookupWritesTheInitialsAlone)
{
    testsupport::application();
    data::TableCatalog::instance().add(roads::roadSectionSchema());
    data::TableCatalog::instance().add(roads::roadHistorySchema());
    for (const auto& schema : {roads::roadSectionSchema(), roads::roadHistorySchema()})
        caller(schema.name, schema.fields);
    for (const char* target : {"rdmast.inspector", "rdhist.inspector"}) {
        SCOPED_TRACE(target);
        forms::setPickListShownHook([](forms::PickListDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("getemp"));
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.chooseRow(1); });
        });
        forms::LookupContext context{ws(), globals(), QString::fromLatin1(target), nullptr};
        const forms::DispatchResult result = roads::poproad().run(context);
        forms::setPickListShownHook({});
        EXPECT_EQ(result.kind, forms::DispatchResult::Kind::OpenedList);
        const QString table = QString::fromLatin1(target).section(QLatin1Char('.'), 0, 0);
        EXPECT_EQ(changes(), changed(table.toLatin1().constData(), {{"inspector", "JQP"}}));
        resetMarkers();
    }
}

} // namespace
} // namespace work::test
