// What a crash run counts from its selection: the summary groups and their counters, the
// report totals of the listings, and the five most frequent contributing circumstances.
#include "crash_reporting_fixture.h"

#include "crashes/crash_summary.h"
#include "crashes/crash_top_five.h"

#include "data/globals.h"

namespace crashes::test {
namespace {

const SummaryGroup* groupOf(const std::vector<SummaryGroup>& groups, const QString& key)
{
    for (const SummaryGroup& g : groups)
        if (testsupport::trimmedRight(g.sortby) == key)
            return &g;
    return nullptr;
}

QStringList keysOf(const std::vector<SummaryGroup>& groups)
{
    QStringList out;
    for (const SummaryGroup& g : groups)
        out << QStringLiteral("%1:%2").arg(testsupport::trimmedRight(g.sortby)).arg(g.acount);
    return out;
}

TEST(CrashTimeOfDay, EachTimeFallsInItsThreeHours)
{
    const std::pair<const char*, SummaryCounter> cases[] = {
        {"    ", Am0300}, {"0000", Am0300}, {"0300", Am0300}, {"0301", Am0600}, {"0600", Am0600},
        {"0601", Am0900}, {"1200", Pm1200}, {"1201", Pm1500}, {"1800", Pm1800}, {"2100", Pm2100},
        {"2101", Am2400}, {"2400", Am2400},
    };
    for (const auto& [time, bucket] : cases)
        EXPECT_EQ(timeBucket(QByteArray(time)), bucket) << time;
}

TEST_F(CrashReportingFixture, RoadGroupsCountReportsOnceAndEveryUnitOfTheirForms)
{
    const std::vector<SummaryGroup> groups = countSummary(select(QStringLiteral("Road Name")), QStringLiteral("Road Name"));
    // Most reports first, then by key in byte order; a road with a route is a group of its own.
    EXPECT_EQ(keysOf(groups), (QStringList{"MAIN ST:2", "ELM ST:1", "OAK RD:1", "SR 7   -MAIN ST:1", "main st:1"}));
    const SummaryGroup* main = groupOf(groups, QStringLiteral("MAIN ST"));
    ASSERT_NE(main, nullptr);
    // Two reports of two forms each: the crash-level counts once per report...
    std::array<int64_t, CounterCount> expected{};
    expected[Hits] = 1;     // 03-04, hit-skip 2
    expected[Hitu] = 1;     // 05-01, hit-skip 3
    expected[Picnt] = 1;    // severity 2
    expected[Pdcnt] = 1;    // severity 3
    expected[Mo] = 1;
    expected[We] = 1;
    expected[Am0300] = 1;   // 0300
    expected[Am2400] = 1;   // 2400
    // ...and each of the eight units by its type and alcohol/drugs code.
    expected[Vepednum] = 2; // "01" and "12"
    expected[Cvcnt] = 1;    // "12" counts here too
    expected[Pednum] = 1;   // "38"
    expected[Othnum] = 1;   // "41"; "42" and blanks count nowhere
    expected[Duicnt] = 1;   // "2"; "1" counts nowhere
    EXPECT_EQ(main->counts, expected);
    EXPECT_EQ(testsupport::trimmedRight(main->roadname), QStringLiteral("MAIN ST"));

    const SummaryGroup* route = groupOf(groups, QStringLiteral("SR 7   -MAIN ST"));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->counts[Sa], 1);
    EXPECT_EQ(route->counts[Am0600], 1) << "0301";
    EXPECT_EQ(route->counts[Vepednum], 0) << "type 00 counts nowhere";
    EXPECT_EQ(route->counts[Incnt] + route->counts[Picnt] + route->counts[Pdcnt], 0) << "severity 5";
    EXPECT_EQ(groupOf(groups, QStringLiteral("main st"))->counts[Incnt], 1);
    for (const SummaryGroup& g : groups)
        EXPECT_EQ(g.counts[Drgcnt], 0);
}

TEST_F(CrashReportingFixture, GroupKeysFollowTheSortOrder)
{
    struct Case {
        const char* order;
        QStringList keys;
    };
    const Case cases[] = {
        {"Crash Date", {":1", "20240304:1", "20240305:1", "20240501:1", "20240602:1", "20240704:1"}},
        {"Township", {"ABC:2", "DEF:2", ":1", "abc:1"}},
        {"Report Number",
         {"A1            20240304:1", "A1            20240501:1", "B2:1", "C3            20240305:1",
          "E5            20240602:1", "F6            20240704:1"}},
    };
    for (const Case& c : cases) {
        const QString order = QString::fromLatin1(c.order);
        EXPECT_EQ(keysOf(countSummary(select(order), order)), c.keys) << c.order;
    }
}

TEST_F(CrashReportingFixture, AReportIsCountedFromItsFirstSelectedForm)
{
    // Only the second form of A1/05-01 (type 42) is selected: the report still counts once,
    // with its crash-level values.
    setBound("reportnob", txt("A1"));
    setBound("reportnoe", txt("A1"));
    setBound("typeb", txt("42"));
    const std::vector<SummaryGroup> groups = countSummary(select(QStringLiteral("Road Name")), QStringLiteral("Road Name"));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].acount, 1);
    EXPECT_EQ(groups[0].counts[We], 1);
    EXPECT_EQ(groups[0].counts[Pdcnt], 1);
    EXPECT_EQ(groups[0].counts[Am2400], 1);
}

