// The crash browse/filter dialog below its widgets: the ranges over crash fields, the
// alcohol/drugs group over both units, the six orders and the store's "Oh1" row.

#include "crashes/crash_browse_filter.h"
#include "crashes/crash_tables.h"

#include "forms/browse_filter_buttons.h"
#include "forms/browse_filter_store.h"

#include "data/expression.h"
#include "data/workspace.h"

#include "support/data_folder_fixture.h"

namespace crashes::test {
namespace {

using forms::BrowseButton;
using testsupport::day;
using testsupport::num;
using testsupport::txt;

class CrashBrowseFilter : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        registerTables();
        create(crashSchema());
        oh1 = &workspace().open({QStringLiteral("oh1"), QStringLiteral("oh1")});
        // reportno, road name, route, township, agency, dui A/B, severity, units, date
        add("R1", "MAIN ST", "CR 9", "HAR", "SHERIF", "1", "5", "2", 2, {2023, 4, 5});
        add("R2", "elm st", "SR 20", "LIB", "PATROL", "6", "2", "4", 1, {2024, 1, 9});
        add("R3", "O'NEIL RD", "CR 1", "OX", "CITY", " ", " ", "1", -1, {2022, 2, 2});
        add("R4", "ASH AVE", "US 6", "har", "SHERIF", "4", "6", "3", 0, {});
        oh1->setBuffering(data::Buffering::None);
        declareCrashBrowseVariables(globals());
    }
    void add(const char* report, const char* road, const char* route, const char* twp, const char* agent,
             const char* duiA, const char* duiB, const char* severe, int units, QDate date)
    {
        addRecord(*oh1, {{"reportno", txt(report)}, {"roadname", txt(road)}, {"route", txt(route)},
                         {"unit", txt(twp)}, {"agent", txt(agent)}, {"dui_a", txt(duiA)},
                         {"dui_b", txt(duiB)}, {"severe", txt(severe)}, {"veped", num(units)},
                         {"oh1date", data::Value::date(date)}});
    }
    void set(const char* name, const data::Value& v) { globals().set(QString::fromLatin1(name), v); }
    void press(BrowseButton b)
    {
        forms::applyBrowseButton(*oh1, b, crashBrowseOrderTag(globals()), crashBrowseCondition(globals()),
                                 workspace().context(QStringLiteral("oh1")));
    }
    QStringList shown()
    {
        QStringList out;
        for (oh1->goTop(); !oh1->eof(); oh1->skip()) out << oh1->value(QStringLiteral("reportno")).asText().trimmed();
        return out;
    }
    data::Cursor* oh1 = nullptr;
};

TEST_F(CrashBrowseFilter, AllDefaultsShowEveryFormWithUnitsZeroOrMoreInRoadNameOrder)
{
    EXPECT_EQ(crashBrowseCondition(globals()), QStringLiteral("veped >= 0"));
    press(BrowseButton::NewFilter);
    EXPECT_EQ(shown(), (QStringList{"R4", "R2", "R1"}));
}

TEST_F(CrashBrowseFilter, EachRangeAndTheAlcoholDrugsGroup)
{
    struct Case {
        std::vector<std::pair<const char*, data::Value>> bounds;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {{{"bindate7", day(2023, 4, 5)}}, {"R2", "R1"}},
        {{{"eindate7", day(2023, 4, 5)}}, {"R4", "R1"}},          // the empty date lies below
        {{{"brdname7", txt("F")}}, {"R1"}},
        {{{"erdname7", txt("elm st")}}, {"R4", "R2"}},
        {{{"erdname7", txt("ZZZZ")}}, {"R4", "R2", "R1"}},         // all "Z" at any length: open
        {{{"broute7", txt("SR")}}, {"R4", "R2"}},
        {{{"eroute7", txt("CR 9")}}, {"R1"}},
        {{{"btwp7", txt("i")}}, {"R2"}},
        {{{"etwp7", txt("HAR")}}, {"R4", "R1"}},                   // the code, not the name; in capitals
        {{{"bagency7", txt("R")}}, {"R4", "R1"}},
        {{{"eagency7", txt("PATROL")}}, {"R2"}},
        {{{"duib7", txt("2")}, {"duie7", txt("5")}}, {"R4", "R2", "R1"}},
        {{{"duib7", txt("5")}, {"duie7", txt("5")}}, {"R1"}},      // unit B's code alone
        {{{"duie7", txt("3")}}, {"R2", "R1"}},                     // joined whole with the blank lower
        {{{"duie7", txt("6")}}, {"R4", "R2", "R1"}},               // the default: nothing added
        {{{"severeb7", txt("3")}}, {"R4", "R2"}},
        {{{"severee7", txt("2")}}, {"R1"}},
    };
    for (const Case& c : cases) {
        declareCrashBrowseVariables(globals());
        for (const auto& [name, value] : c.bounds) set(name, value);
        const QString condition = crashBrowseCondition(globals());
        press(BrowseButton::NewFilter);
        EXPECT_EQ(shown(), c.shown) << condition.toStdString();
        releaseCrashBrowseVariables(globals());
    }
}

TEST_F(CrashBrowseFilter, TheGroupTakesBothBoundsInBothHalves)
{
    set("duie7", txt("3"));
    EXPECT_EQ(crashBrowseCondition(globals()),
              QStringLiteral("veped >= 0 AND ((UPPER(dui_a) >= ' ' AND UPPER(dui_a) <= '3') OR "
                             "(UPPER(dui_b) >= ' ' AND UPPER(dui_b) <= '3'))"));
}

TEST_F(CrashBrowseFilter, EachSortOrderSetsItsTag)
{
    const std::pair<const char*, const char*> orders[] = {
        {"Road Name", "roadname"}, {"Route", "route"}, {"Agency", "agent"},
        {"Township", "unit"}, {"Report Number", "reportno"}, {"Date", "oh1date"}};
    ASSERT_EQ(crashBrowseSortOrders().size(), 6);
    for (const auto& [sort, tag] : orders) {
        EXPECT_TRUE(crashBrowseSortOrders().contains(QString::fromLatin1(sort)));
        set("rpt_srt7", txt(sort));
        press(BrowseButton::NewFilter);
        EXPECT_EQ(oh1->order().toLower(), QString::fromLatin1(tag)) << sort;
    }
    EXPECT_EQ(shown(), (QStringList{"R4", "R1", "R2"}));   // by date, the empty one first
}

TEST_F(CrashBrowseFilter, TheStoresOh1RowIsWhatTheEntryScreenPutsBack)
{
    dbf::TableFile::create(QDir(folder()).filePath(QStringLiteral("Dfilter.dbf")).toStdString(),
                           forms::filterStoreSchema().fields);
    const forms::BrowseFilterStore store(folder());
    set("rpt_srt7", txt("Agency"));
    set("erdname7", txt("O'NEIL \"RD\" [X]\\"));
    set("duie7", txt("5"));
    press(BrowseButton::NewFilter);
    const QStringList expected = shown();
    ASSERT_EQ(storeBrowseFilter(*oh1, store).outcome, forms::BrowseFilterStore::Result::Outcome::Written);

    oh1->clearFilter();
    oh1->setOrder({});
    ASSERT_FALSE(store.applyTo(*oh1, QStringLiteral("Oh1"), workspace().context(QStringLiteral("oh1"))).failed());
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(oh1->order().toLower(), QStringLiteral("agent"));
}

} // namespace
} // namespace crashes::test
