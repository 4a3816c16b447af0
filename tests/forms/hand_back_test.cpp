// The hand-back of a chosen row: where block 1 puts the key, what block 2 copies and how,
// the variants of the sign code-table and work-code lists, and targets that name nothing.

#include "forms_fixture.h"

#include "forms/hand_back.h"

#include "data/globals.h"
#include "data/workspace.h"

namespace forms::test {
namespace {

class HandBackTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        createTownships();
        town_ = std::make_unique<data::Cursor>(QStringLiteral("town"), tablePath(QStringLiteral("town")),
                                               data::TableCatalog::instance().find(QStringLiteral("town")));
        town_->setOrder(QStringLiteral("tname"));
        town_->goTop(); // Ames Township
        town_->skip();  // Bath Township
    }

    HandBackResult handBack(const PickListDescription& d, const QString& popfield)
    {
        HandBackContext context{popfield, *town_, workspace(), globals()};
        return runHandBack(d.handBack, d.key, context);
    }

    std::unique_ptr<data::Cursor> town_;
};

TEST_F(HandBackTest, TownshipCodeGoesToCriteriaVariablesAndFields)
{
    data::Cursor& oh1 = openCrashes({{"", ""}});
    create(QStringLiteral("mail"), mailRouteFields());
    data::Cursor& mail = workspace().openPath(QStringLiteral("mail"), tablePath(QStringLiteral("mail")));
    addRecord(mail, {{"city", txt("Old")}});
    mail.goTop();
    create(QStringLiteral("rm3head"), {dbf::FieldDef::character("twp", 3), dbf::FieldDef::character("city", 15)});
    data::Cursor& head = workspace().openPath(QStringLiteral("rm3head"), tablePath(QStringLiteral("rm3head")));
    addRecord(head, {{"city", txt("Untouched")}});
    head.goTop();
    for (const char* name : {"unitb3", "bunit", "xxunit", "btwp7", "UNITB"})
        globals().declare(QString::fromLatin1(name), txt(""));

    struct Case {
        const char* popfield;
        QStringList written;
    };
    const Case cases[] = {
        {"unitb3", {"unitb3"}},
        {"bunit", {"bunit"}},
        {"xxunit", {"xxunit"}},
        {"btwp7", {"btwp7"}},
        {"UNITB", {"UNITB"}},   // the crash selection's upper-case criterion meets the stem
        {"oh1.unit", {"oh1.unit", "oh1.city"}},
        {"mail.twp", {"mail.twp", "mail.city", "mail.state", "mail.zip"}},
        {"rm3head.twp", {"rm3head.twp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popfield);
        const HandBackResult r = handBack(gettwp(), QString::fromLatin1(c.popfield));
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.written, c.written);
    }
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("unitb3"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("btwp7"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("city"))), QStringLiteral("Bath Township"));
    EXPECT_EQ(trimmed(mail.value(QStringLiteral("twp"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(mail.value(QStringLiteral("city"))), QStringLiteral("Akron"));
    EXPECT_EQ(trimmed(mail.value(QStringLiteral("zip"))), QStringLiteral("44333"));
    EXPECT_EQ(trimmed(head.value(QStringLiteral("twp"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(head.value(QStringLiteral("city"))), QStringLiteral("Untouched"));
}

TEST_F(HandBackTest, APrefixCompanionCaseDependsOnTheExactSetting)
{
    create(QStringLiteral("oh1"), {dbf::FieldDef::character("unitx", 3), dbf::FieldDef::character("city", 15)});
    data::Cursor& oh1 = workspace().openPath(QStringLiteral("oh1"), tablePath(QStringLiteral("oh1")));
    addRecord(oh1, {});
    oh1.goTop();
    // "oh1.unitx" begins with "oh1.unit": while exact comparison is off it gets the city too.
    EXPECT_EQ(handBack(gettwp(), QStringLiteral("oh1.unitx")).written,
              (QStringList{"oh1.unitx", "oh1.city"}));
    workspace().setExact(true);
    oh1.setValue(QStringLiteral("city"), txt(""));
    EXPECT_EQ(handBack(gettwp(), QStringLiteral("oh1.unitx")).written, QStringList{"oh1.unitx"});
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("city"))), QString());
}

TEST_F(HandBackTest, ATargetThatNamesNothingIsNotWritten)
{
    data::Cursor& oh1 = openCrashes({{"OLD", "Old city"}});
    const char* targets[] = {
        "btwp7",        // a criteria variable the asking screen did not declare
        "nosuch.unit",  // an alias not open in the set
        "oh1.nofield",  // a field the table does not have
        "oh1.city+1",   // never evaluated as an expression
        "",
    };
    for (const char* t : targets) {
        SCOPED_TRACE(t);
        const HandBackResult r = handBack(gettwp(), QString::fromLatin1(t));
        EXPECT_TRUE(r.written.isEmpty());
    }
    EXPECT_FALSE(globals().has(QStringLiteral("btwp7")));
    // The record past the end: no current record, nothing written, nothing appended.
    oh1.goBottom();
    oh1.skip();
    ASSERT_TRUE(oh1.eof());
    EXPECT_TRUE(handBack(gettwp(), QStringLiteral("oh1.unit")).written.isEmpty());
    oh1.goTop();
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("OLD"));
    EXPECT_EQ(oh1.recordCount(), 1);
}

// One companion fill of each copy mode, over every pairing of a blank or filled source and
// target. The source is the township's fax (blank) or phone (filled).
TEST_F(HandBackTest, CopyModesTakeSourceAndTargetIntoAccount)
{
    town_->setValue(QStringLiteral("phone"), txt("330-555-0101"));
    create(QStringLiteral("caller"), {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("phone", 12),
                                      dbf::FieldDef::numeric("balance", 12, 2)});
    data::Cursor& caller = workspace().openPath(QStringLiteral("caller"), tablePath(QStringLiteral("caller")));
    addRecord(caller, {});
    caller.goTop();

    struct Case {
        CopyMode mode;
        bool sourceFilled;
        const char* targetBefore;
        const char* targetAfter;
    };
    const Case cases[] = {
        {CopyMode::Always, true, "", "330-555-0101"},
        {CopyMode::Always, true, "old", "330-555-0101"},
        {CopyMode::Always, false, "old", ""},
        {CopyMode::WhenSourceNotBlank, true, "old", "330-555-0101"},
        {CopyMode::WhenSourceNotBlank, false, "old", "old"},
        {CopyMode::WhenTargetBlank, true, "", "330-555-0101"},
        {CopyMode::WhenTargetBlank, true, "old", "old"},
        {CopyMode::WhenTargetBlank, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " source " << c.sourceFilled << " target '"
                                        << c.targetBefore << "'");
        caller.setValue(QStringLiteral("phone"), txt(c.targetBefore));
        PickListDescription d = gettwp();
        d.handBack.companions = {
            {plain(QStringLiteral("caller.unit")),
             {fill(QStringLiteral("phone"), QString::fromLatin1(c.sourceFilled ? "phone" : "fax"), c.mode)}}};
        EXPECT_TRUE(handBack(d, QStringLiteral("caller.unit")).ok());
        EXPECT_EQ(trimmed(caller.value(QStringLiteral("phone"))), QString::fromLatin1(c.targetAfter));
    }

    // A number counts as given only when it is greater than zero.
    PickListDescription d = gettwp();
    d.handBack.companions = {{plain(QStringLiteral("caller.unit")),
                              {fill(QStringLiteral("balance"), QStringLiteral("balance"), CopyMode::WhenSourceNotBlank)}}};
    caller.setValue(QStringLiteral("balance"), dec("7.50"));
    town_->setValue(QStringLiteral("balance"), dec("-3.00"));
    handBack(d, QStringLiteral("caller.unit"));
    EXPECT_EQ(caller.value(QStringLiteral("balance")), dec("7.50"));
    town_->setValue(QStringLiteral("balance"), dec("12.25"));
    handBack(d, QStringLiteral("caller.unit"));
    EXPECT_EQ(caller.value(QStringLiteral("balance")), dec("12.25"));
}

TEST_F(HandBackTest, SingleBlankComparisonFollowsTheExactSetting)
{
    create(QStringLiteral("caller"), {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("phone", 12)});
    data::Cursor& caller = workspace().openPath(QStringLiteral("caller"), tablePath(QStringLiteral("caller")));
    addRecord(caller, {{"phone", txt(" 55")}});
    caller.goTop();
    CompanionFill f = fill(QStringLiteral("phone"), QStringLiteral("zip"), CopyMode::WhenTargetBlank);
    f.blank = BlankTest::SingleBlank;
    PickListDescription d = gettwp();
    d.handBack.companions = {{plain(QStringLiteral("caller.unit")), {f}}};

    // " 55" starts with a blank: blank to the single-blank test while exact comparison is off.
    handBack(d, QStringLiteral("caller.unit"));
    EXPECT_EQ(trimmed(caller.value(QStringLiteral("phone"))), QStringLiteral("44333"));
    caller.setValue(QStringLiteral("phone"), txt(" 55"));
    workspace().setExact(true);
    handBack(d, QStringLiteral("caller.unit"));
    EXPECT_EQ(trimmed(caller.value(QStringLiteral("phone"))), QStringLiteral("55"));
}

// The sign code-table lists: the field for the names they know, a variable for any other.
TEST_F(HandBackTest, InvertedBlockOneWritesOnlyKnownFields)
{
    PickListDescription d = gettwp();
    d.handBack.keyRules = {writeField(plain(QStringLiteral("oh1.unit")))};
    d.handBack.fallback = Fallback::AssignVariable;
    d.handBack.companions.clear();
    data::Cursor& oh1 = openCrashes({{"", ""}});
    create(QStringLiteral("rm3head"), {dbf::FieldDef::character("twp", 3)});
    data::Cursor& head = workspace().openPath(QStringLiteral("rm3head"), tablePath(QStringLiteral("rm3head")));
    addRecord(head, {});
    head.goTop();
    globals().declare(QStringLiteral("stype"), txt(""));

    EXPECT_EQ(handBack(d, QStringLiteral("oh1.unit")).written, QStringList{"oh1.unit"});
    EXPECT_EQ(handBack(d, QStringLiteral("stype")).written, QStringList{"stype"});
    // Any other field name is taken as a variable's name, which no screen declared.
    EXPECT_TRUE(handBack(d, QStringLiteral("rm3head.twp")).written.isEmpty());
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("stype"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(head.value(QStringLiteral("twp"))), QString());
}

// The work-code lists: a criteria stem sets the partner variable too, "dflt" sets both
// defaults, fields only through whole-name cases that write both codes, anything else nothing.
TEST_F(HandBackTest, WorkCodeVariantWritesPartnersAndNothingElse)
{
    create(QStringLiteral("moptab"), {dbf::FieldDef::numeric("opno", 4), dbf::FieldDef::character("workcode", 6),
                                      dbf::FieldDef::character("descr", 30)});
    data::Cursor codes(QStringLiteral("moptab"), tablePath(QStringLiteral("moptab")), nullptr);
    addRecord(codes, {{"opno", num(310)}, {"workcode", txt("MOW")}, {"descr", txt("Mowing")}});
    codes.goTop();
    create(QStringLiteral("rm3det"), {dbf::FieldDef::numeric("opno", 4), dbf::FieldDef::character("workcode", 6)});
    data::Cursor& line = workspace().openPath(QStringLiteral("rm3det"), tablePath(QStringLiteral("rm3det")));
    addRecord(line, {});
    line.goTop();
    for (const char* v : {"bopno5", "bworkcode5", "dfltopno", "dfltworkcode", "dfltx"})
        globals().declare(QString::fromLatin1(v), txt(""));

    HandBackRules rules;
    rules.keyRules = {
        assignVariable(stem(QStringLiteral("dflt"), 1), {},
                       {{QStringLiteral("dfltopno"), QStringLiteral("opno")},
                        {QStringLiteral("dfltworkcode"), QStringLiteral("workcode")}}),
        assignVariable(stem(QStringLiteral("opno"), 2), {}, {{QStringLiteral("bworkcode5"), QStringLiteral("workcode")}}),
    };
    rules.keyRules.front().action = KeyRule::Action::None;
    rules.fallback = Fallback::None;
    rules.companions = {{plain(QStringLiteral("rm3det.opno")),
                         {fill(QStringLiteral("opno"), QStringLiteral("opno")),
                          fill(QStringLiteral("workcode"), QStringLiteral("workcode"))}}};

    auto run = [&](const char* popfield) {
        HandBackContext context{QString::fromLatin1(popfield), codes, workspace(), globals()};
        return runHandBack(rules, QStringLiteral("opno"), context);
    };
    EXPECT_EQ(run("bopno5").written, (QStringList{"bopno5", "bworkcode5"}));
    EXPECT_EQ(globals().get(QStringLiteral("bopno5")), num(310));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("bworkcode5"))), QStringLiteral("MOW"));
    EXPECT_EQ(run("dfltx").written, (QStringList{"dfltopno", "dfltworkcode"}));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("dfltx"))), QString());
    EXPECT_EQ(run("rm3det.opno").written, (QStringList{"rm3det.opno", "rm3det.workcode"}));
    EXPECT_EQ(line.value(QStringLiteral("opno")), num(310));
    line.setValue(QStringLiteral("workcode"), txt(""));
    EXPECT_TRUE(run("rm3det.workcode").written.isEmpty());
    EXPECT_EQ(trimmed(line.value(QStringLiteral("workcode"))), QString());
}

