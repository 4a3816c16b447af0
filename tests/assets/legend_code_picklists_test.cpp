// The legend lists (a sign filled from its legend: into empty fields only, or all of them) and
// the sign code lists, which write a field only for the names they know.

#include "asset_fixture.h"

namespace assets::test {
namespace {

// Picks rows from the legend and sign code lists and compares what reached the asking record or
// variable with an expected result. The legend tests that fill a sign call sign() to build a
// one-record table, then pickInto(), which picks into it and reads the whole record back; sign()
// has to come first, since pickInto() expects the alias to be open. Tests aimed at variables or at
// other records declare them up front and compare through pick(), where an empty result means
// nothing changed. The code list test gives each code table the same two names, so one case table
// serves them all.
class LegendLists : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        // The second legend has only a description and a price of zero, so a pick of W1-1 has no
        // colour, size, material or type to offer.
        source(legendSchema(), {{{"legend", txt("R1-1")}, {"ldesc", txt("STOP")}, {"back_color", txt("RED")},
                                 {"leg_color", txt("WHITE")}, {"size", txt("30X30")}, {"mattype", txt("ALUMINUM")},
                                 {"type", txt("REGULATORY")}, {"lprice", dec("45.50")}},
                                {{"legend", txt("W1-1")}, {"ldesc", txt("CURVE")}, {"lprice", dec("0")}}});
    }
    // A sign record under `alias` with the values given, every other field blank.
    data::Cursor& sign(const char* alias, Values values)
    {
        const QString a = QString::fromLatin1(alias);
        // Cases reuse an alias, so the earlier table is closed and its file deleted before a new
        // one is built. Without this, values from the last case would still stand in the record.
        if (ws().isOpen(a))
            ws().close(a);
        dbf::FieldList fields;
        for (const char* f : {"legend", "mutcd2", "mutcd3", "desc", "desc2", "desc3", "back_color", "leg_color", "size",
                              "mattype", "type"})
            fields.push_back(dbf::FieldDef::character(f, 20));
        fields.push_back(dbf::FieldDef::numeric("cost", 10, 2));
        QFile::remove(tablePath(a));
        dbf::TableFile::create(tablePath(a).toStdString(), fields);
        data::Cursor& c = ws().openPath(a, tablePath(a));
        c.appendBlank();
        for (const auto& [f, v] : values)
            c.setValue(QString::fromLatin1(f), v);
        return c;
    }
    // Picks the row and returns every non-blank field of the record under `alias` afterwards.
    QMap<QString, QString> pickInto(const char* list, const char* alias, const QString& target, int row)
    {
        forms::LookupContext context{ws(), globals(), target, nullptr};
        {
            // The row counts from 0 in the list's own order, not the table's. The inner block ends
            // the session before the record is read back.
            forms::PickListSession session(*forms::PickListRegistry::instance().find(QString::fromLatin1(list)), context);
            EXPECT_TRUE(session.handBack(row));
        }
        QMap<QString, QString> out;
        data::Cursor& c = ws().cursor(QString::fromLatin1(alias));
        for (const dbf::FieldDef& f : c.fields()) {
            const QString text = asText(c.value(QString::fromStdString(f.name)));
            // A numeric field left blank reads as 0, so a zero is dropped along with empty text. A
            // cost of 0 therefore never shows up in the returned map.
            if (!text.isEmpty() && text != QLatin1String("0"))
                out.insert(QString::fromStdString(f.name).toLower(), text);
        }
        return out;
    }
};

