// The shared lookup dispatcher: every row of its table, walked by a target that row serves,
// its file checks and notices, the equipment/material and structure switches, the numbering
// rows and the selected table on every way out.

#include "frame/nrxmpop.h"
#include "frame/next_number.h"
#include "roads/road_picklists.h"
#include "work/work_picklists.h"

#include "data/runtime.h"
#include "data/workspace.h"
#include "dbf/table_file.h"
#include "forms/description_check.h"
#include "forms/notices.h"
#include "forms/pick_list_registry.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using dbf::FieldDef;

// Lists that this product already carries: the road-location lists and the work, people and
// vendor lists; every other list the dispatcher names belongs to the asset and material
// subsystems, which are not built yet.
const QSet<QString> kListsBuiltHere = {
    "gettwp",  "getroad",  "getroute", "getrdsec", "getrdblc", "getrdelc", "getsubd",  "gettwpr",
    "getcity", "getwork",  "getwork2", "getopno",  "getopcod", "getemp",   "getbuexp", "getvend",
    "getname", "getpaytp", "getcrew",  "getrm3cd", "getdwsws", "getzlgm2", "getzlnam", "getzphon",
    "getzuser",
};
// The lists of the roadside asset and materials subsystems that the table names, which those
// subsystems register.
const QSet<QString> kPendingLists = {
    "getculv", "getbrdg", "getguard", "getsignno", "getsleg",                   // assets
    "geteqp", "getveh", "getmat", "getmtab", "getmatgp", "getinvl", "getvcode", // materials
};

struct Row {
    int row;            // the row of the dispatcher's table that must take the target
    const char* target; // a name that row serves
    const char* action; // list name, or "routine"; the file check in brackets
};