// Block 1's other forms: a stem that hands back another column than the key, an exact name
// written the list's own way, and the first matching rule deciding over later ones.
TEST_F(HandBackTest, KeyRulesMayHandBackAnotherColumnOrWriteTheirOwnWay)
{
    data::Cursor& oh1 = openCrashes({{"", ""}});
    for (const char* v : {"bname5", "bnamex"})
        globals().declare(QString::fromLatin1(v), txt(""));
    PickListDescription d = gettwp();
    d.handBack.keyRules = {
        KeyRule{exact(QStringLiteral("oh1.city")), KeyRule::Action::WriteField, {}, {},
                [](HandBackContext& c) {
                    writeFieldTarget(QStringLiteral("oh1.city"), data::Value::text(c.column(QStringLiteral("city")).asText().toUpper()), c);
                }},
        assignVariable(stem(QStringLiteral("namex"), 2), QStringLiteral("zip")),
        assignVariable(stem(QStringLiteral("name"), 2), QStringLiteral("tname")),
    };
    d.handBack.companions.clear();
    struct Case {
        const char* popfield;
        const char* variable; // where to look, empty for oh1.city
        const char* value;
    };
    const Case cases[] = {
        {"bname5", "bname5", "Bath Township"},
        {"bnamex", "bnamex", "44333"},   // the longer stem is listed first and decides
        {"oh1.city", "", "AKRON"},
        {"oh1.unit", "", ""},            // no rule: the fallback writes the key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popfield);
        EXPECT_TRUE(handBack(d, QString::fromLatin1(c.popfield)).ok());
        if (*c.variable)
            EXPECT_EQ(trimmed(globals().get(QString::fromLatin1(c.variable))), QString::fromLatin1(c.value));
    }
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("city"))), QStringLiteral("AKRON"));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("BTH"));
}