TEST_F(LegendLists, AMainLegendFillsTheSignByEachListsRule)
{
    const Values kept = {{"back_color", txt("GREEN")}, {"leg_color", txt(" BLACK")}, {"size", txt("24X24")},
                         {"mattype", txt("STEEL")},    {"type", txt("GUIDE")},       {"cost", dec("12")},
                         {"desc", txt("OLD")}};
    struct Case {
        const char* list;
        const char* alias;
        int row;
        Values before;
        QMap<QString, QString> expected; // the fields that differ from blank
    };
    // Both lists pick R1-1, though at different rows: by code R1-1 comes before W1-1 (row 0), by
    // description CURVE comes before STOP (row 1). The price 45.50 reads back as 45.5.
    const Case cases[] = {
        // The list by code keeps every value there (also one that begins with a blank) but the description.
        {"getsleg", "sign", 0, kept,
         {{"legend", "R1-1"}, {"back_color", "GREEN"}, {"leg_color", " BLACK"}, {"size", "24X24"}, {"mattype", "STEEL"},
          {"type", "GUIDE"}, {"cost", "12"}, {"desc", "STOP"}}},
        {"getsleg", "sign2", 0, {},
         {{"legend", "R1-1"}, {"back_color", "RED"}, {"leg_color", "WHITE"}, {"size", "30X30"}, {"mattype", "ALUMINUM"},
          {"type", "REGULATORY"}, {"cost", "45.5"}, {"desc", "STOP"}}},
        // The list by description replaces them all.
        {"getslegd", "sign", 1, kept,
         {{"legend", "R1-1"}, {"back_color", "RED"}, {"leg_color", "WHITE"}, {"size", "30X30"}, {"mattype", "ALUMINUM"},
          {"type", "REGULATORY"}, {"cost", "45.5"}, {"desc", "STOP"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.alias);
        sign(c.alias, c.before);
        EXPECT_EQ(pickInto(c.list, c.alias, QString::fromLatin1(c.alias) + ".legend", c.row), c.expected);
    }
}

// The first description holds KEEP because a main legend replaces it even when filled; its
// survival shows that the main legend's rule was not applied here.
TEST_F(LegendLists, SecondAndThirdLegendsBringTheirDescriptionAlone)
{
    for (const char* n : {"2", "3"}) {
        sign("sign2", {{"desc", txt("KEEP")}, {"back_color", txt("RED")}});
        EXPECT_EQ(pickInto("getsleg", "sign2", QStringLiteral("sign2.mutcd%1").arg(n), 1),
                  (QMap<QString, QString>{{QStringLiteral("mutcd%1").arg(n), "W1-1"},
                                          {QStringLiteral("desc%1").arg(n), "CURVE"},
                                          {"desc", "KEEP"},
                                          {"back_color", "RED"}}));
    }
}

TEST_F(LegendLists, VariablesAndOtherRecordsGetTheCodeAlone)
{
    declare({"legcode", "bblegx", "bmutcd1", "xlegend"});
    caller("other", {"legend", "desc"});
    // The legend table held by the asking screen under its own name.
    data::Cursor& held = ws().openPath("sleg", tablePath("sleg"));
    // The "other" record also has a desc field, yet only its legend may change: the description
    // goes to sign records, not to any record that happens to have the field.
    const std::tuple<const char*, Changes> cases[] = {
        {"legcode", changed("", {{"legcode", "R1-1"}})},
        {"bblegx", changed("", {{"bblegx", "R1-1"}})},
        {"xlegend", changed("", {{"xlegend", "R1-1"}})},
        {"bmutcd1", changed("", {{"bmutcd1", "R1-1"}})},
        // "leg" at 2 to 4: a variable, so no legend row is written.
        {"sleg.legend", {}},
        {"other.legend", changed("other", {{"legend", "R1-1"}})},
    };
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target);
        // Each case starts with the held cursor on the second record, W1-1, and picks R1-1. The
        // check after the pick fails if the list moved this cursor or wrote the code into its row.
        held.goTop();
        held.skip(1);
        EXPECT_EQ(pick("getsleg", target, 0), expected);
        EXPECT_EQ(asText(held.value("legend")), "W1-1");
    }
}

