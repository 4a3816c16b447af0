// The road browse/filter dialog below its widgets: each range's comparison and default over a
// small road table, the sort orders, the four buttons and the store's write and read-back.

#include "roads_fixture.h"

#include "roads/road_browse_filter.h"

#include "forms/browse_filter_buttons.h"
#include "forms/browse_filter_store.h"

#include "data/expression.h"
#include "data/workspace.h"

namespace roads::test {
namespace {

using forms::BrowseButton;

// Four sections chosen so that each range splits them. Section 2 has a negative length and
// lower-case text, section 3 has no indate, and section 4 has neither an inspdue nor a snow route,
// location, township, district or direction. In road-name order they run 3, 2, 1, 4.
class RoadBrowseFilter : public RoadsFixture {
protected:
    void SetUp() override
    {
        RoadsFixture::SetUp();
        create(roadSectionSchema());
        rdmast = &workspace().open({QStringLiteral("rdmast"), QStringLiteral("rdmast")});
        addRecord(*rdmast, {{"recnum", num(1)}, {"roadname", txt("O'NEIL RD")}, {"route", txt("CR 9")},
                            {"snroute", txt("S2")}, {"loccode", txt("B200")}, {"twp", txt("HAR")},
                            {"distrct", txt("1")}, {"roaddir", txt("N")}, {"length", dec("2.00")},
                            {"indate", day(2015, 3, 2)}, {"inspdue", day(2099, 12, 31)}});
        addRecord(*rdmast, {{"recnum", num(2)}, {"roadname", txt("main st")}, {"route", txt("CR 1")},
                            {"snroute", txt("S1")}, {"loccode", txt("A100")}, {"twp", txt("lib")},
                            {"distrct", txt("2")}, {"roaddir", txt("S")}, {"length", dec("-1.00")},
                            {"indate", day(2019, 6, 1)}, {"inspdue", day(2021, 1, 1)}});
        addRecord(*rdmast, {{"recnum", num(3)}, {"roadname", txt("ELM ST")}, {"route", txt("SR 20")},
                            {"snroute", txt("S3")}, {"loccode", txt("C300")}, {"twp", txt("OX")},
                            {"distrct", txt("3")}, {"roaddir", txt("E")}, {"length", dec("0.50")},
                            {"inspdue", day(2020, 1, 1)}});
        // Above all "Z" in byte order: an open upper bound still lets it through.
        addRecord(*rdmast, {{"recnum", num(4)}, {"roadname", txt("ZZ~ LANE")}, {"route", txt("~1")},
                            {"length", dec("1.00")}, {"indate", day(2022, 8, 9)}});
        declareRoadBrowseVariables(globals());
    }
    data::EvalContext context() { return workspace().context(QStringLiteral("rdmast")); }
    void set(const char* name, const data::Value& v) { globals().set(QString::fromLatin1(name), v); }
    // Does what a dialog button does, taking the order and condition from the variables as they
    // stand at that moment, so set() must come before it.
    forms::BrowseStep press(BrowseButton b)
    {
        return forms::applyBrowseButton(*rdmast, b, roadBrowseOrderTag(globals()), roadBrowseCondition(globals()), context());
    }
    // Walks the table in its current order and filter, then goes back to the record it started on,
    // so a test can still check the position afterwards.
    std::vector<int64_t> shown()
    {
        const int64_t at = rdmast->recno();
        std::vector<int64_t> out;
        for (rdmast->goTop(); !rdmast->eof(); rdmast->skip()) out.push_back(recnumOf(*rdmast));
        rdmast->go(at);
        return out;
    }
    // Points at the cursor the workspace opened; the fixture does not own it.
    data::Cursor* rdmast = nullptr;
};

// A range left at its default adds no comparison, so only the length condition remains. That is
// why section 4 is shown although ZZ~ sorts above a bound made of Z's.
TEST_F(RoadBrowseFilter, AllDefaultsGiveTheBaseConditionInRoadNameOrder)
{
    EXPECT_EQ(roadBrowseCondition(globals()), QStringLiteral("length >= 0"));
    const auto step = press(BrowseButton::NewFilter);
    EXPECT_TRUE(step.openGrid);
    EXPECT_TRUE(step.problem.isEmpty());
    EXPECT_EQ(rdmast->order().toLower(), QStringLiteral("roadname"));
    EXPECT_EQ(shown(), (std::vector<int64_t>{3, 1, 4}));   // the negative length is not shown
    EXPECT_EQ(recnumOf(*rdmast), 3);                        // the first that passes is current

    EXPECT_TRUE(press(BrowseButton::ClearFilter).openGrid);
    EXPECT_TRUE(rdmast->filterText().isEmpty());
    EXPECT_EQ(rdmast->order().toLower(), QStringLiteral("roadname"));
    // Without the filter section 2 returns between ELM ST and O'NEIL RD, so the order ignores that
    // its name is stored in small letters.
    EXPECT_EQ(shown(), (std::vector<int64_t>{3, 2, 1, 4}));
}

// Only one range is set in each case, and section 2 never appears because of its length. A blank
// field sorts below any text or date: section 4, with no snow route, fails the lower bound S2 but
// passes the upper bound S2. Bounds are inclusive, so section 1, at S2 itself, passes both.
TEST_F(RoadBrowseFilter, EachRangeComparesItsFieldInclusivelyAndInCapitals)
{
    struct Case {
        const char* variable;
        data::Value value;
        std::vector<int64_t> shown;   // in road-name order
    };
    const std::vector<Case> cases = {
        {"brdname7", txt("O'NEIL RD"), {1, 4}},
        {"brdname7", txt("m"), {1, 4}},          // "MAIN ST" has a negative length
        {"erdname7", txt("o'neil rd"), {3, 1}},
        {"broute7", txt("CR 9"), {3, 1, 4}},
        {"eroute7", txt("CR 9"), {1}},
        {"bsnroute7", txt("S2"), {3, 1}},
        {"esnroute7", txt("S2"), {1, 4}},
        {"bindate7", day(2015, 3, 2), {1, 4}},   // a set lower date drops sections without one
        {"eindate7", day(2015, 3, 2), {3, 1}},
        {"eindate7", data::Value::date(QDate()), {3}},                // an emptied upper date: only sections without one
        {"binspdue7", day(2020, 1, 1), {3, 1}},
        {"einspdue7", day(2099, 12, 30), {3, 4}},
        {"bloc7", txt("b2"), {3, 1}},
        {"eloc7", txt("B200"), {1, 4}},
        {"btwp7", txt("ox"), {3}},
        {"etwp7", txt("HAR"), {1, 4}},
        {"bdistrct7", txt("3"), {3}},
        {"edistrct7", txt("1"), {1, 4}},
        {"bdir7", txt("N"), {1}},
        {"edir7", txt("E"), {3, 4}},
        // Typing the default is leaving it alone.
        {"eroute7", txt("zzzzzzz"), {3, 1, 4}},
        {"einspdue7", day(2099, 12, 31), {3, 1, 4}},
        {"brdname7", txt(""), {3, 1, 4}},
    };
    for (const Case& c : cases) {
        // Declaring puts every range back to its default and the release at the end of the loop
        // undoes it, so no case sees the bound of the one before.
        declareRoadBrowseVariables(globals());
        set(c.variable, c.value);
        const QString condition = roadBrowseCondition(globals());
        press(BrowseButton::NewFilter);
        EXPECT_EQ(shown(), c.shown) << c.variable << ": " << condition.toStdString();
        releaseRoadBrowseVariables(globals());
    }
}

TEST_F(RoadBrowseFilter, ComparisonsFollowTheFixedOrderWhateverTheDialogsOrder)
{
    set("btwp7", txt("a"));
    set("bindate7", day(2001, 2, 3));
    set("erdname7", txt("X"));
    set("einspdue7", day(2030, 1, 1));
    // The variables were set township first, yet the road name leads the condition. Text is put in
    // capitals and padded to the width of its field: X and 31 blanks make 32 for the road name,
    // and A and two blanks make 3 for the township.
    EXPECT_EQ(roadBrowseCondition(globals()),
              QStringLiteral("length >= 0 AND UPPER(roadname) <= 'X%1' AND indate >= {^2001-02-03}"
                             " AND inspdue <= {^2030-01-01} AND UPPER(twp) >= 'A  '")
                  .arg(QString(31, QLatin1Char(' '))));
}

TEST_F(RoadBrowseFilter, EachSortOrderSetsItsTag)
{
    const std::pair<const char*, const char*> orders[] = {
        {"Road Name", "roadname"}, {"Route", "route"}, {"Road Section", "loccode"},
        {"Snow Route", "snroute"}, {"Direction/Section/Road Section", "roaddir"}};
    // With the count equal to the table above and every name checked in the loop, an order added
    // without a tag here is noticed.
    ASSERT_EQ(roadBrowseSortOrders().size(), 5);
    EXPECT_EQ(roadBrowseSortOrders().front(), QStringLiteral("Road Name"));
    for (const auto& [sort, tag] : orders) {
        EXPECT_TRUE(roadBrowseSortOrders().contains(QString::fromLatin1(sort)));
        set("rpt_srt7", txt(sort));
        press(BrowseButton::NewFilter);
        EXPECT_EQ(rdmast->order().toLower(), QString::fromLatin1(tag)) << sort;
    }
    set("rpt_srt7", txt("Route"));
    press(BrowseButton::NewFilter);
    // Routes compare as text: CR 9, SR 20, then ~1, because ~ sorts after the letters. CR 1 would
    // lead but has the negative length.
    EXPECT_EQ(shown(), (std::vector<int64_t>{1, 3, 4}));
    // Clearing afterwards keeps the route order and shows every section.
    press(BrowseButton::ClearFilter);
    EXPECT_EQ(shown(), (std::vector<int64_t>{2, 1, 3, 4}));
}

// The new filter lands on section 1 and skip() moves on to section 3. Applying the filter again
// would jump back to 1, so the record number gives away a button that did more than it may.
TEST_F(RoadBrowseFilter, PreviousFilterAndExitLeaveFilterOrderAndPosition)
{
    set("rpt_srt7", txt("Route"));
    set("broute7", txt("CR 9"));
    press(BrowseButton::NewFilter);
    rdmast->skip();
    const int64_t at = rdmast->recno();
    const QString filter = rdmast->filterText();
    for (BrowseButton b : {BrowseButton::PreviousFilter, BrowseButton::Exit}) {
        // The variables now disagree with the filter and order in force, so a button that rebuilt
        // either from them would be caught.
        declareRoadBrowseVariables(globals());   // a later opening starts from the defaults
        const auto step = press(b);
        EXPECT_EQ(step.openGrid, b == BrowseButton::PreviousFilter);
        EXPECT_EQ(rdmast->filterText(), filter);
        EXPECT_EQ(rdmast->order().toLower(), QStringLiteral("route"));
        EXPECT_EQ(rdmast->recno(), at);
    }
}

// The bounds are crossed and used as they are, with no complaint. SR 20 fails the lower bound
// because 2 sorts below 9 as text, and ~1 passes it but fails the upper.
TEST_F(RoadBrowseFilter, RangesNoSectionMeetsLeaveThePositionPastTheEnd)
{
    set("broute7", txt("SR 9"));
    set("eroute7", txt("CR 1"));
    press(BrowseButton::NewFilter);
    // Checked before shown() moves through the table.
    EXPECT_TRUE(rdmast->eof());
    EXPECT_TRUE(shown().empty());
}

TEST_F(RoadBrowseFilter, TheStoreReceivesFilterAndOrderAndTheyComeBackAlike)
{
    dbf::TableFile::create(QDir(folder()).filePath(QStringLiteral("Dfilter.dbf")).toStdString(),
                           forms::filterStoreSchema().fields);
    const forms::BrowseFilterStore store(folder());
    set("rpt_srt7", txt("Snow Route"));
    set("brdname7", txt("o'neil \"the\" [rd]\\"));
    // The name typed holds both kinds of quote, square brackets and a backslash, characters that
    // can end or upset a string inside filter text. It still selects something: the double quote
    // sorts below R, so O'NEIL RD passes.
    press(BrowseButton::NewFilter);
    const auto expected = shown();
    ASSERT_FALSE(storeBrowseFilter(*rdmast, store).failed());

    // Exit writes again, with what was in force.
    press(BrowseButton::Exit);
    ASSERT_FALSE(storeBrowseFilter(*rdmast, store).failed());
    const auto row = store.read(QStringLiteral("Rdmast"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->filter, rdmast->filterText());
    EXPECT_EQ(row->order.toLower(), QStringLiteral("snroute"));

    // Both are taken off first, so that what comes back can only have come from the store.
    rdmast->clearFilter();
    rdmast->setOrder({});
    ASSERT_FALSE(store.applyTo(*rdmast, QStringLiteral("Rdmast"), context()).failed());
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(rdmast->order().toLower(), QStringLiteral("snroute"));
}

// Declaring a variable hides an earlier one of the same name, and releasing brings that one back.
// The sort order therefore returns to "before", while names that did not exist earlier are gone.
TEST_F(RoadBrowseFilter, VariablesAreReleasedOnClose)
{
    releaseRoadBrowseVariables(globals());   // the fixture's own declaration
    globals().set(QStringLiteral("rpt_srt7"), txt("before"));
    declareRoadBrowseVariables(globals());
    EXPECT_EQ(globals().text(QStringLiteral("rpt_srt7")), QStringLiteral("Road Name"));
    EXPECT_FALSE(roadBrowseEditable(globals()));
    set("brsrd1", txt("Yes"));
    EXPECT_TRUE(roadBrowseEditable(globals()));
    // The editing choice decides the grid layout: rdmast when records may be changed, rdmastne
    // when they may not.
    EXPECT_EQ(roadBrowseLayout(true), QStringLiteral("rdmast"));
    EXPECT_EQ(roadBrowseLayout(false), QStringLiteral("rdmastne"));
    releaseRoadBrowseVariables(globals());
    EXPECT_EQ(globals().text(QStringLiteral("rpt_srt7")), QStringLiteral("before"));
    EXPECT_FALSE(globals().has(QStringLiteral("brdname7")));
    EXPECT_FALSE(globals().has(QStringLiteral("brsrd1")));
}

} // namespace
} // namespace roads::test