// Every row of the table, in its order. Rows that choose by a setting are given with the
// settings unset (vehicle and inventory lists, and for "stru" nothing).
const Row kRows[] = {
    {1, "rm3head.twp", "gettwp"},
    {2, "rm3det.twp", "gettwp"},
    {3, "rm3head.project", "getwork"},
    {4, "rm3head.rdname", "getroad"},
    {5, "rm3head.rtno", "getroute"},
    {6, "rm3head.roadsec", "getrdsec"},
    {7, "rm3head.opno", "getopno"},
    {8, "rm3head.workcode", "getopcod"},
    {9, "rm3head.selemp", "getemp"},
    {10, "rm3head.account", "getbuexp"},
    {11, "rm3head.foreman", "getemp"},
    {12, "rm3head.takeby", "getemp"},
    {13, "rm3head.city", "getcity [mail]"},
    {13, "rm3head.cityb", "getcity [mail]"}, // row 14 is reached only with exact comparison on
    {15, "rm3head.estnum", "getwork2"},
    {16, "rm3head.culv_no", "getculv [culvert]"},
    {17, "rm3head.sign_no", "getsignno [sign]"},
    {18, "sign.sign_no", "routine [signnum]"},
    {19, "sign.legend", "getsleg [sleg]"},
    {20, "rm3head.guard_no", "getguard [guard]"},
    {21, "rm3head.bridge", "getbrdg [culvert]"},
    {22, "rm3head.bloc", "getrdblc"},
    {23, "rm3det.bloc", "getrdblc"},
    {24, "rm3head.eloc", "getrdelc"},
    {25, "rm3det.eloc", "getrdelc"},
    {26, "rm3head.vendorno", "getvend [name]"},
    {27, "rm3head.vendnam", "getname [name]"},
    {28, "rm3det.vendorno", "getvend [name]"},
    {29, "rm3det.vendnam", "getname [name]"},
    {30, "mtable.vendorno", "getvend [name]"},
    {31, "mtable.vendor", "getname [name]"},
    {32, "mtable.special", "getrm3cd"},
    {33, "culvert.unit", "gettwp"},
    {34, "culvert.road_name", "getroad"},
    {35, "culvert.route_no", "getroute"},
    {36, "culvert.culv_no", "routine"},
    {37, "culvert.subdiv", "getsubd"},
    {38, "culvert.loccode", "getrdsec"},
    {39, "culvert.material", "getmatgp [raw]"},
    {40, "guard.unit", "gettwp"},
    {41, "guard.road_name", "getroad"},
    {42, "guard.route_no", "getroute"},
    {43, "guard.guard_no", "routine"},
    {44, "guard.loccode", "getrdsec"},
    {45, "rm3head.phone", "getzphon [zname]"},
    {46, "rm3head.lname", "getzlnam [zname]"},
    {47, "rm3head.invoice", "routine"},
    {48, "rm3head.logno", "getzlgm2"},
    {49, "rm3head.special", "getrm3cd"},
    {50, "rm3det.loccode", "getrdsec"},
    {51, "rm3det.route", "getroute"},
    {52, "rm3det.rdname", "getroad"},
    {53, "rm3det.paytype", "getpaytp"},
    {54, "rm3det.special", "getrm3cd"},
    {55, "rm3det.project", "getwork"},
    {56, "rm3code.project", "getwork"},
    {57, "rm3det.vemcode", "getvcode [vemtab]"},
    {58, "rmatloc", "getinvl [rinvloc]"},
    {59, "rm3det.emp1", "getemp"},
    {60, "rm3det.eq1", "getveh"},
    {61, "rm3det.mat1", "getmatgp"},
    {62, "rm3det.opno", "getopno"},
    {63, "rm3det.workcode", "getopcod"},
    {64, "rm3det.regact", "getbuexp"},
    {65, "rm3det.otact", "getbuexp"},
    {66, "rm3det.estnum", "getwork2"},
    {67, "rm3det.logno", "getzlgm2"},
    {68, "rm3det.culv_no", "getculv [culvert]"},
    {69, "rm3det.sign_no", "getsignno [sign]"},
    {70, "rm3det.guard_no", "getguard [guard]"},
    {71, "rm3det.bridge", "getbrdg [culvert]"},
    {72, "rm3code.culv_no", "getculv [culvert]"},
    {73, "rm3code.sign_no", "getsignno [sign]"},
    {74, "rm3code.guard_no", "getguard [guard]"},
    {75, "rm3code.bridge", "getbrdg [culvert]"},
    {76, "rm3det.fuelpart", "getmatgp"},
    {77, "dwsfmast.crew", "getcrew"},
    {78, "dwsfmast.paytype", "getpaytp"},
    {79, "dwsfmast.regact", "getbuexp"},
    {80, "dwsfmast.otact", "getbuexp"},
    {81, "dwsfmast.vehicle", "getveh"},
    {82, "dwsfmast.spreader", "getveh"},
    {83, "dwsfmast.material", "getmatgp"},
    {84, "dwsfmast.location", "getinvl [rinvloc]"},
    {85, "rm3det.mat1loc", "getinvl [rinvloc]"},
    {86, "rm3det.fuelploc", "getinvl [rinvloc]"},
    {87, "rm3crew.foreman", "getemp"},
    {88, "moptab.paytype", "getpaytp"},
    {89, "moptab.regact", "getbuexp"},
    {90, "moptab.otact", "getbuexp"},
    {91, "bcrew", "getcrew"},
    {92, "unitb", "gettwp"},
    {93, "bunit", "gettwp"},
    {94, "btwp7", "gettwp"},
    {95, "brtwp", "gettwpr"},
    {96, "bopno5", "getopno"},
    {97, "bworkcode", "getopcod"},
    {98, "bpaytype", "getpaytp"},
    {99, "baccount", "getbuexp"},
    {100, "broute7", "getroute"},
    {101, "broadname", "getroad"},
    {102, "bloccode", "getrdsec"},
    {103, "bspecial", "getrm3cd"},
    {104, "b1special", "getrm3cd"},
    {105, "bforeman", "getemp"},
    {106, "b1foreman", "getemp"},
    {107, "bestnum", "getwork2 [project]"},
    {108, "b1estnum", "getwork2 [project]"},
    {109, "bproject", "getwork [project]"},
    {110, "b1project", "getwork [project]"},
    {111, "blogno", "getzlgm2"},
    {112, "bculvno", "getculv [culvert]"},
    {113, "bsignno", "getsignno [sign]"},
    {114, "bgardno", "getguard [guard]"},
    {115, "bbridge", "getbrdg [culvert]"},
    {116, "maint2.sign_id", "getsignno"},
    {117, "maint2.employee", "getemp"},
    {118, "maint2.project", "getwork [project]"},
    {119, "guard.material", "getmatgp [raw]"},
    {120, "xbloc", "getrdblc"},
    {121, "xeloc", "getrdelc"},
    {122, "brecnum", "getdwsws"},
    {123, "b1recnum", "getdwsws"},
    {124, "bemp", "getemp"},
    {125, "beq", "getveh"},
    {126, "bmat", "getmatgp"},
    {127, "bwork", "getopcod"},
    {128, "brdname7", "getroad"},
    {129, "bloc7", "getrdsec"},
    {130, "broadsec", "getrdsec"},
    {131, "b1route", "getroute"},
    {132, "b1rdname", "getroad"},
    {133, "b1loc", "getrdsec"},
    {134, "bsupnam", "getname [name]"},
    {135, "bvendname", "getname [name]"},
    {136, "bstru", "nothing"},
    {137, "cfinvloc", "getinvl [rinvloc]"},
    {138, "bcdo", "getmatgp"},
    {139, "bcd", "getmatgp"},
    {140, "bxxuser", "getzuser"},
};

