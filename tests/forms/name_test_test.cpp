// The name tests every dispatcher and pick-list runs, and the shadowing check of descriptions.

#include "forms/description_check.h"
#include "forms/name_test.h"
#include "forms/pick_list_registry.h"

#include "township_lists.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

struct NameCase {
    NameTest test;
    const char* target;
    bool exactOff;
    bool exactOn;
};

TEST(NameTests, TakeTargetsByKindAndExactSetting)
{
    const NameCase cases[] = {
        // A plain test is a prefix test while exact comparison is off, a whole-name test when on.
        {plain("rm3head.city"), "rm3head.city", true, true},
        {plain("rm3head.city"), "rm3head.cityb", true, false},
        {plain("rm3head.city"), "rm3head.city  ", true, true},   // trailing blanks never decide
        {plain("rm3head.city"), "rm3head.cit", false, false},    // shorter than the listed name
        {plain("rm3head.city"), "", false, false},
        // Case is ignored, so the lists' upper- and mixed-case literals meet lower-case bindings.
        {plain("RM3DET.FUELPART"), "rm3det.fuelpart", true, true},
        {plain("oh1.unit"), "Oh1.Unit", true, true},
        // An exact test takes the name itself whatever the setting.
        {exact("rm3det.mat1"), "rm3det.mat1", true, true},
        {exact("rm3det.mat1"), "rm3det.mat1loc", false, false},
        {exact("rm3det.mat1"), "RM3DET.MAT1", true, true},
        // A stem at a 1-based position; a name too short to hold it there fails.
        {stem("unit", 1), "unitb3", true, true},
        {stem("unit", 1), "UNITB", true, true},
        {stem("unit", 2), "bunit", true, true},
        {stem("unit", 2), "unitb3", false, false},
        {stem("twp", 2), "btwp7", true, true},
        {stem("twp", 2), "btw", false, false},
        {stem("twp", 2), "etwp", true, true},                     // the stem at the very end
        {stem("user", 4), "abcuser", true, true},
        {stem("user", 4), "abuser", false, false},
        {stem("route", 2), "", false, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.test.describe().toStdString() + " vs '" + c.target + "'");
        EXPECT_EQ(c.test.matches(QString::fromUtf8(c.target), false), c.exactOff);
        EXPECT_EQ(c.test.matches(QString::fromUtf8(c.target), true), c.exactOn);
    }
}

TEST(NameTests, DescribeAsTheListsWriteThem)
{
    EXPECT_EQ(plain("oh1.unit").describe(), QStringLiteral("`oh1.unit`"));
    EXPECT_EQ(exact("rm3det.mat1").describe(), QStringLiteral("`rm3det.mat1` [exact]"));
    EXPECT_EQ(stem("unit", 2).describe(), QStringLiteral("\"unit\" at 2"));
}

TEST(NameTests, ShadowingFollowsWhatEachKindTakes)
{
    struct Case {
        NameTest earlier;
        NameTest later;
        bool shadowed;
    };
    const Case cases[] = {
        {plain("rm3det.mat1"), plain("rm3det.mat1loc"), true},
        {plain("rm3det.mat1"), exact("rm3det.mat1loc"), true},
        {exact("rm3det.mat1"), plain("rm3det.mat1loc"), false},   // the exact test leaves longer names
        {exact("rm3det.mat1"), exact("RM3DET.MAT1"), true},
        {plain("rm3head.city"), plain("rm3head.cityb"), true},
        {plain("rm3head.cityb"), plain("rm3head.city"), false},
        {stem("cd", 2), stem("cdo", 2), true},                     // "cdo" must come before "cd"
        {stem("cdo", 2), stem("cd", 2), false},
        {stem("loc", 2), stem("loccode", 2), true},
        {stem("unit", 2), stem("unit", 1), false},
        {stem("mat", 2), plain("xmat1"), true},                    // a plain name holding the stem
        {stem("mat", 2), plain("rm3det.mat1"), false},
        {plain("crew"), stem("crew", 1), false},                   // a stem takes names a plain test does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlier.describe().toStdString() + " before " + c.later.describe().toStdString());
        EXPECT_EQ(shadows(c.earlier, c.later), c.shadowed);
    }
}

