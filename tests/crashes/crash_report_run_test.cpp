// One crash report run without its screen: the chosen layout and then the selection-criteria
// layout over the same table, the globals the layouts read while they print, and no temporary
// file left afterwards, also when a layout fails or the run breaks off.
#include "crash_reporting_fixture.h"

#include "crashes/crash_report_run.h"
#include "crashes/crash_summary.h"

#include "data/globals.h"

#include <stdexcept>

namespace crashes::test {
namespace {

// Runs a crash report with a callback in place of the real output. As each layout is about to
// print, the callback fills a Printed with the table it was handed, the row count, the globals and
// the temporary tables on disk. The notes must be taken at that moment, because
// expectNothingLeft() then demands that those globals, work tables and files are gone once the run
// is over. The tests compare the notes and the run's result for a listing, a summary, a failing
// layout and a run that breaks off. The expected numbers come from the fixture's nine forms, so a
// change to that table changes them too.
struct Printed {
    QString layout;
    QString alias;
    bool criteriaPage = false;
    int rows = 0;
    QString sortTitle;
    double reports = -1;
    double units = -1;
    QString firstCode;
    double firstCount = -1;
    int temporaryTables = 0;
};

class CrashReportRunTest : public CrashReportingFixture {
protected:
    // Runs with an output that notes what each layout would print from; `fail` makes the
    // chosen layout fail (false) or break off the run (throw).
    CrashReportRunResult run(std::vector<Printed>& printed, int fail = 0)
    {
        return runCrashReport(workspace(), [&](const QString& layout, data::Cursor& data, bool criteriaPage) {
            Printed p;
            p.layout = layout;
            p.alias = data.alias();
            p.criteriaPage = criteriaPage;
            // Counting moves the cursor to the end of the table, so anything added below that
            // reads a row has to position it again.
            for (data.goTop(); !data.eof(); data.skip())
                ++p.rows;
            p.sortTitle = globals().text(kSortTitleVariable);
            p.reports = globals().get(kReportCountVariable).asNumber().toDouble();
            p.units = globals().get(kUnitCountVariable).asNumber().toDouble();
            p.firstCode = globals().text(QStringLiteral("firstf"));
            p.firstCount = globals().get(QStringLiteral("firstc")).asNumber().toDouble();
            // temporaryFiles() also lists the companions of a table, so only names ending in .dbf
            // are counted, one per table.
            for (const QString& f : temporaryFiles())
                p.temporaryTables += f.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
            // The note is stored before the failure is played out, so the layout that fails or
            // throws is counted in `printed` as well.
            printed.push_back(p);
            if (!criteriaPage && fail == 1)
                return false;
            if (!criteriaPage && fail == 2)
                throw std::runtime_error("the layout could not be read");
            return true;
        });
    }
    void expectNothingLeft()
    {
        EXPECT_EQ(temporaryFiles(), QStringList());
        for (const char* alias : {"WORKFILE", "CNTFILE", "SUMFILE", "RPTFILE"})
            EXPECT_FALSE(workspace().isOpen(QString::fromLatin1(alias))) << alias;
        for (const QString& name : {kSortTitleVariable, kReportCountVariable, kUnitCountVariable, QStringLiteral("firstf"),
                                    QStringLiteral("fifthd")})
            EXPECT_FALSE(globals().has(name)) << name.toStdString();
        // The run has to hand back the selected table too: oh1 must be open and selected before a
        // test that ends with this check.
        EXPECT_EQ(workspace().selected(), QStringLiteral("oh1"));
    }
};

TEST(CrashReportTypes, EachTypePrintsItsLayout)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Listing 1", "oh1rpta"}, {"Listing 2", "oh1rptb"}, {"Detail", "oh1deta"},
        {"Summary", "oh1suma"},   {"Summary-Day Of Week", "oh1sumb"}, {"anything else", "oh1suma"},
    };
    for (const auto& [type, layout] : cases)
        EXPECT_EQ(crashReportLayout(QString::fromLatin1(type)), QString::fromLatin1(layout)) << type;
    EXPECT_EQ(crashReportTypes().first(), QStringLiteral("Listing 1"));
    EXPECT_TRUE(isSummaryType(QStringLiteral("Summary")));
    EXPECT_TRUE(isSummaryType(QStringLiteral("Summary-Day Of Week")));
    // The type names are matched with regard to case.
    EXPECT_FALSE(isSummaryType(QStringLiteral("summary")));
}