class Nrxmpop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        data::Runtime::install(&runtime_);
        globals().set("cfsysdrv", data::Value::text(""));
        globals().set("cfi", data::Value::text(dir_.path() + "/"));
        forms::Notices::instance().clear();
    }
    void TearDown() override { data::Runtime::install(nullptr); }

    data::Globals& globals() { return runtime_.globals(); }
    data::Workspace& ws() { return runtime_.shared(); }
    QString path(const QString& table) const { return QDir(dir_.path()).filePath(table + ".dbf"); }

    // A table file in the data folder (the presence checks only look for the file).
    void createFile(const QString& name, const dbf::FieldList& fields = {FieldDef::character("x", 1)})
    {
        dbf::TableFile::create(path(name).toStdString(), fields);
    }
    // A table of the data folder, open in the shared set under its own name.
    data::Cursor& openTable(const QString& name, const dbf::FieldList& fields)
    {
        createFile(name, fields);
        return ws().openPath(name, path(name));
    }

    // The row of the dispatcher's table (numbered as in its table, one per name test) that
    // takes the target, 0 when none does.
    static int rowFor(const QString& target, bool exact)
    {
        const auto& cases = frame::nrxmpop().cases();
        int row = 0;
        for (const auto& c : cases) {
            for (const auto& test : c.tests) {
                ++row;
                if (test.matches(target, exact))
                    return row;
            }
        }
        return 0;
    }

    // What the dispatcher would do for the target, as the rows above spell it.
    QString actionFor(const QString& target, bool exact)
    {
        const auto& d = frame::nrxmpop();
        const int i = d.match(target, exact);
        if (i < 0)
            return "notice";
        forms::LookupContext context{ws(), globals(), target, nullptr};
        const auto& c = d.cases()[size_t(i)];
        const forms::DispatchAction a = c.choose ? c.choose(context) : c.action;
        QString out = a.pickList.isEmpty() ? (a.routine ? "routine" : "nothing") : a.pickList;
        if (a.check)
            out += " [" + a.check->file + "]";
        return out;
    }

    // Runs one lookup with a stand-in for the pick-list; returns the list it was asked to open.
    QString runRecordingList(const QString& target, forms::DispatchResult* result = nullptr)
    {
        QString opened;
        forms::LookupContext context{ws(), globals(), target, nullptr};
        const auto r = frame::nrxmpop().run(context, [&](const QString& name, forms::LookupContext&) { opened = name; });
        if (result)
            *result = r;
        return opened;
    }

    data::Runtime runtime_;
    QTemporaryDir dir_;
};

