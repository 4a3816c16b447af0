// One crash graph run without its screen: the graph layout over the chart records and then
// the selection-criteria layout over the same table, what the globals hold while each prints
// (no top five, TOTACC 0, the graph title in rpttitle only for the criteria page), and no
// temporary file or run global left afterwards, also when a layout fails or the run breaks
// off.
#include "crash_reporting_fixture.h"

#include "crashes/crash_chart_records.h"
#include "crashes/crash_graph_run.h"
#include "crashes/crash_summary.h"

#include "data/globals.h"

#include <stdexcept>

namespace crashes::test {
namespace {

struct Printed {
    QString layout;
    QString alias;
    bool criteriaPage = false;
    int rows = 0;
    QString title;
    QString topFive;
    QString firstCode;
    double firstCount = -1;
    double reports = -1;
    QStringList openTemporaries;
    int temporaryTables = 0;
};

class CrashGraphRunTest : public CrashReportingFixture {
protected:
    void SetUp() override
    {
        CrashReportingFixture::SetUp();
        if (HasFatalFailure())
            return;
        releaseCrashCriteria(globals(), true);
        declareCrashCriteria(globals(), kGraphDayOfWeek);
        globals().set(kGraphTitleVariable, txt("Crashes on County Roads"));
    }
    CrashGraphRunResult run(std::vector<Printed>& printed, int fail = 0)
    {
        return runCrashGraph(workspace(), [&](const QString& layout, data::Cursor& data, bool criteriaPage) {
            Printed p;
            p.layout = layout;
            p.alias = data.alias();
            p.criteriaPage = criteriaPage;
            for (data.goTop(); !data.eof(); data.skip())
                ++p.rows;
            p.title = globals().text(kReportTitleVariable);
            p.topFive = globals().text(QStringLiteral("topfive"));
            p.firstCode = globals().text(QStringLiteral("firstf"));
            p.firstCount = globals().get(QStringLiteral("firstc")).asNumber().toDouble();
            p.reports = globals().get(QStringLiteral("TOTACC")).asNumber().toDouble();
            for (const char* alias : {"WORKFILE", "SUMFILE", "RPTFILE", "CNTFILE"})
                if (workspace().isOpen(QString::fromLatin1(alias)))
                    p.openTemporaries << QString::fromLatin1(alias);
            for (const QString& f : temporaryFiles())
                p.temporaryTables += f.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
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
        for (const char* alias : {"WORKFILE", "SUMFILE", "RPTFILE", "GRAPHFIL"})
            EXPECT_FALSE(workspace().isOpen(QString::fromLatin1(alias))) << alias;
        for (const char* name : {"PRTTITLE", "TOTACC", "TVEHPED", "firstf", "fifthd", "topfive"})
            EXPECT_FALSE(globals().has(QString::fromLatin1(name))) << name;
        EXPECT_EQ(workspace().selected(), QStringLiteral("oh1"));
    }
};

TEST_F(CrashGraphRunTest, EveryGraphTypePrintsTheChartsThenTheCriteriaPageFromTheChartTable)
{
    // Road Name order: MAIN ST, ELM ST, OAK RD, SR 7 MAIN ST and main st.
    const std::pair<QString, int> cases[] = {{kGraphDayOfWeek, 5}, {kGraphTimeOfDay, 5}, {kGraphTopTen, 1},
                                             {QStringLiteral("Something else"), 5}};
    for (const auto& [type, charts] : cases) {
        globals().set(kReportTypeVariable, txt(type));
        globals().set(kReportTitleVariable, txt("Crash Report"));
        std::vector<Printed> printed;
        const CrashGraphRunResult r = run(printed);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_TRUE(r.reportProduced && r.criteriaProduced);
        ASSERT_EQ(printed.size(), 2u) << type.toStdString();
        EXPECT_EQ(printed[0].layout, QStringLiteral("oh1sumg"));
        EXPECT_EQ(printed[1].layout, QStringLiteral("Oh1sel"));
        for (const Printed& p : printed) {
            EXPECT_EQ(p.alias, kChartAlias);
            EXPECT_EQ(p.rows, charts) << type.toStdString();
            EXPECT_EQ(p.topFive, QStringLiteral("No"));
            EXPECT_EQ(p.firstCode, QStringLiteral("  "));
            EXPECT_EQ(p.firstCount, 0);
            EXPECT_EQ(p.reports, 0);
            EXPECT_EQ(p.openTemporaries, QStringList()) << "the work and summary tables are closed";
        }
        EXPECT_EQ(printed[0].title, QStringLiteral("Crash Report"));
        EXPECT_EQ(printed[1].title, QStringLiteral("Crashes on County Roads"));
        expectNothingLeft();
        // The last graph title stays in rpttitle.
        EXPECT_EQ(globals().text(kReportTitleVariable), QStringLiteral("Crashes on County Roads"));
    }
}

TEST_F(CrashGraphRunTest, TheReportSelectionsTopFiveChoiceIsBackAfterTheRun)
{
    globals().set(QStringLiteral("topfive"), txt("Yes"));
    std::vector<Printed> printed;
    run(printed);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1].topFive, QStringLiteral("No"));
    EXPECT_EQ(globals().text(QStringLiteral("topfive")), QStringLiteral("Yes"));
}

TEST_F(CrashGraphRunTest, NothingSelectedStillPrintsBothLayouts)
{
    setBound("reportnob", txt("Y"));
    setBound("reportnoe", txt("Y"));
    for (const auto& [type, charts] : {std::pair{kGraphDayOfWeek, 0}, std::pair{kGraphTopTen, 1}}) {
        globals().set(kReportTypeVariable, txt(type));
        std::vector<Printed> printed;
        EXPECT_TRUE(run(printed).error.isEmpty());
        ASSERT_EQ(printed.size(), 2u);
        EXPECT_EQ(printed[0].rows, charts);
        expectNothingLeft();
    }
}

TEST_F(CrashGraphRunTest, AFailingGraphIsFollowedByTheCriteriaPageAndABreakOffLeavesNothing)
{
    std::vector<Printed> printed;
    CrashGraphRunResult r = run(printed, 1);
    EXPECT_FALSE(r.reportProduced);
    EXPECT_TRUE(r.criteriaProduced);
    EXPECT_EQ(printed.size(), 2u);
    expectNothingLeft();

    printed.clear();
    r = run(printed, 2);
    EXPECT_EQ(r.error, QStringLiteral("the layout could not be read"));
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].temporaryTables, 4) << "WORKFILE, SUMFILE, RPTFILE and GRAPHFIL while it printed";
    expectNothingLeft();
}

} // namespace
} // namespace crashes::test