TEST_F(CrashReportingFixture, AReportWhoseFormsNameTwoRoadsCountsInTheGroupMetFirst)
{
    addCrash({{"reportno", txt("G7")}, {"oh1date", day(2024, 8, 1)}, {"oh1day", txt("FRI")}, {"veped", num(4)}},
             {{"hpreccnt", num(1)}, {"roadname", txt("BIRCH LN")}, {"type_a", txt("02")}});
    addCrash({{"reportno", txt("G7")}, {"oh1date", day(2024, 8, 1)}, {"oh1day", txt("FRI")}, {"veped", num(4)}},
             {{"hpreccnt", num(2)}, {"roadname", txt("ASH LN")}, {"type_a", txt("03")}});
    const std::vector<SummaryGroup> groups = countSummary(select(QStringLiteral("Road Name")), QStringLiteral("Road Name"));
    const SummaryGroup* ash = groupOf(groups, QStringLiteral("ASH LN"));
    const SummaryGroup* birch = groupOf(groups, QStringLiteral("BIRCH LN"));
    ASSERT_TRUE(ash && birch);
    EXPECT_EQ(ash->acount, 1);
    EXPECT_EQ(ash->counts[Fr], 1) << "the road met first takes the report's counts";
    EXPECT_EQ(birch->acount, 1) << "a group starts at one report";
    EXPECT_EQ(birch->counts[Fr], 0);
    EXPECT_EQ(birch->counts[Vepednum], 1) << "its own units count where they stand";
}

TEST_F(CrashReportingFixture, ControlCharactersInAGroupHeadingBecomeBlanks)
{
    addCrash({{"reportno", txt("H8")}, {"oh1date", day(2024, 9, 1)}, {"hpreccnt", num(1)},
              {"route", txt("CR\t9")}, {"roadname", txt("LOST\nCREEK RD")}, {"unit", txt("G\x01H")}});
    const std::vector<SummaryGroup> byRoad = countSummary(select(QStringLiteral("Road Name")), QStringLiteral("Road Name"));
    EXPECT_NE(groupOf(byRoad, QStringLiteral("CR 9   -LOST CREEK RD")), nullptr) << keysOf(byRoad).join(',').toStdString();
    const std::vector<SummaryGroup> byTownship = countSummary(select(QStringLiteral("Township")), QStringLiteral("Township"));
    EXPECT_NE(groupOf(byTownship, QStringLiteral("G H")), nullptr);
}

TEST_F(CrashReportingFixture, SummaryTablesAreWrittenWithTheLayoutTablesStructure)
{
    data::Cursor& work = select(QStringLiteral("Road Name"));
    data::Cursor& report = writeSummary(work, QStringLiteral("Road Name"), summarySchema().fields, *tables_);
    EXPECT_EQ(report.alias(), kSummaryReportAlias);
    QStringList rows;
    for (report.goTop(); !report.eof(); report.skip())
        rows << QStringLiteral("%1:%2:%3")
                    .arg(testsupport::trimmedRight(report.value(QStringLiteral("sortby")).asText()))
                    .arg(report.value(QStringLiteral("acount")).asNumber().toDouble())
                    .arg(report.value(QStringLiteral("mo")).asNumber().toDouble());
    EXPECT_EQ(rows, (QStringList{"MAIN ST:2:1", "ELM ST:1:0", "OAK RD:1:0", "SR 7   -MAIN ST:1:0", "main st:1:0"}));
    // The groups in the order they were made, in a table of their own.
    data::Cursor made(QStringLiteral("check"), tables_->pathOf(kSummaryAlias), nullptr);
    made.goTop();
    EXPECT_EQ(testsupport::trimmedRight(made.value(QStringLiteral("sortby")).asText()), QStringLiteral("MAIN ST"));
    EXPECT_EQ(made.count(), 5);
}

TEST_F(CrashReportingFixture, NothingSelectedGivesNoGroupsAndNoTotals)
{
    setBound("reportnob", txt("Z"));
    data::Cursor& work = select();
    EXPECT_TRUE(countSummary(work, QStringLiteral("Road Name")).empty());
    const ReportTotals totals = countReportTotals(work);
    EXPECT_EQ(totals.reports, 0);
    EXPECT_EQ(totals.units, 0);
}

TEST_F(CrashReportingFixture, ReportTotalsCountEachReportOnceWhereverItsFormsStand)
{
    // In township order the forms of A1/03-04 and A1/05-01 interleave; each is still one
    // report, its units taken from the first form met.
    for (const char* order : {"Township", "Report Number", "Road Name", "Crash Date"}) {
        const ReportTotals totals = countReportTotals(select(QString::fromLatin1(order)));
        EXPECT_EQ(totals.reports, 6) << order;
        EXPECT_EQ(totals.units, 3 + 2 + 1 + 1 + 1 + 1) << order;
    }
}

