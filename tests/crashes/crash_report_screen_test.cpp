// The crash report selection screen: its controls and defaults, each report type run into PDF
// files (the report and its "-sel" criteria page) over the fixture's crash table, what a reader
// finds on those pages, an invalid PDF name, and "Exit".
#include "crash_selection_screen_fixture.h"

#include "crashes/code_picker.h"
#include "crashes/crash_report_run.h"
#include "crashes/crash_registration.h"
#include "crashes/crash_report_screen.h"

#include "data/globals.h"
#include "frame/screen_registry.h"
#include "report/document.h"

#include "support/pdf_text.h"
#include "support/screen_pictures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace crashes::test {
namespace {

using testsupport::pdfInfo;
using testsupport::pdfText;

// Drives the crash report selection screen as a user would, finding its controls by object name,
// and judges the outcome from what is left behind. Criteria are entered through the controls or
// set as globals followed by a redraw, then a button starts the run. The results are read back
// from the text of the PDF files, from the messages and opened documents noted by seams(), and
// from the temporary files in the data folder. Each route out of the screen, be it files, preview,
// a cancelled printer or Exit, is checked to leave no temporary table behind.
class CrashReportScreenTest : public CrashSelectionScreenFixture<CrashReportScreen> {
protected:
    CrashReportScreenTest() : CrashSelectionScreenFixture(QStringLiteral("OH1RPTS")) {}
    void SetUp() override
    {
        CrashSelectionScreenFixture::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so without this
        // check the code below would go on to open a table that may not be there.
        if (HasFatalFailure())
            return;
        // A few notes long enough to wrap, so the detail report's band has to grow.
        auto c = openCursor(QStringLiteral("oh1"));
        c->go(5);
        // The Detail case looks for "icy bridge deck" and "for one hour while the vehicle was
        // removed", one from the first sentence and one from the last, so a band that cuts the
        // notes short is noticed. Change this text and those expectations together.
        c->setValue(QStringLiteral("notes"),
                    txt("Unit 1 was northbound on Main St when the driver lost control on the icy bridge deck, "
                        "crossed the center line and struck the guardrail on the west side. The guardrail was "
                        "damaged over about forty feet and the county was notified for repairs. Photographs are "
                        "in the case file; the road was closed for one hour while the vehicle was removed."));
    }
    // The pages of a PDF as pictures under the test's folder, for a look; how many there are.
    int pages(const QString& pdf, const QString& name)
    {
        pagePictures(pdf, name, false);
        // A page count that is missing or unreadable becomes 0, which fails the callers' checks
        // for at least one page or exactly one.
        return pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    }
};

TEST_F(CrashReportScreenTest, OpensWithTheDefaultsAndEveryCriterionBoundToItsVariable)
{
    CrashReportScreen& s = open();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Select OH1 Records"));
    EXPECT_EQ(s.prtwhere, QStringLiteral("Exit"));
    // The object name of each bound's control must equal the name of its global variable; the
    // other tests here find the controls by those names.
    for (const CrashCriterion& c : crashCriteria())
        for (const QString& variable : {c.lower, c.upper})
            EXPECT_NE(s.findChild<QWidget*>(variable), nullptr) << variable.toStdString();
    EXPECT_NE(qobject_cast<CodePicker*>(s.findChild<QWidget*>(QStringLiteral("severeb"))), nullptr);
    // The upper bounds start at the top of their range, so an untouched screen leaves out no
    // crash; the criteria page then says that every record was taken.
    EXPECT_EQ(s.findChild<QSpinBox*>(QStringLiteral("agee"))->value(), 999);
    EXPECT_EQ(s.findChild<QLineEdit*>(QStringLiteral("reportnoe"))->text(), QStringLiteral("ZZZZZZZZZZZZZZ"));
    EXPECT_EQ(s.findChild<QComboBox*>(QStringLiteral("rpt_srt1"))->currentText(), QStringLiteral("Road Name"));
    EXPECT_EQ(s.findChild<QComboBox*>(QStringLiteral("rpt_type1"))->currentText(), QStringLiteral("Listing 1"));
    EXPECT_EQ(s.findChild<QLineEdit*>(QStringLiteral("rpttitle"))->text(), QStringLiteral("Crash Report"));
    EXPECT_TRUE(s.findChild<QRadioButton*>(QStringLiteral("topfiveYes"))->isChecked());
    EXPECT_EQ(s.pdfNameField()->text(), pdfName());
    EXPECT_EQ(s.findChild<QPushButton*>(QStringLiteral("XLSCOM")), nullptr) << "no spreadsheet output";
    EXPECT_TRUE(workspace().exact());
    EXPECT_FALSE(workspace().nearOnFailedSeek());

    // Typed bounds, a picked code and a spinner reach the globals a run reads.
    auto* agency = s.findChild<QLineEdit*>(QStringLiteral("agentb"));
    agency->setFocus();
    QTest::keyClicks(agency, QStringLiteral("oh"));
    s.findChild<QSpinBox*>(QStringLiteral("ageb"))->setValue(16);
    s.findChild<QRadioButton*>(QStringLiteral("topfiveNo"))->click();
    // Moving the focus away leaves the field that was being edited, as a user going on to the next
    // one would, before the globals are read.
    s.findChild<QLineEdit*>(QStringLiteral("rpttitle"))->setFocus();
    // The agency was typed in small letters and must arrive in capitals. Blanks at the end of the
    // stored value are ignored.
    EXPECT_EQ(testsupport::trimmedRight(globals().text(QStringLiteral("agentb"))), QStringLiteral("OH"));
    EXPECT_EQ(globals().get(QStringLiteral("ageb")).asNumber().toDouble(), 16);
    EXPECT_EQ(globals().text(kTopFiveVariable), QStringLiteral("No"));
}

TEST_F(CrashReportScreenTest, ThePanelFitsTheSmallestScreenWithNothingCutOrOverlapping)
{
    CrashReportScreen& s = open();
    for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
        s.resize(size);
        // The new size takes effect in the layout only once the pending events have been handled,
        // so measuring has to wait for this.
        QApplication::processEvents();
        // A larger minimum width would keep the window from shrinking to the 800 pixels asked for
        // above.
        EXPECT_LE(s.minimumSizeHint().width(), 800);
        testsupport::expectWholeScreen(s, folder(), QStringLiteral("oh1sel-%1").arg(size.width()));
    }
}

