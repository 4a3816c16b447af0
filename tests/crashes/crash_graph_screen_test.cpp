// The crash graph selection screen: its defaults and controls, each graph type into its PDF
// and the criteria page into the "-sel" PDF (the charts read from the page's text and looked
// at as pictures), a bad PDF name, Exit, a lookup, and the menu entry.
#include "crash_selection_screen_fixture.h"

#include "crashes/crash_chart_look.h"
#include "crashes/crash_chart_records.h"
#include "crashes/crash_graph_run.h"
#include "crashes/crash_graph_screen.h"
#include "crashes/crash_registration.h"

#include "data/globals.h"
#include "frame/screen_registry.h"

#include "support/pdf_text.h"
#include "support/screen_pictures.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace crashes::test {
namespace {

using testsupport::pdfInfo;
using testsupport::pdfText;

class CrashGraphScreenTest : public CrashSelectionScreenFixture<CrashGraphScreen> {
protected:
    CrashGraphScreenTest() : CrashSelectionScreenFixture(QStringLiteral("OH1GRPH")) {}
    void SetUp() override
    {
        CrashSelectionScreenFixture::SetUp();
        if (!HasFatalFailure())
            registerCrashChartElement();
    }
    // The first page of a PDF as a picture under the test's folder.
    QImage firstPage(const QString& pdf, const QString& name)
    {
        return QImage(QDir(pagePictures(pdf, name, true)).filePath(name + QStringLiteral(".png")));
    }
    // Pixels of a bar colour (saturated, neither grey nor white) in the lower part of a page.
    static int colouredPixels(const QImage& page)
    {
        int n = 0;
        for (int y = page.height() / 6; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.hsvSaturation() > 120 && c.value() > 60)
                    ++n;
            }
        return n;
    }
};