TEST_F(Nrxmpop, TheTableHoldsOneHundredFortyTestsNoneOfThemShadowed)
{
    int tests = 0;
    for (const auto& c : frame::nrxmpop().cases())
        tests += int(c.tests.size());
    EXPECT_EQ(tests, 140);
    EXPECT_EQ(forms::findShadowedCases(frame::nrxmpop()), QStringList());
}

TEST_F(Nrxmpop, EveryRowTakesItsNameAndOpensItsList)
{
    for (const Row& r : kRows) {
        const QString target = QString::fromLatin1(r.target);
        for (bool exact : {false, true}) {
            const int expectedRow = (exact && target == "rm3head.cityb") ? 14 : r.row;
            EXPECT_EQ(rowFor(target, exact), expectedRow) << r.target << (exact ? " (exact on)" : "");
            EXPECT_EQ(actionFor(target, exact), QString::fromLatin1(r.action)) << r.target;
            // Names are compared without regard to case.
            EXPECT_EQ(rowFor(target.toUpper(), exact), expectedRow) << r.target << " in capitals";
        }
    }
}

TEST_F(Nrxmpop, NamesNoRowTakesGetTheNotice)
{
    // Exact rows keep longer names apart; plain rows take them only while exact is off.
    const std::pair<const char*, bool> others[] = {
        {"rm3det.mat2", false}, {"rm3det.emp2", false}, {"rm3det.eq1x", false}, {"rm3det.fuelpartx", false},
        {"", false},           {"oh1.unit_a", false},  {"xyz", false},         {"rm3head.cityx", true},
        {"culvert.unitx", true}, {"uni", false},
    };
    for (const auto& [target, exact] : others) {
        const QString t = QString::fromLatin1(target);
        EXPECT_EQ(rowFor(t, exact), 0) << target;
        // The run compares as the caller's set does.
        ws().setExact(exact);
        forms::Notices::instance().clear();
        forms::DispatchResult result;
        EXPECT_EQ(runRecordingList(t, &result), QString()) << target;
        EXPECT_EQ(result.kind, forms::DispatchResult::Kind::NotAvailable) << target;
        EXPECT_EQ(forms::Notices::instance().last(), forms::kPopupNotAvailable) << target;
        ws().setExact(false);
    }
    // While exact comparison is off a plain row takes a longer name that begins with it.
    EXPECT_EQ(rowFor("rm3head.cityx", false), 13);
    EXPECT_EQ(rowFor("culvert.unitx", false), 33);
    // A stem takes a name that is the stem alone; one character short, it does not (above).
    EXPECT_EQ(rowFor("unit", false), 92);
}