TEST_F(LegendLists, ACostOfZeroTakesThePriceEvenWhenItIsZero)
{
    sign("sign", {{"cost", dec("0")}, {"back_color", txt("BLUE")}});
    // No cost is expected here because the price of W1-1 is 0, which pickInto() leaves out. BLUE
    // stays, as the field was already filled.
    EXPECT_EQ(pickInto("getsleg", "sign", "sign.legend", 1),
              (QMap<QString, QString>{{"legend", "W1-1"}, {"back_color", "BLUE"}, {"desc", "CURVE"}}));
}

class SignCodeLists : public AssetFixture {};

TEST_F(SignCodeLists, KnownNamesAreFieldsAndEveryOtherTargetAVariable)
{
    for (const SignCodeTable& t : signCodeTables()) {
        data::TableSchema s = signCodeSchema(t);
        dbf::TableFile::create(tablePath(s.name).toStdString(), s.fields);
        data::Cursor c(s.name, tablePath(s.name), data::TableCatalog::instance().find(s.name));
        // ZETA is stored first on purpose: row 0 gives ALPHA only if the list sorts by name.
        add(c, {{t.column, txt("ZETA")}});
        add(c, {{t.column, txt("ALPHA")}});
    }
    caller("sign", {"type", "mattype", "back_color", "leg_color", "owner", "support", "manuf", "sign_class"});
    caller("sign2", {"type", "mattype", "back_color", "leg_color", "owner", "support", "manuf", "sign_class"});
    caller("sleg", {"type", "mattype", "back_color", "leg_color"});
    caller("raw", {"signtype", "mattype", "back_color", "leg_color", "manuf"});
    caller("rrcp", {"signtype", "mattype", "back_color", "leg_color", "manuf"});
    caller("rdmast", {"type"});
    // The name rdmast is both a table with a type field and a declared variable, so its case shows
    // that neither one is written.
    declare({"ctype", "rdmast"});
    const std::tuple<const char*, const char*, Changes> cases[] = {
        {"getstype", "sign2.type", changed("sign2", {{"type", "ALPHA"}})},
        {"getstype", "rrcp.signtype", changed("rrcp", {{"signtype", "ALPHA"}})},
        {"getsmatt", "sleg.mattype", changed("sleg", {{"mattype", "ALPHA"}})},
        {"getsmatt", "raw.mattype", changed("raw", {{"mattype", "ALPHA"}})},
        {"getcolor", "sign.back_color", changed("sign", {{"back_color", "ALPHA"}})},
        {"getcolor", "sign2.leg_color", changed("sign2", {{"leg_color", "ALPHA"}})},
        {"getcolor", "rrcp.back_color", changed("rrcp", {{"back_color", "ALPHA"}})},
        {"getmntre", "sign2.owner", changed("sign2", {{"owner", "ALPHA"}})},
        {"getsuptp", "sign.support", changed("sign", {{"support", "ALPHA"}})},
        {"getmanuf", "raw.manuf", changed("raw", {{"manuf", "ALPHA"}})},
        {"getsclas", "sign2.sign_class", changed("sign2", {{"sign_class", "ALPHA"}})},
        // A variable of the asking screen; a field the list does not know is taken as one too.
        {"getstype", "ctype", changed("", {{"ctype", "ALPHA"}})},
        {"getstype", "rdmast.type", {}},
        {"getmntre", "sign.type", {}},
    };
    // Several cases write to the same record, such as sign2, and each expects its own field alone.
    // The comparison thus relies on pick() reporting the changes of one pick, not a running total.
    for (const auto& [list, target, expected] : cases) {
        SCOPED_TRACE(std::string(list) + " " + target);
        EXPECT_EQ(pick(list, target, 0), expected);
    }
    // The sheeting list shows the lifetime but hands back the word alone.
    EXPECT_EQ(shown("getmanuf"), (QStringList{"ALPHA", "ZETA"}));
}

} // namespace
} // namespace assets::test
