// The work code lists over a small work code table: the application filter for each letter,
// every criteria stem with its partner, every record the lists write (both codes always
// together), and targets that neither block takes.

#include "work_fixture.h"

namespace work::test {
namespace {

class WorkCodeLists : public WorkFixture {
protected:
    void SetUp() override
    {
        WorkFixture::SetUp();
        // In code order: PAT2 (120), MOW1 (310), SNW3 (450); by description MOW1, PAT2, SNW3.
        source(workCodeSchema(),
               {{{"opno", txt("MOW1")}, {"opcode", num(310)}, {"opdesc", txt("Mowing")}, {"paytype", txt("REG")},
                 {"f", txt("N")}},
                {{"opno", txt("PAT2")}, {"opcode", num(120)}, {"opdesc", txt("Patching")}, {"paytype", txt("OT")},
                 {"m", txt("N")}, {"l", txt("Y")}},
                {{"opno", txt("SNW3")}, {"opcode", num(450)}, {"opdesc", txt("Snow removal")}, {"l", txt("N")}}});
        globals().set(QStringLiteral("curapp"), txt(""));
    }
};

TEST_F(WorkCodeLists, TheApplicationLetterHidesTheCodesItsFlagMarksN)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"M", {"MOW1", "SNW3"}},          // PAT2 has M "N"
        {"F", {"PAT2", "SNW3"}},          // MOW1 has F "N"; SNW3's blank F lists it
        {"L", {"PAT2", "MOW1"}},          // a "Y" lists as a blank does
        {"", {"PAT2", "MOW1", "SNW3"}},   // no letter, another letter, a lower-case letter: all
        {"X", {"PAT2", "MOW1", "SNW3"}},
        {"m", {"PAT2", "MOW1", "SNW3"}},
    };
    for (const auto& [curapp, listed] : cases) {
        SCOPED_TRACE(curapp);
        globals().set(QStringLiteral("curapp"), txt(curapp));
        EXPECT_EQ(shown(QStringLiteral("getopno")), listed);
        // The sibling in the same order shows the same rows, the other code first.
        EXPECT_EQ(shown(QStringLiteral("getopcod"), 1), listed);
    }
    globals().set(QStringLiteral("curapp"), txt("F"));
    EXPECT_EQ(shown(QStringLiteral("getopdsc"), 2), (QStringList{"PAT2", "SNW3"}));
}

TEST_F(WorkCodeLists, ACriterionSetsItsPartnerToTheOtherCode)
{
    declare({"mopno5", "mopcode5", "eopno5", "eopcode5", "mopno9", "mopcode9", "eopno9", "eopcode9", "bopno6",
             "bworkcode6", "eopno6", "eworkcode6", "dfltx", "dfltopno", "dfltworkcode", "bopno", "bworkcode", "eopno",
             "eworkcode", "copno", "cworkcode", "nopno", "nworkcode", "xopno"});
    struct Case {
        const char* target;
        Changes changes;
    };
    // The first row by code: PAT2, 120.
    const Case cases[] = {
        {"mopno5", changed("", {{"mopno5", "PAT2"}, {"mopcode5", "120"}})},
        {"eopno5", changed("", {{"eopno5", "PAT2"}, {"eopcode5", "120"}})},
        {"mopno9", changed("", {{"mopno9", "PAT2"}, {"mopcode9", "120"}})},
        {"eopno9", changed("", {{"eopno9", "PAT2"}, {"eopcode9", "120"}})},
        {"bopno6", changed("", {{"bopno6", "PAT2"}, {"bworkcode6", "120"}})}, // its own stem before "bopno"
        {"eopno6", changed("", {{"eopno6", "PAT2"}, {"eworkcode6", "120"}})},
        {"dfltx", changed("", {{"dfltopno", "PAT2"}, {"dfltworkcode", "120"}})}, // dfltx itself untouched
        {"dfltworkcode", changed("", {{"dfltopno", "PAT2"}, {"dfltworkcode", "120"}})},
        {"dfltopno", changed("", {{"dfltopno", "PAT2"}, {"dfltworkcode", "120"}})},
        {"bopno", changed("", {{"bopno", "PAT2"}, {"bworkcode", "120"}})},
        {"eopno", changed("", {{"eopno", "PAT2"}, {"eworkcode", "120"}})},
        {"copno", changed("", {{"copno", "PAT2"}, {"cworkcode", "120"}})},
        {"nopno", changed("", {{"nopno", "PAT2"}, {"nworkcode", "120"}})},
        {"bworkcode", changed("", {{"bworkcode", "120"}, {"bopno", "PAT2"}})},
        {"eworkcode", changed("", {{"eworkcode", "120"}, {"eopno", "PAT2"}})},
        {"mopcode5", changed("", {{"mopcode5", "120"}, {"mopno9", "PAT2"}})}, // the partner of set 9
        {"eopcode5", changed("", {{"eopcode5", "120"}, {"eopno9", "PAT2"}})},
        {"mopcode9", changed("", {{"mopcode9", "120"}, {"mopno9", "PAT2"}})},
        {"eopcode9", changed("", {{"eopcode9", "120"}, {"eopno9", "PAT2"}})},
        {"cworkcode", changed("", {{"cworkcode", "120"}, {"copno", "PAT2"}})},
        {"nworkcode", changed("", {{"nworkcode", "120"}, {"nopno", "PAT2"}})},
        {"bworkcode6", changed("", {{"bworkcode6", "120"}, {"bopno", "PAT2"}})}, // "bwork" takes it
        {"eworkcode6", changed("", {{"eworkcode6", "120"}, {"eopno", "PAT2"}})},
        {"xopno", {}},                                                           // no stem: nothing
    };
    for (const char* list : {"getopno", "getopcod"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << list << " " << c.target);
            EXPECT_EQ(pick(QString::fromLatin1(list), QString::fromLatin1(c.target)), c.changes);
        }
    }
    // A variable the screen did not declare does not outlive the list.
    pick(QStringLiteral("getopno"), QStringLiteral("bopno7"));
    EXPECT_FALSE(globals().has(QStringLiteral("bworkcode7")));
}

