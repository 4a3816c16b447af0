// Global variables: names without regard to case, values with it; a release restores what a
// declaration hid.

#include "data/data_error.h"
#include "data/globals.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using data::DataError;
using data::Globals;
using data::Value;
using namespace testdata;

namespace {

TEST(Globals, NamesIgnoreCaseAndValuesKeepIt)
{
    Globals g;
    g.set(QStringLiteral("cfSysDrv"), text("F:\\"));
    g.set(QStringLiteral("popfield1"), text("Oh1.Reportno"));
    for (const char* spelled : {"cfsysdrv", "CFSYSDRV", "CfSysDrv", " cfsysdrv "})
        EXPECT_EQ(g.get(QString::fromUtf8(spelled)), text("F:\\")) << spelled;
    EXPECT_EQ(g.text(QStringLiteral("POPFIELD1")), QStringLiteral("Oh1.Reportno"));

    g.set(QStringLiteral("CFSYSDRV"), text("G:\\"));
    EXPECT_EQ(g.names(), (QStringList{"cfSysDrv", "popfield1"})) << "one variable, named as first written";
    EXPECT_EQ(g.text(QStringLiteral("cfsysdrv")), QStringLiteral("G:\\"));
}

TEST(Globals, MissingNamesAreReportedOrFallBack)
{
    Globals g;
    EXPECT_FALSE(g.has(QStringLiteral("nosuch")));
    EXPECT_FALSE(g.find(QStringLiteral("nosuch")));
    try {
        g.get(QStringLiteral("nosuch"));
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::UnknownName);
        EXPECT_NE(std::string(e.what()).find("nosuch"), std::string::npos);
    }
    g.set(QStringLiteral("flag"), num(1));
    EXPECT_EQ(g.text(QStringLiteral("flag"), QStringLiteral("fallback")), QStringLiteral("fallback")) << "wrong type";
    EXPECT_TRUE(g.logical(QStringLiteral("nosuch"), true));
    EXPECT_TRUE(g.date(QStringLiteral("flag")).isNull());
    g.set(QStringLiteral("cfsysdate"), date(2024, 5, 1));
    EXPECT_EQ(g.date(QStringLiteral("CFSYSDATE")), QDate(2024, 5, 1));
}

TEST(Globals, ReleaseRestoresWhatTheDeclarationHid)
{
    Globals g;
    g.set(QStringLiteral("unitb3"), text("ABC"));
    g.declare(QStringLiteral("UNITB3"), text(""));           // a screen's private copy
    EXPECT_EQ(g.get(QStringLiteral("unitb3")), text(""));
    g.declare(QStringLiteral("unitb3"), text("XYZ"));        // a nested screen declares it again
    g.set(QStringLiteral("unitb3"), text("XYZ2"));
    g.release(QStringLiteral("unitb3"));
    EXPECT_EQ(g.get(QStringLiteral("unitb3")), text("")) << "the inner release gives back the outer copy";
    g.release(QStringLiteral("Unitb3"));
    EXPECT_EQ(g.get(QStringLiteral("unitb3")), text("ABC")) << "and the outer one the caller's value";

    g.declare(QStringLiteral("btwp7"), text("   "));
    EXPECT_TRUE(g.has(QStringLiteral("btwp7")));
    g.release(QStringLiteral("btwp7"));
    EXPECT_FALSE(g.has(QStringLiteral("btwp7"))) << "a variable that did not exist before is gone";
    g.release(QStringLiteral("btwp7")); // releasing nothing is harmless
    EXPECT_TRUE(g.has(QStringLiteral("unitb3")));
}

TEST(Globals, PrefixListsTheSettings)
{
    Globals g;
    for (const char* n : {"cfi", "CFSYSDRV", "cfcompany", "curapp", "popfield1"})
        g.set(QString::fromUtf8(n), text("x"));
    EXPECT_EQ(g.namesWithPrefix(QStringLiteral("cf")), (QStringList{"cfcompany", "cfi", "CFSYSDRV"}));
    g.remove(QStringLiteral("CFI"));
    EXPECT_EQ(g.namesWithPrefix(QStringLiteral("CF")), (QStringList{"cfcompany", "CFSYSDRV"}));
}

} // namespace