TEST_F(Nrxmpop, MissingFilesAreToldAndNothingOpens)
{
    const std::pair<const char*, const char*> checks[] = {
        {"rm3head.city", "Mail Routes File not found"},
        {"rm3head.culv_no", "Culvert/Bridge File not found"},
        {"bbridge", "Culvert/Bridge File not found"},
        {"rm3det.sign_no", "Sign File not found"},
        {"sign.sign_no", "Sign Number File not found"},
        {"sign.legend", "Sign Legend File not found"},
        {"rm3code.guard_no", "Guardrail File not found"},
        {"mtable.vendor", "Vendor File not found"},
        {"bvendname", "Vendor File not found"},
        {"rm3head.phone", "Vendor File not found"},
        {"rm3head.lname", "Vendor File not found"},
        {"culvert.material", "KRM Master File not found"},
        {"guard.material", "KRM Master File not found"},
        {"rm3det.vemcode", "Vehicle Maintenance Code File not found"},
        {"rm3det.mat1loc", "Inventory Locations File not found"},
        {"cfinvloc", "Inventory Locations File not found"},
        {"maint2.project", "Project/Work Order File not found"},
        {"bestnum", "Project/Work Order File not found"},
    };
    for (const auto& [target, notice] : checks) {
        forms::Notices::instance().clear();
        forms::DispatchResult result;
        EXPECT_EQ(runRecordingList(QString::fromLatin1(target), &result), QString()) << target;
        EXPECT_EQ(result.kind, forms::DispatchResult::Kind::FileMissing) << target;
        EXPECT_EQ(forms::Notices::instance().history(), QStringList{QString::fromLatin1(notice)}) << target;
    }

    // With the files there the same names open their lists (the sign number row numbers).
    for (const char* file : {"mail", "culvert", "sign", "sleg", "guard", "name", "zname", "raw", "vemtab",
                             "rinvloc", "project"})
        createFile(QString::fromLatin1(file));
    forms::Notices::instance().clear();
    EXPECT_EQ(runRecordingList("rm3head.city"), "getcity");
    EXPECT_EQ(runRecordingList("culvert.material"), "getmatgp");
    EXPECT_EQ(runRecordingList("rm3head.phone"), "getzphon");
    EXPECT_EQ(runRecordingList("bestnum"), "getwork2");
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty());
}

TEST_F(Nrxmpop, FileChecksFollowTheDataFolderRuleWhateverTheCase)
{
    // Another product may have written the name in capitals.
    dbf::TableFile::create(QDir(dir_.path()).filePath("MAIL.DBF").toStdString(), {FieldDef::character("city", 15)});
    EXPECT_EQ(runRecordingList("rm3head.city"), "getcity");
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty());
}

TEST_F(Nrxmpop, EquipmentAndMaterialFollowTheirSources)
{
    struct Case {
        const char* target;
        const char* setting;
        const char* costTable; // list with the setting "Cost Table File"
        const char* other;     // list with any other value, or none
    };
    const Case cases[] = {
        {"rm3det.eq1", "cfeqpp", "geteqp", "getveh"},          {"dwsfmast.vehicle", "cfeqpp", "geteqp", "getveh"},
        {"dwsfmast.spreader", "cfeqpp", "geteqp", "getveh"},   {"beq", "cfeqpp", "geteqp", "getveh"},
        {"rm3det.mat1", "cfmatp", "getmat", "getmatgp"},       {"rm3det.fuelpart", "cfmatp", "getmat", "getmatgp"},
        {"dwsfmast.material", "cfmatp", "getmat", "getmatgp"}, {"bmat", "cfmatp", "getmat", "getmatgp"},
        {"bcd", "cfmatp", "getmat", "getmatgp"},               {"bcdo", "cfmatp", "getmtab", "getmatgp"},
    };
    for (const Case& c : cases) {
        globals().remove(c.setting);
        EXPECT_EQ(runRecordingList(c.target), c.other) << c.target << " with " << c.setting << " unset";
        globals().set(c.setting, data::Value::text("Inventory File"));
        EXPECT_EQ(runRecordingList(c.target), c.other) << c.target;
        globals().set(c.setting, data::Value::text("Cost Table File"));
        EXPECT_EQ(runRecordingList(c.target), c.costTable) << c.target;
        globals().remove(c.setting);
    }
    // The exact rows keep the slot's location apart from its material.
    globals().set("cfmatp", data::Value::text("Cost Table File"));
    createFile("rinvloc");
    EXPECT_EQ(runRecordingList("rm3det.mat1loc"), "getinvl");
    EXPECT_EQ(runRecordingList("rm3det.mat1"), "getmat");
}