TEST_F(CrashReportScreenTest, EveryReportTypeWritesItsReportAndTheCriteriaPage)
{
    CrashReportScreen& s = open();
    globals().set(QStringLiteral("rpttitle"), txt("Township Crash Review 2024"));
    // The title was set in the global, not typed, so the controls have to be brought in line with
    // it before the run.
    s.redraw();
    struct Case {
        const char* type;
        QStringList onTheReport;
    };
    // The expected texts follow from the fixture's table. Listing 1 has the 6 reports and 9 units
    // of the live forms. The summary has 5 groups because MAIN ST, main st, SR 7 MAIN ST, OAK RD
    // and ELM ST are kept apart, by case and by route.
    const Case cases[] = {
        {"Listing 1", {"Township Crash Review 2024", "Listed by Route / Road Name", "ELM ST", "MAIN ST", "SR 7 MAIN ST",
                       "Fatal", "Injury", "PDO", "Crash reports:", "6", "Units involved:", "9", "Page 1 of 1"}},
        {"Listing 2", {"Report #", "Hit/Skip", "Solved", "Unsolved", "01 / 05", "Crash reports:", "Page 1 of 1"}},
        {"Detail", {"Report A1", "Form 2", "Unit A", "Unit B", "Occupants", "icy bridge deck", "for one hour while the vehicle was removed",
                    "Crash reports:"}},
        {"Summary", {"Crash summary by Route / Road Name", "MAIN ST", "SR 7 MAIN ST", "main st", "Fatal", "Totals", "5 groups"}},
        {"Summary-Day Of Week", {"Sun", "Mon", "Sat", "MAIN ST", "Totals"}},
    };
    for (const Case& c : cases) {
        const QString type = QString::fromLatin1(c.type);
        createFiles(type);
        // Without the file the text checks below would mean nothing, so the test stops here and
        // shows the messages the screen gave.
        ASSERT_TRUE(QFileInfo::exists(pdfName())) << c.type << ": " << seams().messages.join('\n').toStdString();
        ASSERT_TRUE(QFileInfo::exists(criteriaPdfName())) << c.type;
        const QString report = pdfText(pdfName());
        for (const QString& expected : c.onTheReport)
            EXPECT_TRUE(report.contains(expected)) << c.type << " lacks " << expected.toStdString() << "\n" << report.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("D4"))) << "a deleted form";
        const QString criteria = pdfText(criteriaPdfName());
        EXPECT_TRUE(criteria.contains(QStringLiteral("Selection Criteria"))) << c.type;
        EXPECT_TRUE(criteria.contains(type)) << c.type;
        // The changed report title does not count as a criterion, so the page still reports none.
        EXPECT_TRUE(criteria.contains(QStringLiteral("None: every crash record was taken."))) << c.type;
        // This heading depends on the top five choice, which the screen opens with set to Yes.
        EXPECT_TRUE(criteria.contains(QStringLiteral("Most Frequent Contributing Circumstances"))) << c.type;
        const QString name = QString::fromLatin1(c.type).replace(QLatin1Char(' '), QLatin1Char('_'));
        EXPECT_GE(pages(pdfName(), name), 1);
        EXPECT_EQ(pages(criteriaPdfName(), name + QStringLiteral("-sel")), 1);
        // Checked inside the loop, so that a table left behind is blamed on the type that left it.
        EXPECT_EQ(temporaryFiles(), QStringList()) << c.type;
    }
    // Both files went to the viewer, the report first.
    ASSERT_GE(seams().openedDocuments.size(), 2);
    // Each run opens its two files in a fixed order, so the last two entries belong to the last
    // type in the list.
    EXPECT_EQ(seams().openedDocuments.at(seams().openedDocuments.size() - 2), pdfName());
    EXPECT_EQ(seams().openedDocuments.last(), criteriaPdfName());
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join('\n').toStdString();
}

