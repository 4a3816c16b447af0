// The dispatcher contract: ordered cases, file checks with their notices, the fallback notice,
// run-time choices, and the selected table restored on every way out.

#include "forms_fixture.h"

#include "forms/dispatcher.h"

#include "data/data_error.h"
#include "data/globals.h"
#include "data/workspace.h"

namespace forms::test {
namespace {

const Dispatcher& testDispatcher()
{
    static const Dispatcher d(QStringLiteral("nrxtest"), {
        {{plain(QStringLiteral("rm3head.city"))}, openList(QStringLiteral("getcity"), fileCheck(QStringLiteral("mail"), QStringLiteral("Mail Routes File not found")))},
        {{exact(QStringLiteral("rm3det.mat1"))}, bySetting(QStringLiteral("cfmatp"), QStringLiteral("Cost Table File"), QStringLiteral("getmat"), QStringLiteral("getmatgp"))},
        {{plain(QStringLiteral("rm3det.mat1loc"))}, openList(QStringLiteral("getinvl"))},
        {{plain(QStringLiteral("oh1.unit")), stem(QStringLiteral("unit"), 1), stem(QStringLiteral("twp"), 2)}, openList(QStringLiteral("gettwp"))},
        {{stem(QStringLiteral("stru"), 2)}, ActionChooser([](const LookupContext& c) {
             return c.globals.text(QStringLiteral("which_str")) == QLatin1String("Bridge") ? openList(QStringLiteral("getbrdg")) : doNothing();
         })},
        {{plain(QStringLiteral("rm3head.invoice"))}, runRoutine([](LookupContext& c) {
             c.globals.set(QStringLiteral("ranfor"), data::Value::text(c.popfield));
         })},
    });
    return d;
}

class DispatcherTest : public FormsFixture {
protected:
    struct Run {
        DispatchResult result;
        QStringList opened;
        QStringList notices;
    };
    Run run(const QString& popfield)
    {
        Notices::instance().clear();
        Run r;
        LookupContext context{workspace(), globals(), popfield, nullptr};
        r.result = testDispatcher().run(context, [&](const QString& name, LookupContext& c) {
            EXPECT_EQ(c.popfield, popfield);
            r.opened << name;
        });
        r.notices = Notices::instance().history();
        return r;
    }
};

TEST_F(DispatcherTest, FirstPassingCaseDecides)
{
    create(QStringLiteral("mail"), {dbf::FieldDef::character("city", 15)});
    globals().set(QStringLiteral("cfmatp"), txt("Inventory"));
    globals().set(QStringLiteral("which_str"), txt("Culvert"));
    struct Case {
        const char* popfield;
        const char* opened; // empty: none
        const char* notice; // empty: none
    };
    const Case cases[] = {
        {"rm3head.city", "getcity", ""},
        {"rm3head.cityb", "getcity", ""},          // prefix while exact comparison is off
        {"rm3det.mat1", "getmatgp", ""},           // the setting decides
        {"rm3det.mat1loc", "getinvl", ""},         // the exact case leaves the longer name alone
        {"oh1.unit", "gettwp", ""},
        {"unitb3", "gettwp", ""},
        {"etwp7", "gettwp", ""},
        {"bstru9", "", ""},                        // an unknown structure kind: silently nothing
        {"rm3det.mat2", "", "Popup selection is not available for this field"},
        {"", "", "Popup selection is not available for this field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popfield);
        const Run r = run(QString::fromLatin1(c.popfield));
        EXPECT_EQ(r.opened.join(','), QString::fromLatin1(c.opened));
        EXPECT_EQ(r.notices.join(','), QString::fromLatin1(c.notice));
    }
    globals().set(QStringLiteral("cfmatp"), txt("Cost Table File"));
    EXPECT_EQ(run(QStringLiteral("rm3det.mat1")).opened, QStringList{"getmat"});
    globals().set(QStringLiteral("which_str"), txt("Bridge"));
    EXPECT_EQ(run(QStringLiteral("bstru9")).opened, QStringList{"getbrdg"});
}

TEST_F(DispatcherTest, ExactComparisonNarrowsPlainCases)
{
    create(QStringLiteral("mail"), {dbf::FieldDef::character("city", 15)});
    workspace().setExact(true);
    const Run r = run(QStringLiteral("rm3head.cityb"));
    EXPECT_TRUE(r.opened.isEmpty());
    EXPECT_EQ(r.notices, QStringList{kPopupNotAvailable});
}

TEST_F(DispatcherTest, MissingTableFileGivesItsNoticeAndOpensNothing)
{
    const Run r = run(QStringLiteral("rm3head.city"));
    EXPECT_EQ(r.result.kind, DispatchResult::Kind::FileMissing);
    EXPECT_TRUE(r.opened.isEmpty());
    EXPECT_EQ(r.notices, QStringList{"Mail Routes File not found"});
    // The check reads the data folder as the settings stand now.
    create(QStringLiteral("mail"), {dbf::FieldDef::character("city", 15)});
    EXPECT_EQ(run(QStringLiteral("rm3head.city")).opened, QStringList{"getcity"});
}

TEST_F(DispatcherTest, RoutinesRunWithTheTarget)
{
    const Run r = run(QStringLiteral("rm3head.invoice"));
    EXPECT_EQ(r.result.kind, DispatchResult::Kind::RanRoutine);
    EXPECT_EQ(globals().text(QStringLiteral("ranfor")), QStringLiteral("rm3head.invoice"));
}

TEST_F(DispatcherTest, SelectedTableIsSelectedAgainOnEveryWayOut)
{
    createTownships();
    openCrashes();
    workspace().openPath(QStringLiteral("town"), tablePath(QStringLiteral("town")));
    workspace().select(QStringLiteral("oh1"));
    LookupContext context{workspace(), globals(), QStringLiteral("oh1.unit"), nullptr};

    testDispatcher().run(context, [](const QString&, LookupContext& c) { c.workspace.select(QStringLiteral("town")); });
    EXPECT_EQ(workspace().selected().toLower(), QStringLiteral("oh1"));

    Notices::instance().clear();
    testDispatcher().run(context, [](const QString&, LookupContext& c) {
        c.workspace.select(QStringLiteral("town"));
        throw data::DataError(data::DataError::Kind::UnknownName, "town has no column xyz");
    });
    EXPECT_EQ(workspace().selected().toLower(), QStringLiteral("oh1"));
    EXPECT_EQ(Notices::instance().history(), QStringList{"town has no column xyz"});
}

// The default opener: lists by their registered names, and what it says when it cannot open one.
TEST_F(DispatcherTest, UnregisteredListOrMissingTableOpensNothing)
{
    LookupContext context{workspace(), globals(), QStringLiteral("rm3det.mat1loc"), nullptr};
    DispatchResult r = testDispatcher().run(context);
    EXPECT_EQ(r.kind, DispatchResult::Kind::NotAvailable);
    EXPECT_EQ(Notices::instance().last(), kPopupNotAvailable);

    // gettwp is registered, but its table is not in the data folder.
    Notices::instance().clear();
    context.popfield = QStringLiteral("oh1.unit");
    r = testDispatcher().run(context);
    EXPECT_EQ(r.kind, DispatchResult::Kind::NotAvailable);
    EXPECT_EQ(Notices::instance().history(), QStringList{"Town File not found"});
    EXPECT_FALSE(workspace().isOpen(QStringLiteral("town")));
}

} // namespace
} // namespace forms::test
