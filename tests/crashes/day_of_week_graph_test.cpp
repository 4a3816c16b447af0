// The day-of-week graph screen: each press of "Generate Graph" makes a chart cursor of its
// own over the summary table and runs the graph wizard over it, the chart the wizard ends with
// shows in the screen's chart control; an empty summary table is still charted; the empty
// chart window; the menu entry.
#include "crash_screen_fixture.h"

#include "crashes/crash_registration.h"
#include "crashes/crash_summary.h"
#include "crashes/day_of_week_graph_screen.h"

#include "frame/graph_wizard.h"
#include "frame/screen_registry.h"
#include "report/chart_drawing.h"
#include "support/screen_pictures.h"

#include <QAbstractBarSeries>
#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QTest>

namespace crashes::test {
namespace {

class DayOfWeekGraphTest : public CrashScreenFixture {
protected:
    void SetUp() override
    {
        CrashScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        create(summarySchema());
    }
    void addGroup(const char* sortby, std::array<int, 7> days)
    {
        auto c = openCursor(QStringLiteral("oh1sum"), data::Buffering::Row);
        c->appendBlank();
        c->setValue(QStringLiteral("sortby"), txt(sortby));
        const char* fields[] = {"su", "mo", "tu", "we", "th", "fr", "sa"};
        for (int d = 0; d < 7; ++d)
            c->setValue(QString::fromLatin1(fields[d]), num(days[size_t(d)]));
        c->commit();
    }
    void press(DayOfWeekGraphScreen& s) { s.findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }
};

TEST_F(DayOfWeekGraphTest, EachPressChartsANewCursorOfTheSummaryRowsThroughTheWizard)
{
    addGroup("MAIN ST", {1, 0, 2, 0, 0, 0, 5});
    addGroup("OAK RD", {0, 3, 0, 0, 1, 0, 0});
    DayOfWeekGraphScreen s;
    s.show();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Total Crashes By Day Of Week Graph"));
    ASSERT_NE(s.findChild<QChartView*>(QStringLiteral("OCHART")), nullptr);
    EXPECT_FALSE(s.isModal());

    press(s);
    frame::GraphWizard* first = s.wizard();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s.lastCursor().name, QStringLiteral("Query1"));
    EXPECT_EQ(s.lastCursor().sheet.columns, (QStringList{"SU", "MO", "TU", "WE", "TH", "FR", "SA"}));
    EXPECT_EQ(s.lastCursor().sheet.rows, (QStringList{"MAIN ST", "OAK RD"}));
    EXPECT_EQ(s.lastCursor().sheet.values,
              (std::vector<std::vector<double>>{{1, 0, 2, 0, 0, 0, 5}, {0, 3, 0, 0, 1, 0, 0}}));
    EXPECT_TRUE(first->windowTitle().contains(QStringLiteral("Query1")));

    // The second press charts what the table holds now, under another name.
    addGroup("ELM ST", {0, 0, 0, 4, 0, 0, 0});
    press(s);
    QApplication::processEvents();
    frame::GraphWizard* second = s.wizard();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(s.lastCursor().name, QStringLiteral("Query2"));
    EXPECT_EQ(s.lastCursor().sheet.rows.size(), 3);
    while (second->currentId() != frame::GraphWizard::ChartStep)
        second->next();
    second->accept();
    QChart* shown = s.chartView()->chart();
    ASSERT_EQ(shown->series().size(), 1);
    auto* bars = qobject_cast<QAbstractBarSeries*>(shown->series().first());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->count(), 3) << "one series per summary row, the second cursor's";
}

TEST_F(DayOfWeekGraphTest, AnEmptySummaryTableStillRunsTheWizard)
{
    DayOfWeekGraphScreen s;
    s.show();
    press(s);
    ASSERT_NE(s.wizard(), nullptr);
    EXPECT_TRUE(s.lastCursor().sheet.rows.isEmpty());
    frame::GraphWizard& w = *s.wizard();
    while (w.currentId() != frame::GraphWizard::ChartStep)
        w.next();
    EXPECT_TRUE(w.chartView()->chart()->series().isEmpty());
    testsupport::savePicture(w, folder(), QStringLiteral("wizard-empty"));
}

TEST_F(DayOfWeekGraphTest, TheEmptyChartWindowAndTheMenuEntry)
{
    EmptyChartWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("OH1SUM"));
    auto* view = window.findChild<QChartView*>(QStringLiteral("OCHART"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->chart()->series().isEmpty());

    registerCrashRecords();
    const frame::ScreenEntry* entry = frame::ScreenRegistry::instance().find(QStringLiteral("oh1sum"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(bool(entry->open)) << "the entry is enabled";
}

} // namespace
} // namespace crashes::test