TEST(DescriptionCheck, ReportsALongerNameThatAnEarlierOneTakes)
{
    PickListDescription d;
    d.name = QStringLiteral("getmat");
    d.table = {QStringLiteral("mtable"), QStringLiteral("mtable"), {}, {}};
    d.key = QStringLiteral("code");
    d.columns = {{QStringLiteral("code"), QStringLiteral("Code"), 80}};
    d.handBack.companions = {
        {plain(QStringLiteral("rm3det.mat1")), {fill(QStringLiteral("cost1"), QStringLiteral("cost"))}},
        {plain(QStringLiteral("rm3det.mat1loc")), {fill(QStringLiteral("loc1"), QStringLiteral("loc"))}},
        // Same fills as the case before it: shadowing is harmless and not reported.
        {plain(QStringLiteral("rm3det.mat1x")), {fill(QStringLiteral("cost1"), QStringLiteral("cost"))}},
    };
    const QStringList found = findShadowedNames(d);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front(), QStringLiteral("getmat block 2: `rm3det.mat1loc` is taken by `rm3det.mat1` listed before it"));

    d.handBack.companions.front().test = exact(QStringLiteral("rm3det.mat1"));
    EXPECT_TRUE(findShadowedNames(d).isEmpty());
}

TEST(DescriptionCheck, ReportsPlainFaultsOfADescription)
{
    PickListDescription d;
    d.name = QStringLiteral("getx");
    d.sortButtons = {{QStringLiteral("Name"), QStringLiteral("name"), QStringLiteral("getnowhere")}};
    const QStringList found = checkPickList(d);
    EXPECT_TRUE(found.contains(QStringLiteral("getx: no key column")));
    EXPECT_TRUE(found.contains(QStringLiteral("getx: no table")));
    EXPECT_TRUE(found.contains(QStringLiteral("getx: no columns")));
    EXPECT_TRUE(found.contains(QStringLiteral("getx: the button \"Name\" opens getnowhere, which is not registered")));
}

TEST(DescriptionCheck, DispatcherCasesWithDifferentListsMustNotShadow)
{
    const Dispatcher faulty(QStringLiteral("nrxtest"), {
        {{plain(QStringLiteral("rm3det.mat1"))}, openList(QStringLiteral("getmat"))},
        {{plain(QStringLiteral("rm3det.mat1loc"))}, openList(QStringLiteral("getinvl"))},
        {{stem(QStringLiteral("cd"), 2)}, openList(QStringLiteral("getmat"))},
        {{stem(QStringLiteral("cdo"), 2)}, openList(QStringLiteral("getmtab"))},
    });
    const QStringList found = findShadowedCases(faulty);
    EXPECT_EQ(found.size(), 2) << found.join('\n').toStdString();

    const Dispatcher sound(QStringLiteral("nrxtest"), {
        {{exact(QStringLiteral("rm3det.mat1"))}, openList(QStringLiteral("getmat"))},
        {{plain(QStringLiteral("rm3det.mat1loc"))}, openList(QStringLiteral("getinvl"))},
        {{stem(QStringLiteral("cdo"), 2)}, openList(QStringLiteral("getmtab"))},
        {{stem(QStringLiteral("cd"), 2)}, openList(QStringLiteral("getmat"))},
    });
    EXPECT_TRUE(findShadowedCases(sound).isEmpty());
}

TEST(DescriptionCheck, TheTownshipListsAreClean)
{
    PickListRegistry::instance().add(test::gettwp());
    PickListRegistry::instance().add(test::gettname());
    EXPECT_TRUE(checkPickList(test::gettwp()).isEmpty());
    EXPECT_TRUE(checkPickList(test::gettname()).isEmpty());
}

} // namespace
} // namespace forms