TEST_F(CrashReportScreenTest, TheCriteriaPageListsEveryBoundThatWasChanged)
{
    CrashReportScreen& s = open();
    // Only the lower date and the upper township are set. Their untouched partners must be printed
    // as "(latest)" and "(lowest)", while the road name has both bounds filled in.
    globals().set(QStringLiteral("dateb"), day(2024, 3, 1));
    globals().set(QStringLiteral("roadnameb"), txt("MAIN ST"));
    globals().set(QStringLiteral("roadnamee"), txt("MAIN ST"));
    globals().set(QStringLiteral("UNITE"), txt("DEF"));
    s.redraw();
    createFiles(QStringLiteral("Listing 1"));
    EXPECT_EQ(pages(criteriaPdfName(), QStringLiteral("changed-sel")), 1);
    const QString criteria = pdfText(criteriaPdfName());
    EXPECT_TRUE(criteria.contains(QStringLiteral("Date Of Crash"))) << criteria.toStdString();
    EXPECT_TRUE(criteria.contains(QStringLiteral("03/01/2024")));
    EXPECT_TRUE(criteria.contains(QStringLiteral("(latest)")));
    EXPECT_TRUE(criteria.contains(QStringLiteral("Road Name")));
    EXPECT_TRUE(criteria.contains(QStringLiteral("Township I.D.")));
    EXPECT_TRUE(criteria.contains(QStringLiteral("(lowest)")));
    EXPECT_FALSE(criteria.contains(QStringLiteral("Local Report #"))) << "a criterion left alone is not listed";
    EXPECT_FALSE(criteria.contains(QStringLiteral("None: every crash record")));
    // Lines of the three columns stand side by side.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Road Name\\s+MAIN ST\\s+MAIN ST")).match(criteria).hasMatch()) << criteria.toStdString();
    // The listing took MAIN ST from March on, townships up to DEF: A1's four forms and C3.
    const QString report = pdfText(pdfName());
    // C3 lies on two edges: its township DEF equals the upper bound, which is therefore inclusive,
    // and its road name is MAIN ST even though the listing puts the route SR 7 in front of it.
    EXPECT_TRUE(report.contains(QStringLiteral("C3")));
    EXPECT_FALSE(report.contains(QStringLiteral("B2"))) << "no crash date";
    // The three are A1 of March, A1 of May and C3, with A1's two forms per crash counted once. E5
    // and F6 drop out by road name and D4 is deleted.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Crash reports:\\s+3")).match(report).hasMatch()) << report.toStdString();
}

// The preview of a run, watched: what it shows and whether the run's tables are still there.
class WatchedPreviews : public CrashReportScreen {
public:
    using CrashReportScreen::CrashReportScreen;
    struct Shown {
        QString title;
        int pages = 0;
        bool workTableOpen = false;
    };
    std::vector<Shown> shown;

protected:
    // Takes the place of the preview window: it notes the document and, at that very moment,
    // whether the work table is still open, then reports success so that the run goes on to the
    // criteria page.
    bool showPreview(const report::Document& doc) override
    {
        shown.push_back({doc.title, int(doc.pages.size()), workspace().isOpen(QStringLiteral("WORKFILE"))});
        return true;
    }
};

