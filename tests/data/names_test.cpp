// The name tests every dispatcher and pick-list runs, the blank tests of their value tests,
// and what a lookup target resolves to.

#include "data/globals.h"
#include "data/names.h"
#include "data/workspace.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using data::Globals;
using data::Target;
using data::Value;
using data::Workspace;
using namespace testdata;
namespace names = data::names;

namespace {

TEST(NameTests, PlainFullNameIsAPrefixTestUnlessExactIsOn)
{
    struct Case { const char* target; const char* listed; bool off; bool on; };
    const Case cases[] = {
        {"rm3head.city", "rm3head.city", true, true},
        {"rm3head.cityb", "rm3head.city", true, false},   // a longer target begins with the listed name
        {"rm3head.city   ", "rm3head.city", true, true},  // trailing blanks never decide
        {"rm3head.cit", "rm3head.city", false, false},    // a shorter target is not the name
        {"rm3det.fuelpart", "RM3DET.FUELPART", true, true}, // names compared without regard to case
        {"Oh1.Reportno", "oh1.reportno", true, true},
        {"buinv.vendorno", "buinv.vendor", true, false},
        {"oh1.unit", "oh1.city", false, false},
        {"", "oh1.unit", false, false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.target), l = QString::fromUtf8(c.listed);
        EXPECT_EQ(names::plain(t, l, false), c.off) << c.target << " / " << c.listed << " exact off";
        EXPECT_EQ(names::plain(t, l, true), c.on) << c.target << " / " << c.listed << " exact on";
    }
}

TEST(NameTests, ExactFullNameComparesWholeNames)
{
    struct Case { const char* target; const char* listed; bool same; };
    const Case cases[] = {
        {"rm3det.mat1", "rm3det.mat1", true},
        {"rm3det.mat1loc", "rm3det.mat1", false},
        {"rm3det.mat1", "rm3det.mat1loc", false},
        {"rm3time.mat1", "RM3time.mat1", true},
        {"rm3det.emp1", "rm3det.emp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names::exactName(QString::fromUtf8(c.target), QString::fromUtf8(c.listed)), c.same)
            << c.target << " / " << c.listed;
}

TEST(NameTests, StemLooksAtTheCharactersFromAPosition)
{
    struct Case { const char* target; const char* stem; int position; bool match; };
    const Case cases[] = {
        {"unitb3", "unit", 1, true},
        {"bunit", "unit", 2, true},
        {"xxunit7", "unit", 3, true},
        {"unitb3", "unit", 2, false},
        {"btwp7", "twp", 2, true},
        {"btw", "twp", 2, false},       // too short to hold the stem there
        {"bt", "twp", 2, false},
        {"UNITB", "unit", 1, true},     // case ignored
        {"bculvno5", "culvno", 2, true},
        {"culvno", "culvno", 2, false},
        {"unit", "unit", 0, false},     // positions count from 1
        {"unit", "", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names::stem(QString::fromUtf8(c.target), QString::fromUtf8(c.stem), c.position), c.match)
            << c.target << " / " << c.stem << " @" << c.position;
}

TEST(NameTests, BlankTests)
{
    struct Case { const char* text; bool allBlank; bool singleOff; bool singleOn; };
    const Case cases[] = {
        {"", true, true, true},
        {"      ", true, true, true},
        {" ", true, true, true},
        {" red  ", false, true, false},  // begins with a blank: blank while exact is off
        {"red   ", false, false, false},
        {"\t", false, false, false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(names::isBlank(t), c.allBlank) << '"' << c.text << '"';
        EXPECT_EQ(names::blankBySingleSpace(t, false), c.singleOff) << '"' << c.text << "\" exact off";
        EXPECT_EQ(names::blankBySingleSpace(t, true), c.singleOn) << '"' << c.text << "\" exact on";
    }
}

class LookupTarget : public TableFixture {
protected:
    void SetUp() override
    {
        const QString p = create(QStringLiteral("oh1.dbf"), {dbf::FieldDef::character("UNIT", 3), dbf::FieldDef::character("CITY", 20)});
        {
            data::Cursor seed(QStringLiteral("seed"), p, nullptr);
            seed.appendBlank();
            seed.setValue(QStringLiteral("unit"), text("AAA"));
        }
        create(QStringLiteral("empty.dbf"), {dbf::FieldDef::character("UNIT", 3)});
        ws.openPath(QStringLiteral("oh1"), p);
        ws.openPath(QStringLiteral("empty"), pathOf(QStringLiteral("empty.dbf")));
        globals.declare(QStringLiteral("btwp7"), text("   "));
    }
    Globals globals;
    Workspace ws{globals};
};

TEST_F(LookupTarget, AliasFieldNamesAFieldOfTheCurrentRecord)
{
    for (const char* name : {"oh1.unit", "OH1.UNIT", "Oh1.Unit", " oh1.unit "}) {
        const Target t = Target::resolve(QString::fromUtf8(name), ws, globals);
        EXPECT_EQ(t.kind(), Target::Kind::Field) << name;
        EXPECT_EQ(t.cursor(), ws.find(QStringLiteral("oh1"))) << name;
        EXPECT_EQ(t.read(), text("AAA")) << name;
    }
    const Target t = Target::resolve(QStringLiteral("oh1.unit"), ws, globals);
    EXPECT_TRUE(t.write(text("BCDEF")));
    EXPECT_EQ(ws.cursor(QStringLiteral("oh1")).value(QStringLiteral("unit")), text("BCD"))
        << "a hand-back cuts the text to the field's width";
}

TEST_F(LookupTarget, AVariableNeedsADeclaration)
{
    const Target t = Target::resolve(QStringLiteral("BTWP7"), ws, globals);
    EXPECT_EQ(t.kind(), Target::Kind::Variable);
    EXPECT_TRUE(t.write(text("XYZ")));
    EXPECT_EQ(globals.get(QStringLiteral("btwp7")), text("XYZ"));
    EXPECT_EQ(t.read(), text("XYZ"));
}

TEST_F(LookupTarget, AnythingElseResolvesToNothingAndWritesNothing)
{
    const char* const nothing[] = {
        "",               // a control without a binding
        "oh1.nosuch",     // no such field
        "nosuch.unit",    // alias not open
        "empty.unit",     // no current record
        "oh1.",
        ".unit",
        "oh1.unit.city",
        "undeclared",     // never declared
        "UPPER(btwp7)",   // never evaluated as an expression
        "btwp7+1",
    };
    for (const char* name : nothing) {
        const Target t = Target::resolve(QString::fromUtf8(name), ws, globals);
        EXPECT_FALSE(t.valid()) << name;
        EXPECT_FALSE(t.write(text("ZZZ"))) << name;
        EXPECT_TRUE(t.read().isNull()) << name;
    }
    EXPECT_EQ(ws.cursor(QStringLiteral("oh1")).value(QStringLiteral("unit")), text("AAA"));
    EXPECT_EQ(globals.get(QStringLiteral("btwp7")), text("   "));
    EXPECT_FALSE(globals.has(QStringLiteral("undeclared")));
}

} // namespace