class TopFiveTest : public CrashReportingFixture {
protected:
    // A code list of its own: box 80 with a blank code, "01", five codes and a deleted one,
    // and a code of another box.
    data::Cursor& codes(std::initializer_list<std::pair<int, const char*>> rows, const char* deletedCode = nullptr)
    {
        const QString path = QDir(folder()).filePath(QStringLiteral("codes.dbf"));
        QFile::remove(path);
        dbf::TableFile::create(path.toStdString(), codeListSchema().fields);
        data::Cursor& c = workspace().openPath(QStringLiteral("codes"), path);
        for (const auto& [box, option] : rows)
            addRecord(c, {{"box", num(box)}, {"option", txt(option)}, {"desc", txt(QStringLiteral("Code %1").arg(QLatin1String(option)))}});
        if (deletedCode) {
            addRecord(c, {{"box", num(80)}, {"option", txt(deletedCode)}, {"desc", txt("gone")}});
            c.goBottom();
            c.deleteRecord();
        }
        return c;
    }
    static QStringList ranked(const std::vector<RankedCode>& codes)
    {
        QStringList out;
        for (const RankedCode& r : codes)
            out << QStringLiteral("%1:%2").arg(r.code).arg(r.count);
        return out;
    }
};

TEST_F(TopFiveTest, UnitsCountTheirCodesAndEqualCountsKeepTheListsOrder)
{
    // Units: 05 twice on one form, 01 (left out), 03 twice, 02 once, 99 not in the list; the
    // other box's 07 and the deleted 08 are not listed.
    data::Cursor& list = codes({{80, " "}, {80, "01"}, {80, "02"}, {80, "03"}, {80, "04"}, {80, "05"}, {80, "06"}, {79, "07"}},
                               "08");
    data::Cursor& work = select();
    const std::vector<RankedCode> top = countTopFive(list, work, *tables_);
    EXPECT_EQ(ranked(top), (QStringList{"03:2", "05:2", "02:1", "04:0", "06:0"}));
    EXPECT_EQ(top[0].description, QStringLiteral("Code 03"));

    setTopFive(globals(), top);
    EXPECT_EQ(globals().text(QStringLiteral("firstf")), QStringLiteral("03"));
    EXPECT_EQ(globals().get(QStringLiteral("secondc")).asNumber().toDouble(), 2);
    EXPECT_EQ(globals().text(QStringLiteral("thirdd")), QStringLiteral("Code 02"));
    EXPECT_EQ(globals().text(QStringLiteral("fifthf")), QStringLiteral("06"));

    // The counts are kept in a copy of the list's rows, beside the work table.
    data::Cursor copy(QStringLiteral("check"), tables_->pathOf(kCountAlias), nullptr);
    QStringList rows;
    for (copy.goTop(); !copy.eof(); copy.skip())
        rows << QStringLiteral("%1:%2").arg(copy.value(QStringLiteral("option")).asText().trimmed())
                    .arg(copy.value(QStringLiteral("cnt")).asNumber().toDouble());
    EXPECT_EQ(rows, (QStringList{"02:1", "03:2", "04:0", "05:2", "06:0"}));
}

TEST_F(TopFiveTest, FewerThanFiveCodesLeaveTheLastRanksBlank)
{
    data::Cursor& list = codes({{80, "01"}, {80, "03"}, {80, "02"}});
    data::Cursor& work = select();
    declareTopFive(globals());
    setTopFive(globals(), countTopFive(list, work, *tables_));
    EXPECT_EQ(globals().text(QStringLiteral("firstf")), QStringLiteral("03"));
    EXPECT_EQ(globals().text(QStringLiteral("secondf")), QStringLiteral("02"));
    for (const char* rank : {"third", "fourth", "fifth"}) {
        EXPECT_EQ(globals().text(QString::fromLatin1(rank) + QLatin1Char('f')), QStringLiteral("  ")) << rank;
        EXPECT_EQ(globals().get(QString::fromLatin1(rank) + QLatin1Char('c')).asNumber().toDouble(), 0) << rank;
        EXPECT_EQ(globals().text(QString::fromLatin1(rank) + QLatin1Char('d')), QString(30, QLatin1Char(' '))) << rank;
    }
    releaseTopFive(globals());
    EXPECT_FALSE(globals().has(QStringLiteral("firstf")));
}

TEST_F(TopFiveTest, NothingSelectedListsTheFirstCodesWithNoCount)
{
    setBound("reportnob", txt("Z"));
    data::Cursor& list = codes({{80, "02"}, {80, "03"}, {80, "04"}, {80, "05"}, {80, "06"}, {80, "07"}});
    data::Cursor& work = select();
    EXPECT_EQ(ranked(countTopFive(list, work, *tables_)),
              (QStringList{"02:0", "03:0", "04:0", "05:0", "06:0", "07:0"}));
}

} // namespace
} // namespace crashes::test