// A refused write leaves the caller's record as it was: no key without its companions.
TEST_F(HandBackTest, ARefusedCompanionUndoesTheWholeHandBack)
{
    town_->setValue(QStringLiteral("balance"), dec("123456.00"));
    create(QStringLiteral("caller"), {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("city", 15),
                                      dbf::FieldDef::numeric("balance", 5, 2)});
    data::Cursor& caller = workspace().openPath(QStringLiteral("caller"), tablePath(QStringLiteral("caller")));
    addRecord(caller, {{"unit", txt("OLD")}, {"city", txt("Old city")}});
    caller.goTop();
    PickListDescription d = gettwp();
    d.handBack.companions = {{plain(QStringLiteral("caller.unit")),
                              {fill(QStringLiteral("city"), QStringLiteral("city")),
                               fill(QStringLiteral("balance"), QStringLiteral("balance"))}}};

    const HandBackResult r = handBack(d, QStringLiteral("caller.unit"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.written.isEmpty());
    data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("caller")), nullptr);
    fresh.goTop();
    EXPECT_EQ(trimmed(fresh.value(QStringLiteral("unit"))), QStringLiteral("OLD"));
    EXPECT_EQ(trimmed(fresh.value(QStringLiteral("city"))), QStringLiteral("Old city"));
}