TEST_F(WorkCodeLists, RecordsGetBothCodesThroughTheirWholeNamesOnly)
{
    caller("zlog", {"opno", "opdesc", "other"}, {"opcode"});
    caller("ditchreq", {"opno", "other"}, {"opcode"});
    for (const char* alias : {"ditchwrk", "rm3det", "rm3time", "rm3head", "project", "wodetail", "dwsfmast", "rm3day"})
        caller(alias, {"opno", "other"}, {"workcode"});
    caller("cr86", {"opno1", "opno2", "opno3", "opno4", "opno5", "opno6"},
           {"opcode1", "opcode2", "opcode3", "opcode4", "opcode5", "opcode6"});

    auto codes = [](const char* alias, const char* field1, const char* field2, const char* c1, const char* c2) {
        return changed(alias, {{field1, c1}, {field2, c2}});
    };
    // The first row of each list: PAT2/120 by code, MOW1/310 by description.
    for (const auto& [list, c1, c2, desc] : {std::tuple{"getopno", "PAT2", "120", "Patching"},
                                             std::tuple{"getopcod", "PAT2", "120", "Patching"},
                                             std::tuple{"getopdsc", "MOW1", "310", "Mowing"}}) {
        const Changes log = changed("zlog", {{"opno", c1}, {"opcode", c2}, {"opdesc", desc}});
        std::vector<std::pair<const char*, Changes>> cases = {
            {"zlog.opno", log},
            {"zlog.opcode", log},
            {"zlog.opdesc", log},
            {"ditchreq.opno", codes("ditchreq", "opno", "opcode", c1, c2)}, // the second code named apart
            {"ditchreq.opcode", codes("ditchreq", "opno", "opcode", c1, c2)},
            {"ditchwrk.opno", codes("ditchwrk", "opno", "workcode", c1, c2)},
            {"rm3det.opno", codes("rm3det", "opno", "workcode", c1, c2)},
            {"rm3det.workcode", codes("rm3det", "opno", "workcode", c1, c2)},
            {"rm3time.opno", codes("rm3time", "opno", "workcode", c1, c2)},
            {"rm3time.workcode", codes("rm3time", "opno", "workcode", c1, c2)},
            {"rm3head.opno", codes("rm3head", "opno", "workcode", c1, c2)},
            {"rm3head.workcode", codes("rm3head", "opno", "workcode", c1, c2)},
            {"project.opno", codes("project", "opno", "workcode", c1, c2)},
            {"project.workcode", codes("project", "opno", "workcode", c1, c2)},
            {"wodetail.opno", codes("wodetail", "opno", "workcode", c1, c2)},
            {"wodetail.workcode", codes("wodetail", "opno", "workcode", c1, c2)},
            {"dwsfmast.workcode", codes("dwsfmast", "opno", "workcode", c1, c2)},
            {"dwsfmast.opno", codes("dwsfmast", "opno", "workcode", c1, c2)},
            // The day sheet too, whichever of the three lists the user sorted to.
            {"rm3day.opno", codes("rm3day", "opno", "workcode", c1, c2)},
            {"rm3day.workcode", codes("rm3day", "opno", "workcode", c1, c2)},
            // A field no case names, also of a table that has cases, gets nothing.
            {"rm3det.other", {}},
            {"cr86.opno7", {}},
        };
        for (int n = 1; n <= 6; ++n) {
            const QByteArray f1 = "opno" + QByteArray::number(n), f2 = "opcode" + QByteArray::number(n);
            static std::vector<QByteArray> keep; // the case table holds the names as C strings
            keep.push_back("cr86." + f1);
            keep.push_back("cr86." + f2);
            keep.push_back(f1);
            keep.push_back(f2);
            const char* field1 = keep[keep.size() - 2].constData();
            const char* field2 = keep.back().constData();
            cases.emplace_back(keep[keep.size() - 4].constData(), codes("cr86", field1, field2, c1, c2));
            cases.emplace_back(keep[keep.size() - 3].constData(), codes("cr86", field1, field2, c1, c2));
        }
        for (const auto& [target, expected] : cases) {
            SCOPED_TRACE(testing::Message() << list << " " << target);
            EXPECT_EQ(pick(QString::fromLatin1(list), QString::fromLatin1(target)), expected);
        }
    }
}

} // namespace
} // namespace work::test