TEST_F(CrashReportRunTest, AListingPrintsThenTheCriteriaPageFromTheWorkTableWithTheTotals)
{
    globals().set(kTopFiveVariable, txt("Yes"));
    workspace().select(QStringLiteral("oh1"));
    std::vector<Printed> printed;
    const CrashReportRunResult result = run(printed);
    EXPECT_TRUE(result.reportProduced);
    EXPECT_TRUE(result.criteriaProduced);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].layout, QStringLiteral("oh1rpta"));
    EXPECT_FALSE(printed[0].criteriaPage);
    EXPECT_EQ(printed[1].layout, kCriteriaLayout);
    EXPECT_TRUE(printed[1].criteriaPage);
    for (const Printed& p : printed) {
        EXPECT_EQ(p.alias, kWorkFileAlias);
        // Nine forms less the deleted D4 give 8 rows.
        EXPECT_EQ(p.rows, 8);
        EXPECT_EQ(p.sortTitle, QStringLiteral("Route / Road Name"));
        // Reports are counted, not forms: A1 of March, A1 of May, B2, C3, E5 and F6 make 6. A1's
        // second forms add nothing, so the units are 3 + 2 + 1 + 1 + 1 + 1 = 9.
        EXPECT_EQ(p.reports, 6);
        EXPECT_EQ(p.units, 9);
        // Of the shipped box 80, "05" (twice on one form) and "03" (twice) lead; equal counts
        // keep the code list's order.
        EXPECT_EQ(p.firstCode, QStringLiteral("03"));
        EXPECT_EQ(p.firstCount, 2);
        EXPECT_EQ(p.temporaryTables, 2) << "the work table and the count table";
    }
    expectNothingLeft();
}

TEST_F(CrashReportRunTest, ASummaryPrintsFromTheSortedGroupsWithoutReportTotals)
{
    globals().set(kTopFiveVariable, txt("No"));
    globals().set(kReportTypeVariable, txt("Summary-Day Of Week"));
    globals().set(kSortOrderVariable, txt("Township"));
    std::vector<Printed> printed;
    run(printed);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].layout, QStringLiteral("oh1sumb"));
    for (const Printed& p : printed) {
        EXPECT_EQ(p.alias, kSummaryReportAlias);
        // Groups keep case apart and a blank township is a group of its own: A1 falls in ABC, C3
        // and E5 in DEF, F6 in the blank one and B2 in abc.
        EXPECT_EQ(p.rows, 4) << "ABC, DEF, no township, abc";
        EXPECT_EQ(p.reports, 0);
        EXPECT_EQ(p.sortTitle, QStringLiteral("Township"));
        EXPECT_EQ(p.firstCode, QStringLiteral("  ")) << "no top five asked for";
        EXPECT_EQ(p.firstCount, 0);
        // With the top five switched off there is no count table among these three.
        EXPECT_EQ(p.temporaryTables, 3) << "the work, summary and report tables";
    }
    expectNothingLeft();
}

TEST_F(CrashReportRunTest, ProgressIsToldUntilTheWholeCrashTableIsRead)
{
    std::vector<std::pair<int64_t, int64_t>> told;
    runCrashReport(
        workspace(), [](const QString&, data::Cursor&, bool) { return true; },
        [&told](int64_t done, int64_t total) { told.emplace_back(done, total); });
    ASSERT_FALSE(told.empty());
    // The total is the 9 stored forms, not the 8 that a listing prints.
    EXPECT_EQ(told.back(), (std::pair<int64_t, int64_t>{9, 9})) << "every form, the deleted one too, is read";
}

TEST_F(CrashReportRunTest, AFailingLayoutIsStillFollowedByTheCriteriaPageAndLeavesNothing)
{
    std::vector<Printed> printed;
    const CrashReportRunResult result = run(printed, 1);
    EXPECT_FALSE(result.reportProduced);
    EXPECT_TRUE(result.criteriaProduced);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[1].criteriaPage);
    expectNothingLeft();
}

TEST_F(CrashReportRunTest, ARunThatBreaksOffSaysWhyAndLeavesNothing)
{
    std::vector<Printed> printed;
    const CrashReportRunResult result = run(printed, 2);
    EXPECT_EQ(result.error, QStringLiteral("the layout could not be read"));
    // An exception ends the run at once, unlike a layout returning false, so the criteria page is
    // not tried.
    EXPECT_EQ(printed.size(), 1u);
    expectNothingLeft();
    // The same when the crash table cannot be read at all.
    workspace().close(QStringLiteral("oh1"));
    printed.clear();
    EXPECT_FALSE(run(printed).error.isEmpty());
    EXPECT_TRUE(printed.empty());
    // expectNothingLeft() would not do here, as it expects oh1 to be the selected table and this
    // test has closed it.
    EXPECT_EQ(temporaryFiles(), QStringList());
}

} // namespace
} // namespace crashes::test
