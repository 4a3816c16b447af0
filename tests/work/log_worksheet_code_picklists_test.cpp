// The response log, crew worksheet and project code lists over small tables: their stems, the
// worksheet fills of a call (codes only when the call has them), the structure numbers of a
// project code only into blank fields, and the in-place orders that leave a caller's own
// header table where it was.

#include "work_fixture.h"

namespace work::test {
namespace {

using F = dbf::FieldDef;

// Checks the lists of logged calls, worksheets and project codes, each over a small table stored
// by the fixture or by the test itself. The tests open the records that are to be filled, pick a
// row by its position in the list's current order, and compare what changed. Row numbers therefore
// depend on the sort order and not on the order of storage. Between them the tests cover fills
// that overwrite, fills that skip blank source values, and fills that go only into blank fields.
class LogWorksheetCodeLists : public WorkFixture {
protected:
    void SetUp() override
    {
        WorkFixture::SetUp();
        // By log number: L-1, L-2; by date: L-2, L-1.
        source(responseLogSchema(),
               {{{"logno", txt("L-1")}, {"date", day(2024, 4, 2)}, {"callinst", txt("POTHOLE AT CULVERT")},
                 {"route", txt("SR 12")}, {"rdname", txt("MAIN STREET")}, {"loccode", txt("LC-100")},
                 {"twp", txt("ABC")}, {"location", txt("ELM AVE")}, {"toloc", txt("OAK DR")},
                 {"log_point", dec("1.25")}, {"wonumber", txt("WO-200")}, {"opno", txt("PAT2")}, {"opcode", num(120)},
                 {"lname", txt("DOE")}, {"fname", txt("JANE")}, {"phone", txt("555-0301")}, {"ad1", txt("9 ELM AVE")},
                 {"ad2", txt("APT 1")}, {"city", txt("XENIA")}, {"state", txt("OH")}, {"zip", txt("45385")},
                 {"dated", day(2024, 4, 3)}, {"culv_no", txt("C-7")}, {"guard_no", txt("G-9")},
                 {"sign_no", txt("S-3")}, {"bridge", txt("B-1")}},
                {{"logno", txt("L-2")}, {"date", day(2024, 1, 15)}, {"rdname", txt("ASH ST")}}});
    }
};

TEST_F(LogWorksheetCodeLists, ACallFillsTheWorksheetHeaderOrLine)
{
    // The header is opened with its complete field list, so a write to any worksheet field that is
    // not expected below shows up as a difference.
    caller(QStringLiteral("rm3head"), worksheetSchema().fields);
    // The line uses other names for some of the same data: route for the header's rtno, loccode
    // for roadsec and blog for log_point. The fields elog and lname are present so that the test
    // would notice if the fill touched them.
    caller(QStringLiteral("rm3det"),
           {F::character("logno", 10), F::character("route", 7), F::character("rdname", 32), F::character("loccode", 15),
            F::character("bloc", 30), F::character("opno", 6), F::numeric("workcode", 5), F::character("twp", 3),
            F::character("eloc", 30), F::numeric("blog", 8, 4), F::numeric("elog", 8, 4), F::character("project", 10),
            F::character("culv_no", 20), F::character("guard_no", 20), F::character("sign_no", 20),
            F::character("bridge", 20), F::character("lname", 20)});
    declare({"blogno"});
    // Several values change their name on the way: callinst goes to com2, dated to complete,
    // wonumber to project, location to bloc and toloc to eloc. Dates are compared as
    // year-month-day text and numbers as plain text.
    const Changes header = changed(
        "rm3head", {{"logno", "L-1"}, {"rtno", "SR 12"}, {"rdname", "MAIN STREET"}, {"roadsec", "LC-100"},
                    {"opno", "PAT2"}, {"workcode", "120"}, {"twp", "ABC"}, {"lname", "DOE"}, {"fname", "JANE"},
                    {"phone", "555-0301"}, {"ad1", "9 ELM AVE"}, {"ad2", "APT 1"}, {"city", "XENIA"}, {"state", "OH"},
                    {"zip", "45385"}, {"com2", "POTHOLE AT CULVERT"}, {"complete", "2024-04-03"},
                    {"project", "WO-200"}, {"bloc", "ELM AVE"}, {"eloc", "OAK DR"}, {"log_point", "1.25"},
                    {"culv_no", "C-7"}, {"guard_no", "G-9"}, {"sign_no", "S-3"}, {"bridge", "B-1"}});
    EXPECT_EQ(pick("getzlgm2", "rm3head.logno", 0), header);
    // The line: no ending log point, caller, address or problem.
    EXPECT_EQ(pick("getzlgm2", "rm3det.logno", 0),
              changed("rm3det", {{"logno", "L-1"}, {"route", "SR 12"}, {"rdname", "MAIN STREET"}, {"loccode", "LC-100"},
                                 {"bloc", "ELM AVE"}, {"opno", "PAT2"}, {"workcode", "120"}, {"twp", "ABC"},
                                 {"eloc", "OAK DR"}, {"blog", "1.25"}, {"project", "WO-200"}, {"culv_no", "C-7"},
                                 {"guard_no", "G-9"}, {"sign_no", "S-3"}, {"bridge", "B-1"}}));
    // A call without codes keeps the header's; without a work order it clears the header's.
    const Changes bare = pick("getzlgm2", "rm3head.logno", 1);
    // L-2 has neither opno nor opcode. The missing keys mean that the header kept its own values;
    // a key with an empty value would mean that they had been cleared.
    EXPECT_FALSE(bare.contains("rm3head.opno"));
    EXPECT_FALSE(bare.contains("rm3head.workcode"));
    // Here the key must be present with an empty value: the blank work order was written over what
    // the header held.
    EXPECT_EQ(bare.value("rm3head.project"), "");
    EXPECT_EQ(bare.value("rm3head.rdname"), "ASH ST");
    // L-2 has no dated value either, and unlike the codes this blank is copied.
    EXPECT_EQ(bare.value("rm3head.complete"), "");
    // A criterion gets the log number alone; so does any other field.
    EXPECT_EQ(pick("getzlgm2", "blogno", 0), changed("", {{"blogno", "L-1"}}));
    // The same record that was filled from its logno field gets no fills through lname. The target
    // field decides, not the record alone.
    EXPECT_EQ(pick("getzlgm2", "rm3det.lname", 0), changed("rm3det", {{"lname", "L-1"}}));
}

TEST_F(LogWorksheetCodeLists, TheResponseLogResortsInPlaceAndReturnsToLogOrder)
{
    EXPECT_EQ(shown("getzlgm2"), (QStringList{"L-1", "L-2"}));
    // The third argument asks for another order while column 0 still shows the log number. L-2 is
    // dated 15 January 2024 and L-1 2 April 2024, so L-2 comes first.
    EXPECT_EQ(shown("getzlgm2", 0, "date1"), (QStringList{"L-2", "L-1"}));
    // ASH ST of L-2 sorts before MAIN STREET of L-1.
    EXPECT_EQ(shown("getzlgm2", 0, "rdname"), (QStringList{"L-2", "L-1"}));
    EXPECT_EQ(shown("getzlgm2", 0, "logno"), (QStringList{"L-1", "L-2"}));
}

TEST_F(LogWorksheetCodeLists, TheWorksheetListHandsBackTheNumberAndLeavesTheCallersHeaders)
{
    // The worksheets are stored as 7, then 3, and their values are chosen so that some orders put
    // 3 first and others 7.
    source(worksheetSchema(),
           {{{"recnum", num(7)}, {"date", day(2024, 2, 1)}, {"project", txt("WO-9")}, {"rdname", txt("RIVER RD")},
             {"special", txt("SP-2")}},
            {{"recnum", num(3)}, {"date", day(2024, 3, 1)}, {"project", txt("WO-1")}, {"rdname", txt("ASH ST")},
             {"special", txt("SP-9")}}});
    // The caller's own header table, in its own order, on its second record.
    data::Cursor& own = ws().open({"rm3head", "rm3head", "rdname1", {}});
    // By road name ASH ST comes before RIVER RD, so one skip from the top lands on worksheet 7.
    // Both the order and the position differ from a freshly opened table, which lets the checks at
    // the end notice a disturbance.
    own.goTop();
    own.skip();
    const int64_t at = own.recno();
    caller("rm3det", {"wsnum"});
    declare({"brecnum", "b1recnum"});
    // Without a requested order the list runs by number, so row 0 is 3 and row 1 is 7, although 7
    // was stored first.
    EXPECT_EQ(pick("getdwsws", "brecnum", 0), changed("", {{"brecnum", "3"}}));
    EXPECT_EQ(pick("getdwsws", "b1recnum", 1), changed("", {{"b1recnum", "7"}}));
    const Changes field = pick("getdwsws", "rm3det.wsnum", 1);
    EXPECT_EQ(field.value("rm3det.wsnum"), "7");
    EXPECT_EQ(field.size(), 1);

    // By road name and by project worksheet 3 leads (ASH ST, WO-1); by date and by special code
    // worksheet 7 leads (1 February, SP-2).
    const std::pair<const char*, QStringList> orders[] = {
        {"rdname1", {"3", "7"}}, {"project1", {"3", "7"}}, {"date", {"7", "3"}}, {"special", {"7", "3"}}, {"recnum", {"3", "7"}},
    };
    for (const auto& [order, rows] : orders) {
        SCOPED_TRACE(order);
        EXPECT_EQ(shown("getdwsws", 0, order), rows);
    }
    // Checked last, after three picks and five orders on the same table. The name is lowered first
    // so that only the order matters, not its spelling in capitals.
    EXPECT_EQ(own.order().toLower(), "rdname1");
    EXPECT_EQ(own.recno(), at);
}

TEST_F(LogWorksheetCodeLists, AProjectCodesStructureNumbersGoOnlyIntoBlankFields)
{
    source(projectCodeSchema(),
           {{{"special", txt("SP-2")}, {"desc", txt("BRIDGE DECK")}, {"sign_no", txt("S-4")}, {"culv_no", txt("C-8")},
             {"bridge", txt("B-2")}, {"guard_no", txt("G-1")}},
            {{"special", txt("SP-1")}, {"desc", txt("ZONE PAINT")}, {"culv_no", txt("C-5")}}});
    EXPECT_EQ(shown("getrm3cd"), (QStringList{"SP-1", "SP-2"}));
    // Column 1 of this list holds the code, and the rows run by description: BRIDGE DECK (SP-2)
    // before ZONE PAINT (SP-1).
    EXPECT_EQ(shown("getrm3c2", 1), (QStringList{"SP-2", "SP-1"}));
    const dbf::FieldList fields = {F::character("special", 10), F::character("culv_no", 20), F::character("bridge", 20),
                                   F::character("guard_no", 20), F::character("sign_no", 20)};
    for (const char* alias : {"rm3det", "rm3time", "rm3head"}) {
        SCOPED_TRACE(alias);
        data::Cursor& c = caller(QString::fromLatin1(alias), fields);
        // A culvert number already entered stays; the blank ones are filled.
        for (const char* f : {"bridge", "guard_no", "sign_no"})
            c.setValue(QString::fromLatin1(f), txt(""));
        const QString target = QString::fromLatin1(alias) + ".special";
        for (const char* list : {"getrm3cd", "getrm3c2"}) {
            // Blanked again for each list, because the pick through the first list has just filled
            // these fields and the second would find nothing blank.
            for (const char* f : {"bridge", "guard_no", "sign_no"})
                c.setValue(QString::fromLatin1(f), txt(""));
            // SP-2 is row 1 by code but row 0 by description. The code's own culvert number C-8 is
            // not among the changes, since culv_no was not blank. Wrapping the name in std::string
            // compares the text and not the pointers.
            EXPECT_EQ(pick(list, target, list == std::string("getrm3cd") ? 1 : 0),
                      changed(alias, {{"special", "SP-2"}, {"bridge", "B-2"}, {"guard_no", "G-1"}, {"sign_no", "S-4"}}));
        }
        // A second code for a filled record changes only the code.
        c.setValue("special", txt("SP-2"));
        for (const char* f : {"culv_no", "bridge", "guard_no", "sign_no"})
            c.setValue(QString::fromLatin1(f), txt("S"));
        // The S values are those set just above, reported because they differ from the fixture's
        // starting values, not because the pick wrote them. Had the pick overwritten the culvert
        // number, C-5 of SP-1 would stand here.
        EXPECT_EQ(pick("getrm3cd", target, 0), changed(alias, {{"special", "SP-1"}, {"culv_no", "S"}, {"bridge", "S"},
                                                               {"guard_no", "S"}, {"sign_no", "S"}}));
        // The cursor reference c must not be used after this close; the next pass opens its own
        // record.
        ws().close(QString::fromLatin1(alias));
    }
    caller("mtable", {"special", "culv_no"});
    declare({"bspecial", "b1special"});
    EXPECT_EQ(pick("getrm3cd", "mtable.special", 1), changed("mtable", {{"special", "SP-2"}}));
    EXPECT_EQ(pick("getrm3cd", "bspecial", 1), changed("", {{"bspecial", "SP-2"}}));
    EXPECT_EQ(pick("getrm3c2", "b1special", 0), changed("", {{"b1special", "SP-2"}}));
}

} // namespace
} // namespace work::test