// A company name handed back into a vendor-number field: not forced into the number when the
// target's own case of block 2 writes the number there; refused, with its message and nothing
// written, where no case does.
TEST_F(HandBackTest, AKeyOfAnotherKindYieldsToTheCompanionThatWritesTheField)
{
    create(QStringLiteral("buinv"), {dbf::FieldDef::numeric("vendorno", 7), dbf::FieldDef::character("vendor", 40),
                                     dbf::FieldDef::numeric("balance", 12, 2)});
    data::Cursor& invoice = workspace().openPath(QStringLiteral("buinv"), tablePath(QStringLiteral("buinv")));
    addRecord(invoice, {{"vendorno", num(5)}, {"vendor", txt("Old vendor")}});
    invoice.goTop();
    town_->setValue(QStringLiteral("balance"), dec("42.00"));
    PickListDescription d = gettwp();
    d.key = QStringLiteral("tname");
    d.handBack.keyRules.clear();
    d.handBack.companions = {{plain(QStringLiteral("buinv.vendorno")),
                              {fill(QStringLiteral("vendorno"), QStringLiteral("balance")),
                               fill(QStringLiteral("vendor"), QStringLiteral("tname"))}}};

    HandBackResult r = handBack(d, QStringLiteral("buinv.vendorno"));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.written, (QStringList{"buinv.vendorno", "buinv.vendor"})); // both by block 2
    EXPECT_EQ(invoice.value(QStringLiteral("vendorno")), num(42));
    EXPECT_EQ(trimmed(invoice.value(QStringLiteral("vendor"))), QStringLiteral("Bath Township"));

    // A numeric field no companion writes: the name is refused and nothing changes.
    r = handBack(d, QStringLiteral("buinv.balance"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_EQ(invoice.value(QStringLiteral("balance")), num(0));
}

// Block 2 may also be a stem, and may fill side variables, which only a declared variable takes.
TEST_F(HandBackTest, CompanionsFillSideVariablesForAStemCase)
{
    globals().declare(QStringLiteral("dsupname"), txt(""));
    globals().declare(QStringLiteral("dphone"), txt(""));
    town_->setValue(QStringLiteral("phone"), txt("330-555-0101"));
    PickListDescription d = gettwp();
    d.handBack.keyRules = {assignVariable(stem(QStringLiteral("dsup"), 1))};
    d.handBack.companions = {{stem(QStringLiteral("dsup"), 1),
                              {setVariable(QStringLiteral("dphone"), QStringLiteral("phone")),
                               setVariable(QStringLiteral("dnever"), QStringLiteral("zip"))}}};
    const HandBackResult r = handBack(d, QStringLiteral("dsupname"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.written, (QStringList{"dsupname", "dphone"}));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("dsupname"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("dphone"))), QStringLiteral("330-555-0101"));
    EXPECT_FALSE(globals().has(QStringLiteral("dnever")));
}

// A list that may read only what it shows: its rules cannot reach another column.
TEST_F(HandBackTest, AListReadingOnlyItsShownColumnsCannotCopyAnother)
{
    globals().declare(QStringLiteral("bunit"), txt(""));
    globals().declare(QStringLiteral("bzip"), txt(""));
    PickListDescription d = gettwp();
    d.columns = {{QStringLiteral("unit"), QStringLiteral("Township"), 70}};
    d.handBack.keyRules = {assignVariable(stem(QStringLiteral("unit"), 2)),
                           assignVariable(stem(QStringLiteral("zip"), 2), QStringLiteral("zip"))};
    d.handBack.companions.clear();
    HandBackContext context{QStringLiteral("bunit"), *town_, workspace(), globals()};
    context.readable = &d.columns;
    EXPECT_TRUE(runHandBack(d.handBack, d.key, context).ok());
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("bunit"))), QStringLiteral("BTH"));
    context.popfield = QStringLiteral("bzip");
    const HandBackResult r = runHandBack(d.handBack, d.key, context);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("bzip"))), QString());
}

} // namespace
} // namespace forms::test