TEST_F(Nrxmpop, StructureCriteriaOpenTheListOfTheScreensKind)
{
    for (const char* file : {"culvert", "guard", "sign"})
        createFile(QString::fromLatin1(file));
    const std::pair<const char*, const char*> kinds[] = {
        {"Culvert", "getculv"}, {"Guardrail", "getguard"}, {"Sign", "getsignno"}, {"Bridge", "getbrdg"},
    };
    for (const auto& [kind, list] : kinds) {
        globals().set("which_str", data::Value::text(kind));
        EXPECT_EQ(runRecordingList("bstru7"), list) << kind;
    }
    // Any other kind, another case of it, or no kind at all: nothing, and nothing told.
    for (const char* other : {"Road", "bridge", ""}) {
        globals().set("which_str", data::Value::text(other));
        forms::Notices::instance().clear();
        forms::DispatchResult result;
        EXPECT_EQ(runRecordingList("bstru7", &result), QString()) << other;
        EXPECT_EQ(result.kind, forms::DispatchResult::Kind::Nothing) << other;
        EXPECT_TRUE(forms::Notices::instance().history().isEmpty()) << other;
    }
    globals().remove("which_str");
    forms::DispatchResult result;
    EXPECT_EQ(runRecordingList("bstru7", &result), QString());
    EXPECT_EQ(result.kind, forms::DispatchResult::Kind::Nothing);
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty());

    // The kind's file is checked like the rows that name the list.
    QFile::remove(path("culvert"));
    globals().set("which_str", data::Value::text("Bridge"));
    EXPECT_EQ(runRecordingList("bstru7"), QString());
    EXPECT_EQ(forms::Notices::instance().last(), "Culvert/Bridge File not found");
}

TEST_F(Nrxmpop, NumberingRowsGiveTheCurrentRecordItsNextNumber)
{
    auto& culvert = openTable("culvert", {FieldDef::character("culv_no", 10), FieldDef::character("road_name", 32)});
    auto& guard = openTable("guard", {FieldDef::character("guard_no", 10)});
    auto& sign = openTable("sign", {FieldDef::character("sign_no", 20), FieldDef::character("sign_id", 20)});
    auto& head = openTable("rm3head", {FieldDef::character("invoice", 10)});
    for (data::Cursor* c : {&culvert, &guard, &sign, &head})
        c->appendBlank();
    culvert.setValue("road_name", data::Value::text("MAIN ST"));

    forms::DispatchResult result;
    runRecordingList("culvert.culv_no", &result);
    EXPECT_EQ(result.kind, forms::DispatchResult::Kind::RanRoutine);
    EXPECT_EQ(culvert.value("culv_no").asText().trimmed(), "1");
    EXPECT_EQ(culvert.value("road_name").asText().trimmed(), "MAIN ST");
    runRecordingList("guard.guard_no");
    EXPECT_EQ(guard.value("guard_no").asText().trimmed(), "1");
    runRecordingList("rm3head.invoice");
    EXPECT_EQ(head.value("invoice").asText().trimmed(), "1");

    // Signs are numbered only where the sign number table is.
    runRecordingList("sign.sign_no", &result);
    EXPECT_EQ(result.kind, forms::DispatchResult::Kind::FileMissing);
    EXPECT_EQ(forms::Notices::instance().last(), "Sign Number File not found");
    EXPECT_TRUE(sign.value("sign_no").isEmpty());
    dbf::TableFile::create(path("signnum").toStdString(), frame::NextNumber::fields());
    runRecordingList("sign.sign_no");
    EXPECT_EQ(sign.value("sign_no").asText().trimmed(), "1");
    EXPECT_TRUE(sign.value("sign_id").isEmpty());

    // The next culvert continues the series.
    culvert.appendBlank();
    runRecordingList("culvert.culv_no");
    EXPECT_EQ(culvert.value("culv_no").asText().trimmed(), "2");
}