TEST_F(CrashReportScreenTest, TheScreenShowsBothPreviewsWhileTheRunsTablesAreThere)
{
    // The screen is built here rather than by open(), because the test needs the derived class
    // with its own showPreview().
    auto s = std::make_unique<WatchedPreviews>();
    s->show();
    s->findChild<QPushButton*>(QStringLiteral("cmdscreen"))->click();
    // The whole run takes place within the click, so both previews are already noted. The test
    // stops if they are not, since the entries are read by index below.
    ASSERT_EQ(s->shown.size(), 2u);
    EXPECT_EQ(s->shown[0].title, QStringLiteral("Crash Listing"));
    EXPECT_EQ(s->shown[1].title, QStringLiteral("Crash Report Selection Criteria"));
    for (const auto& p : s->shown) {
        EXPECT_TRUE(p.workTableOpen) << p.title.toStdString();
        EXPECT_GE(p.pages, 1);
    }
    EXPECT_TRUE(s->isVisible());
    // The same table that was open during both previews must be closed once the click returns.
    EXPECT_FALSE(workspace().isOpen(QStringLiteral("WORKFILE")));
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(CrashReportScreenTest, ACancelledPrinterDialogPrintsNothingAndLeavesNoTable)
{
    CrashReportScreen& s = open();
    seams().printerAccepted = false;
    s.findChild<QPushButton*>(QStringLiteral("cmdprint"))->click();
    // Cancelling is the user's choice and not an error, so no message may appear.
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join('\n').toStdString();
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_TRUE(s.isVisible());
}

TEST_F(CrashReportScreenTest, F5InTheTownshipBoundOpensTheTownshipList)
{
    CrashReportScreen& s = open();
    // The choice of the first row has to be arranged before F5 is pressed, because the list is
    // opened and answered during the key press.
    pickWhenShown(0);
    auto* upper = s.findChild<QLineEdit*>(QStringLiteral("UNITE"));
    upper->setFocus();
    QTest::keyClick(upper, Qt::Key_F5);
    ASSERT_EQ(shownLists().size(), 1) << forms::Notices::instance().history().join(QLatin1Char('\n')).toStdString();
    // The picked township must reach both the global that a run reads and the field the user sees.
    EXPECT_EQ(globals().text(QStringLiteral("UNITE")).trimmed(), QStringLiteral("BTH"));
    EXPECT_EQ(upper->text().trimmed(), QStringLiteral("BTH"));
}

TEST_F(CrashReportScreenTest, AnInvalidPdfNameIsToldForBothPagesAndLeavesNoTable)
{
    CrashReportScreen& s = open();
    // The folder in this path does not exist, so neither file can be created there.
    s.pdfNameField()->setText(QDir(folder()).filePath(QStringLiteral("no such folder/crashes.pdf")));
    s.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    // The same message comes twice, once for the report and once for the criteria page, because a
    // failed report does not stop the criteria page from being tried.
    EXPECT_EQ(seams().messages, (QStringList{QStringLiteral(" |Please Enter a Valid Name of the PDF to Create"),
                                             QStringLiteral(" |Please Enter a Valid Name of the PDF to Create")}));
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_TRUE(s.isVisible()) << "the screen stays for another try";
}

TEST_F(CrashReportScreenTest, ExitPrintsNothingAndReleasesTheCriteriaButNotThePdfNameOrTopFive)
{
    CrashReportScreen& s = open();
    s.findChild<QPushButton*>(QStringLiteral("cmdexit"))->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
    // One bound, the sort order and the report title are looked at here as samples of what Exit
    // releases. The PDF name and the top five choice outlive the screen, the latter still at its
    // default because nothing was changed.
    EXPECT_FALSE(globals().has(QStringLiteral("reportnob")));
    EXPECT_FALSE(globals().has(kSortOrderVariable));
    EXPECT_FALSE(globals().has(kReportTitleVariable));
    EXPECT_TRUE(globals().has(QStringLiteral("pdffilename")));
    EXPECT_EQ(globals().text(kTopFiveVariable), QStringLiteral("Yes"));
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(CrashReportScreenTest, TheMenuEntryOpensTheScreen)
{
    // The registry has to be filled first, or the lookup below finds no entry.
    registerCrashRecords();
    const frame::ScreenEntry* entry = frame::ScreenRegistry::instance().find(QStringLiteral("oh1sel"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->caption, QStringLiteral("Crash Reports"));
    // Only the presence of the entry's open action is checked; it is not called here.
    EXPECT_TRUE(bool(entry->open)) << "the entry is enabled";
}

} // namespace
} // namespace crashes::test