TEST_F(CrashGraphScreenTest, OpensWithTheGraphDefaultsAndFitsTheSmallestScreen)
{
    CrashGraphScreen& s = open();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Select OH1 Records"));
    EXPECT_EQ(s.objectName(), QStringLiteral("OH1GRPH"));
    auto* types = s.findChild<QComboBox*>(QStringLiteral("rpt_type1"));
    ASSERT_NE(types, nullptr);
    QStringList listed;
    for (int i = 0; i < types->count(); ++i)
        listed << types->itemText(i);
    EXPECT_EQ(listed, crashGraphTypes());
    EXPECT_EQ(types->currentText(), QStringLiteral("Summary-Day Of Week"));
    EXPECT_EQ(s.findChild<QComboBox*>(QStringLiteral("rpt_srt1"))->currentText(), QStringLiteral("Road Name"));
    EXPECT_EQ(s.findChild<QLineEdit*>(QStringLiteral("grphtitle"))->text().trimmed(), QStringLiteral("OH-1 Graph"));
    EXPECT_EQ(globals().text(kReportTitleVariable), QStringLiteral("Crash Report"));
    QStringList captions;
    for (const QLabel* l : s.findChildren<QLabel*>())
        captions << l->text();
    for (const char* caption : {"Sort Order", "Graph Type", "Graph Title"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
    EXPECT_FALSE(captions.contains(QStringLiteral("Report Order")));
    EXPECT_EQ(s.findChild<QWidget*>(QStringLiteral("topfive")), nullptr);
    EXPECT_EQ(s.findChild<QPushButton*>(QStringLiteral("XLSCOM")), nullptr) << "no spreadsheet output";
    EXPECT_EQ(s.pdfNameField()->text(), pdfName());
    EXPECT_TRUE(workspace().exact());

    // The typed title reaches its global.
    auto* title = s.findChild<QLineEdit*>(QStringLiteral("grphtitle"));
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Main Street Crashes"));
    s.findChild<QLineEdit*>(QStringLiteral("reportnob"))->setFocus();
    EXPECT_EQ(globals().text(kGraphTitleVariable).trimmed(), QStringLiteral("Main Street Crashes"));

    for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
        s.resize(size);
        QApplication::processEvents();
        EXPECT_LE(s.minimumSizeHint().width(), 800);
        testsupport::expectWholeScreen(s, folder(), QStringLiteral("oh1sel2-%1").arg(size.width()));
    }
}

TEST_F(CrashGraphScreenTest, EveryGraphTypeWritesItsChartsAndTheCriteriaPage)
{
    CrashGraphScreen& s = open();
    globals().set(kGraphTitleVariable, txt("Township Crash Graphs 2024"));
    s.redraw();
    struct Case {
        QString type;
        QStringList onTheCharts;
    };
    const Case cases[] = {
        {kGraphDayOfWeek, {"Township Crash Graphs 2024", "Crash Reports by Day of Week", "Route / Road Name", "MAIN ST",
                           "SR 7 -MAIN ST", "SU", "MO", "SA", "Day of week", "Crash reports", "Page 1 of"}},
        {kGraphTimeOfDay, {"Crash Reports by Time of Day", "0000-0300", "1801-2400", "Time of day", "ELM ST"}},
        {kGraphTopTen, {"The Ten Groups with the Most Crash Reports", "Summary-Top 10 Crash Count", "MAIN ST", "OAK RD",
                        "main st", "Page 1 of 1"}},
    };
    for (const Case& c : cases) {
        createFiles(c.type);
        ASSERT_TRUE(QFileInfo::exists(pdfName())) << c.type.toStdString() << ": " << seams().messages.join('\n').toStdString();
        ASSERT_TRUE(QFileInfo::exists(criteriaPdfName()));
        const QString charts = pdfText(pdfName());
        for (const QString& expected : c.onTheCharts)
            EXPECT_TRUE(charts.contains(expected)) << c.type.toStdString() << " lacks " << expected.toStdString() << "\n"
                                                   << charts.toStdString();
        const QString criteria = pdfText(criteriaPdfName());
        EXPECT_TRUE(criteria.contains(QStringLiteral("Township Crash Graphs 2024"))) << criteria.toStdString();
        EXPECT_TRUE(criteria.contains(c.type));
        EXPECT_FALSE(criteria.contains(QStringLiteral("Most Frequent Contributing Circumstances")));
        EXPECT_FALSE(criteria.contains(QStringLiteral("Crash reports:"))) << "no report totals are counted for a graph";
        // The bars are drawn, not only the texts.
        const QString name = QString(c.type).replace(QLatin1Char(' '), QLatin1Char('_'));
        EXPECT_GT(colouredPixels(firstPage(pdfName(), name)), 200) << c.type.toStdString();
        firstPage(criteriaPdfName(), name + QStringLiteral("-sel"));
        EXPECT_EQ(temporaryFiles(), QStringList()) << c.type.toStdString();
    }
    // Day of week in "Road Name" order: one chart per group, two to a page after the first.
    createFiles(kGraphDayOfWeek);
    EXPECT_EQ(pdfInfo(pdfName(), QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join('\n').toStdString();
}

TEST_F(CrashGraphScreenTest, NothingSelectedSaysThereIsNothingToChart)
{
    CrashGraphScreen& s = open();
    globals().set(QStringLiteral("reportnob"), txt("Y"));
    globals().set(QStringLiteral("reportnoe"), txt("Y"));
    s.redraw();
    createFiles(kGraphDayOfWeek);
    EXPECT_TRUE(pdfText(pdfName()).contains(QStringLiteral("there is nothing to chart")));
    createFiles(kGraphTopTen);
    EXPECT_TRUE(pdfText(pdfName()).contains(QStringLiteral("There is nothing to chart.")));
    EXPECT_EQ(pdfText(pdfName()).count(QStringLiteral("Summary-Top 10 Crash Count")), 2)
        << "the graph type on the page and the chart's own title";
    firstPage(pdfName(), QStringLiteral("top-ten-empty"));
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(CrashGraphScreenTest, AnInvalidPdfNameIsToldForBothPagesAndLeavesNoTable)
{
    CrashGraphScreen& s = open();
    s.pdfNameField()->setText(QDir(folder()).filePath(QStringLiteral("no such folder/graphs.pdf")));
    s.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    EXPECT_EQ(seams().messages, (QStringList{QStringLiteral(" |Please Enter a Valid Name of the PDF to Create"),
                                             QStringLiteral(" |Please Enter a Valid Name of the PDF to Create")}));
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_TRUE(s.isVisible());
}

TEST_F(CrashGraphScreenTest, ACancelledPrinterDialogPrintsNothingAndLeavesNoTable)
{
    CrashGraphScreen& s = open();
    seams().printerAccepted = false;
    s.findChild<QPushButton*>(QStringLiteral("cmdprint"))->click();
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join('\n').toStdString();
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_TRUE(s.isVisible());
}

TEST_F(CrashGraphScreenTest, ExitPrintsNothingAndReleasesTheCriteriaAndTheGraphTitle)
{
    CrashGraphScreen& s = open();
    s.findChild<QPushButton*>(QStringLiteral("cmdexit"))->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
    EXPECT_FALSE(globals().has(QStringLiteral("reportnob")));
    EXPECT_FALSE(globals().has(kSortOrderVariable));
    EXPECT_FALSE(globals().has(kReportTypeVariable));
    EXPECT_FALSE(globals().has(kGraphTitleVariable));
    EXPECT_TRUE(globals().has(QStringLiteral("pdffilename")));
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(CrashGraphScreenTest, F5InTheTownshipBoundOpensTheTownshipList)
{
    CrashGraphScreen& s = open();
    pickWhenShown(0);
    auto* upper = s.findChild<QLineEdit*>(QStringLiteral("UNITE"));
    upper->setFocus();
    QTest::keyClick(upper, Qt::Key_F5);
    ASSERT_EQ(shownLists().size(), 1);
    EXPECT_EQ(globals().text(QStringLiteral("UNITE")).trimmed(), QStringLiteral("BTH"));
}

TEST_F(CrashGraphScreenTest, TheMenuEntryOpensTheScreen)
{
    registerCrashRecords();
    const frame::ScreenEntry* entry = frame::ScreenRegistry::instance().find(QStringLiteral("oh1sel2"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->caption, QStringLiteral("Crash Graphs"));
    EXPECT_TRUE(bool(entry->open)) << "the entry is enabled";
}

} // namespace
} // namespace crashes::test