TEST_F(Nrxmpop, TheSelectedTableIsSelectedAgainOnEveryWayOut)
{
    openTable("culvert", {FieldDef::character("culv_no", 10)}).appendBlank();
    openTable("rm3det", {FieldDef::character("rdname", 32)});
    openTable("guard", {FieldDef::character("guard_no", 10)});
    globals().set("which_str", data::Value::text("Road"));
    // A list, a routine, a missing file, a silent row and the fallback notice.
    for (const char* target : {"rm3det.rdname", "culvert.culv_no", "rm3head.city", "bstru", "nothing.here"}) {
        ws().select("guard");
        forms::LookupContext context{ws(), globals(), QString::fromLatin1(target), nullptr};
        frame::nrxmpop().run(context, [&](const QString&, forms::LookupContext& c) { c.workspace.select("rm3det"); });
        EXPECT_EQ(ws().selected(), "guard") << target;
    }
}

TEST_F(Nrxmpop, EveryListItNamesIsBuiltHereOrPending)
{
    // A misspelt list name would answer "not available" for ever: every name the table gives
    // is either a list of this product, registered under that name, or one of the asset and
    // material lists still to come.
    roads::registerRoadLocationPickLists();
    work::registerPickLists();
    QSet<QString> named;
    for (const Row& r : kRows)
        named.insert(actionFor(QString::fromLatin1(r.target), false).section(' ', 0, 0));
    for (const char* costTable : {"geteqp", "getmat", "getmtab"}) // the cost-table side of the switches
        named.insert(QString::fromLatin1(costTable));
    for (const char* kind : {"Culvert", "Guardrail", "Sign", "Bridge"})
        named.insert(frame::structureListFor(QString::fromLatin1(kind)).pickList);
    named.remove("routine");
    named.remove("nothing");
    for (const QString& list : named) {
        if (kListsBuiltHere.contains(list))
            EXPECT_NE(forms::PickListRegistry::instance().find(list), nullptr) << list.toStdString();
        else
            EXPECT_TRUE(kPendingLists.contains(list)) << list.toStdString() << " is neither built nor pending";
    }
    EXPECT_EQ(named.size(), kListsBuiltHere.size() + kPendingLists.size());
}

TEST_F(Nrxmpop, PendingListsAnswerWithTheNoticeForAMissingList)
{
    // A list the dispatcher names that no subsystem has registered (here the asset and
    // material lists, taken out for this test whatever ran before it) tells the user that no
    // list serves the field.
    roads::registerRoadLocationPickLists();
    work::registerPickLists();
    struct PutBack {
        std::vector<forms::PickListDescription> taken;
        ~PutBack()
        {
            for (forms::PickListDescription& d : taken)
                forms::PickListRegistry::instance().add(std::move(d));
        }
    } putBack;
    for (const QString& list : kPendingLists)
        if (const forms::PickListDescription* d = forms::PickListRegistry::instance().find(list)) {
            putBack.taken.push_back(*d);
            forms::PickListRegistry::instance().remove(list);
        }
    for (const char* file : {"mail", "culvert", "sign", "sleg", "guard", "name", "zname", "raw", "vemtab",
                             "rinvloc", "project"})
        createFile(QString::fromLatin1(file));
    globals().set("which_str", data::Value::text("Culvert"));
    int pending = 0;
    for (const Row& r : kRows) {
        const QString action = actionFor(QString::fromLatin1(r.target), false);
        const QString list = action.section(' ', 0, 0);
        if (!kPendingLists.contains(list))
            continue;
        ++pending;
        forms::Notices::instance().clear();
        forms::LookupContext context{ws(), globals(), QString::fromLatin1(r.target), nullptr};
        const auto result = frame::nrxmpop().run(context);
        EXPECT_EQ(result.kind, forms::DispatchResult::Kind::NotAvailable) << r.target << " (pending: " << list.toStdString() << ")";
        EXPECT_EQ(forms::Notices::instance().history(), QStringList{forms::kPopupNotAvailable}) << r.target;
    }
    // Every row but the 38 that open road-location lists, the 61 that open work, people and
    // vendor lists and the four numbering rows ("stru" opens the culvert list here).
    EXPECT_EQ(pending, 140 - 38 - 61 - 4);
}

} // namespace
