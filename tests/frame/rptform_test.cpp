// The report frame end to end over a small road table: its controls, what each output button
// sets and whether the screen closes, the PDF with its checks, message, creator and subject,
// the "-sel" criteria PDF, the spreadsheet in "xlsfiles", the printer and preview, and every
// failure told and never shown as success.

#include "rptform_fixture.h"
#include <QTest>
#include "frame/error_log.h"
#include "forms/notice_bar.h"

#include "data/text_tidy.h"
#include "frame/rptform.h"
#include "frame/rptform_names.h"
#include "report/layout_library.h"
#include "support/screen_pictures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace rptformtest;

namespace {

// In the messages asserted in these tests a bar parts the heading from the text. This one has a
// single space for its heading, while a failure to write the file starts with "Report Output|", so
// a test can tell a rejected name from a failed run.
const QString kInvalid = QStringLiteral(" |Please Enter a Valid Name of the PDF to Create");

// A report screen whose run can be watched; by default the frame's own run.
class ProbeForm : public frame::RptForm {
public:
    using frame::RptForm::RptForm;
    using frame::RptForm::reportFailure;

    // Notes the target before anything else, so that a run with a fixed answer is recorded too.
    // With answer set, nothing is produced and the caller sees only that result; without it the
    // frame's own run goes ahead and real files appear.
    bool runReport() override
    {
        runs << prtwhere;
        if (answer)
            return *answer;
        return RptForm::runReport();
    }
    // Keeps the page count and opens no window, so a test can press the Screen button without a
    // modal dialog waiting for someone to close it. Returning true makes the run count as shown.
    bool showPreview(const report::Document& doc) override
    {
        previewedPages = doc.pageCount();
        return true;
    }

    // One entry for each run, holding prtwhere as it stood when the run began. An empty list
    // proves that a button never started a run.
    QStringList runs;
    // Empty means the real run. A held false is different: it is a run that failed.
    std::optional<bool> answer;
    // Stays at -1 until a preview is asked for, which keeps "never previewed" apart from a
    // document of zero pages.
    int previewedPages = -1;
};

// Gives each test its own layouts folder, one layout and an open table of forty roads. The numbers
// belong together: at 8 mm a row a page takes 30 rows, so 40 roads fill two pages, 30 and then 10.
// Page counts and row numbers asserted further down rest on this, so changing the row height or
// the number of roads changes them too.
class RptFormTest : public RptFormFixture {
protected:
    void SetUp() override
    {
        // Comes first because the steps below already use the fixture's folder and its open
        // tables.
        RptFormFixture::SetUp();
        makeFolder(QStringLiteral("layouts"));
        // The layout library is one shared instance, so every test has to point it at its own
        // folder again.
        report::LayoutLibrary::instance().setFolder(pathIn(QStringLiteral("layouts")));
        // Written as "Rdlist.json", while the screens ask for "rdlist" and the spreadsheet hands
        // over "RDLIST.json". The spelling differs on purpose of the checks: where file names are
        // case-sensitive, a layout is found only if its name is matched without regard to case.
        writeLayout(QStringLiteral("Rdlist.json"), 8);
        openRoads(40);
    }

    // A listing of routes and names whose detail band is `rowHeight` mm high.
    void writeLayout(const QString& file, double rowHeight)
    {
        // Every element is a field at the top of its band; only the position, expression and
        // caption differ. The caption serves as the column heading of the spreadsheet, so the page
        // header's field, which is no column, has an empty one.
        auto field = [](double x, const char* expr, const char* caption) {
            return QJsonObject{{"type", "field"}, {"x", x}, {"y", 0}, {"w", 60}, {"h", 5}, {"expr", expr}, {"caption", caption}};
        };
        // The page header prints cfcompany, which is how the company name gets into the PDF text.
        // The detail band has two columns: the first covers 0 to 60 and the second starts at 70,
        // so they stay apart on the page. TRIM drops the blanks that pad the 30-character road
        // name.
        const QJsonObject o{
            {"title", "Road List"},
            {"bands",
             QJsonObject{{"pageHeader", QJsonObject{{"height", 8}, {"elements", QJsonArray{field(0, "cfcompany", "")}}}},
                         {"detail", QJsonObject{{"height", rowHeight},
                                                {"elements", QJsonArray{field(0, "route", "Route"),
                                                                        field(70, "TRIM(roadname)", "Road Name")}}}}}}};
        frametest::writeFile(QDir(pathIn(QStringLiteral("layouts"))).filePath(file), QJsonDocument(o).toJson());
    }

    // Fills the table with C1 / County Road 1 up to Cn / County Road n. Because the last row
    // carries the number n, a test can look for it to prove that the whole table was reported.
    void openRoads(int n)
    {
        const QString path = dataFile(QStringLiteral("rdmast.dbf"));
        dbf::TableFile::create(path.toStdString(),
                               {dbf::FieldDef::character("route", 6), dbf::FieldDef::character("roadname", 30)});
        data::Cursor& c = ws().openPath(QStringLiteral("rdmast"), path);
        for (int i = 1; i <= n; ++i) {
            c.appendBlank();
            c.setValue(QStringLiteral("route"), txt(QStringLiteral("C%1").arg(i)));
            c.setValue(QStringLiteral("roadname"), txt(QStringLiteral("County Road %1").arg(i)));
        }
        // Makes the road table the selected one. The report runs over it, and the spreadsheet
        // button takes its alias from the selection.
        ws().select(QStringLiteral("rdmast"));
    }

    // A report screen on the frame, as the road report selection makes it.
    std::unique_ptr<ProbeForm> makeScreen(bool spreadsheet = true, bool release = true)
    {
        auto s = std::make_unique<ProbeForm>();
        s->setWindowTitle(QStringLiteral("Road Master File Report Selection"));
        // The three values are the internal name, from which the default PDF file is made, whether
        // there is a spreadsheet button, and whether closing the screen removes the pdffilename
        // global.
        s->addOutputControls({QStringLiteral("RDMAST"), spreadsheet, release});
        s->ReportFileName = QStringLiteral("rdlist");
        return s;
    }

    // Looks a button up by its object name and gives null when there is none, which some tests
    // expect.
    static QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }
    // A missing button fails the test here, but the assertion leaves only this helper and the
    // calling test runs on. The click is handled before the call returns, so its results can be
    // checked on the next line.
    static void click(QWidget& w, const char* name)
    {
        QPushButton* b = button(w, name);
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // Reads the global rather than the entry field, so that a test can compare the two.
    QString pdfName() { return globals().text(QStringLiteral("pdffilename")); }
};

// Builds the screen with and without the spreadsheet button and compares what the user sees and
// can press.
TEST_F(RptFormTest, OutputControlsCarryTheirCaptionsKeysAndTips)
{
    auto s = makeScreen();
    // A screen nobody has used yet already holds the same target that the Exit button sets.
    EXPECT_EQ(s->prtwhere, QStringLiteral("Exit"));
    ASSERT_TRUE(s->findChild<QLabel*>(QStringLiteral("Label1")));
    struct Expect {
        const char* name;
        const char* caption;
        const char* tip;
    };
    // The ampersand marks the letter that works with Alt, as in Alt+X for "E&xit", and text()
    // gives it back with the caption. A change of shortcut therefore fails this table just as a
    // change of wording does.
    const Expect expected[] = {
        {"cmdGetDir", "&PDF File to be Created", ""}, {"cmdprint", "&Printer", ""},
        {"cmdscreen", "&Screen", ""},                 {"cmdexit", "E&xit", ""},
        {"Command3", "&Create File", "Runs the Report"}, {"XLSCOM", "&Create XLS File", "Runs the Report"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        QPushButton* b = button(*s, e.name);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(e.tip));
        EXPECT_EQ(b->statusTip(), QString::fromUtf8(e.tip));
    }
    // The three output buttons are the group cmdopts.
    QWidget* group = s->findChild<QWidget*>(QStringLiteral("cmdopts"));
    ASSERT_TRUE(group);
    for (const char* name : {"cmdprint", "cmdscreen", "cmdexit"})
        EXPECT_EQ(button(*s, name)->parentWidget(), group) << name;

    auto noXls = makeScreen(false);
    // Without the spreadsheet option the button is not created at all, rather than hidden or
    // disabled.
    EXPECT_EQ(button(*noXls, "XLSCOM"), nullptr);
}

// Checks the two steps from a screen's id to its file: the id gives the internal name, and that
// name gives the path. For example "seltown" gives TOWNSHIP and then pdffiles/TOWNSHIP.pdf under
// the current folder.
TEST_F(RptFormTest, DefaultPdfFilesLieInPdffilesUnderTheCurrentFolder)
{
    const std::pair<const char*, const char*> screens[] = {
        {"selrdmast", "RDMAST"}, {"seltown", "TOWNSHIP"}, {"selclass", "WORKCODE"}, {"seltype", "SELTYPE"},
        {"filestat", "SELFILES"}, {"oh1sel", "OH1RPTS"},  {"OH1SEL2", "OH1GRPH"},
    };
    for (const auto& [id, internal] : screens) {
        EXPECT_EQ(frame::reportInternalName(QString::fromLatin1(id)), QString::fromLatin1(internal)) << id;
        EXPECT_EQ(frame::defaultPdfFile(QString::fromLatin1(internal)),
                  pathIn(QStringLiteral("pdffiles/%1.pdf").arg(QString::fromLatin1(internal))));
    }
    // An internal name is not itself a screen id, so "rdmast" finds nothing and the answer is
    // empty; "selrdmast" is the id that leads to RDMAST.
    EXPECT_EQ(frame::reportInternalName(QStringLiteral("rdmast")), QString());
}

// Follows the name in both directions between the entry field and the global, then through the
// closing of the screen.
TEST_F(RptFormTest, ThePdfNameLivesInItsGlobalWhileTheScreenIsOpen)
{
    // If the global were already there, finding it after the screen is made would prove nothing.
    ASSERT_FALSE(globals().has(QStringLiteral("pdffilename")));
    {
        auto s = makeScreen();
        EXPECT_EQ(pdfName(), pathIn(QStringLiteral("pdffiles/RDMAST.pdf")));
        EXPECT_EQ(s->pdfNameField()->text(), pdfName());
        EXPECT_EQ(s->pdfNameField()->objectName(), QStringLiteral("pdffilename"));
        // Text set by the program must reach the global as typed text does. In Qt setText signals
        // textChanged but not textEdited, so a link made to the latter would miss it.
        s->pdfNameField()->setText(QStringLiteral("/srv/reports/other.pdf"));
        EXPECT_EQ(pdfName(), QStringLiteral("/srv/reports/other.pdf"));
        globals().set(QStringLiteral("pdffilename"), txt(QStringLiteral("/srv/reports/looked-up.pdf")));
        // The other direction is not immediate: a value put straight into the global shows in the
        // field once the screen is redrawn.
        s->redraw();
        EXPECT_EQ(s->pdfNameField()->text(), QStringLiteral("/srv/reports/looked-up.pdf"));
        s->close();
        EXPECT_FALSE(globals().has(QStringLiteral("pdffilename")));
    }
    // The crash screens leave it in place.
    auto kept = makeScreen(false, false);
    kept->close();
    EXPECT_TRUE(globals().has(QStringLiteral("pdffilename")));
}

// One press of a button: the target it must set, whether a run starts, and whether the screen is
// gone afterwards.
struct ButtonCase {
    const char* button;
    const char* prtwhere;
    bool runs;
    bool produced;  // what the run answers
    bool closes;
};

// Uses fixed answers, so only the buttons' own handling is tested and no output is made. The
// spreadsheet button appears twice because its result decides whether the screen closes; a
// successful print, preview or PDF leaves it open.
TEST_F(RptFormTest, EachButtonSetsTheTargetAndOnlyExitAndAWrittenSpreadsheetClose)
{
    const ButtonCase cases[] = {
        {"cmdprint", "Printer", true, true, false},  {"cmdscreen", "Screen", true, true, false},
        {"Command3", "PDF", true, true, false},      {"XLSCOM", "XLS", true, true, true},
        {"XLSCOM", "XLS", true, false, false}, // a spreadsheet that failed leaves the screen open
        {"cmdexit", "Exit", false, false, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.produced ? "" : " failing"));
        auto s = makeScreen();
        s->answer = c.produced;
        // The screen must be shown first, or isVisible would be false whatever the button did.
        s->show();
        click(*s, c.button);
        EXPECT_EQ(s->prtwhere, QString::fromLatin1(c.prtwhere));
        // For Exit the expected list is empty: it sets the target but must not start a run.
        EXPECT_EQ(s->runs, c.runs ? QStringList{QString::fromLatin1(c.prtwhere)} : QStringList{});
        EXPECT_EQ(s->isVisible(), !c.closes);
        // Closes the screens that stayed open, which also removes pdffilename before the next turn
        // makes a new screen.
        s->close();
    }
}

TEST_F(RptFormTest, XlsButtonHandsOverTheSelectedTableInProperCase)
{
    auto s = makeScreen();
    // With a fixed answer the frame's own run is skipped, so the alias checked below must have
    // been handed over by the button itself.
    s->answer = true;
    click(*s, "XLSCOM");
    EXPECT_EQ(s->xlsout1.dataAlias, QStringLiteral("Rdmast"));

    // The first letter becomes a capital and the rest small, whatever they were: "oH1" gives
    // "Oh1". An empty name stays empty.
    for (const auto& [in, out] : std::vector<std::pair<QString, QString>>{
             {"mycursor", "Mycursor"}, {"FILESTAT", "Filestat"}, {"x", "X"}, {"", ""}, {"oH1", "Oh1"}})
        EXPECT_EQ(data::text::properCase(in), out) << in;
}

// The whole way from the button to a real file, which is then read back for its properties, page
// count and text.
TEST_F(RptFormTest, CreateFileWritesThePdfWithCreatorAndSubjectAndOpensIt)
{
    // The program does not make this folder, and without it the default name would be rejected.
    makeFolder(QStringLiteral("pdffiles"));
    auto s = makeScreen();
    s->show();
    click(*s, "Command3");
    const QString target = pathIn(QStringLiteral("pdffiles/RDMAST.pdf"));
    ASSERT_TRUE(QFileInfo::exists(target));
    // Comparing the whole list also proves that the file was opened just once.
    EXPECT_EQ(seams().openedDocuments, QStringList{target});
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join(QLatin1Char('\n'));
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Creator")), QStringLiteral("Halvorn County Engineer"));
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Subject")), QStringLiteral("Pdf Output"));
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Pages")), QStringLiteral("2")); // 30 rows of 8 mm a page
    const QString text = pdfText(target);
    // The gap between the columns may come out as any number of spaces. The line end after the 1
    // matters: without it, "County Road 10" would match as well.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("C1 +County Road 1\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("C40 +County Road 40\\n"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Halvorn County Engineer")));
    s->close();
}

// Five names that must fail before any output starts. They share one message; only a missing
// folder adds a notice, which gives the full path of the folder and not just the first part that
// is lacking. The last name is an existing folder, so nothing is missing and the notice stays
// empty.
TEST_F(RptFormTest, ABlankNameOrAMissingFolderGetsTheMessageAndNothingIsWritten)
{
    // pdffiles is never made by the program, so the default name fails until it exists.
    // A name whose folder is missing gets the message with the folder it lacks.
    const std::pair<QString, QString> names[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {pathIn(QStringLiteral("pdffiles/RDMAST.pdf")), pathIn(QStringLiteral("pdffiles"))},
        {pathIn(QStringLiteral("nowhere/deeper/x.pdf")), pathIn(QStringLiteral("nowhere/deeper"))},
        {folder(), QString()},
    };
    for (const auto& [name, missing] : names) {
        SCOPED_TRACE(name.toStdString());
        // The notices are shared by the whole program, so one left by the turn before would be
        // taken for this one's.
        forms::Notices::instance().clear();
        seams().messages.clear();
        auto s = makeScreen();
        s->show();
        // Puts the focus on the button first, so that finding it in the name field afterwards
        // shows that the rejection moved it there.
        s->findChild<QPushButton*>(QStringLiteral("Command3"))->setFocus();
        s->pdfNameField()->setText(name);
        click(*s, "Command3");
        EXPECT_EQ(seams().messages, QStringList{kInvalid});
        EXPECT_EQ(forms::Notices::instance().last(),
                  missing.isEmpty() ? QString()
                                    : QStringLiteral("The folder %1 does not exist; no PDF can be written there")
                                          .arg(QDir::toNativeSeparators(missing)));
        EXPECT_EQ(s->focusWidget(), s->pdfNameField());
        EXPECT_TRUE(s->isVisible());
        EXPECT_TRUE(seams().openedDocuments.isEmpty());
        s->close();
    }
    // A rejected name must not leave folders behind either.
    EXPECT_FALSE(QFileInfo::exists(pathIn(QStringLiteral("pdffiles"))));
    EXPECT_FALSE(QFileInfo::exists(pathIn(QStringLiteral("nowhere"))));
}

// After a PDF or spreadsheet is written the user is told where, in the screen's own notice
// strip; a viewer that cannot be started is said there too and kept in the error log.
TEST_F(RptFormTest, AWrittenFileIsToldWhereAndAViewerThatCannotStartIsToldAndLogged)
{
    makeFolder(QStringLiteral("pdffiles"));
    frame::ErrorLog log(pathIn(QStringLiteral("errorlog.txt")));
    frame::ErrorLog::install(&log);
    // Takes the log out again however the test ends, a failed assertion included. It is declared
    // after the log and so is destroyed before it, and no pointer to a dead log stays installed.
    struct Uninstall {
        ~Uninstall() { frame::ErrorLog::install(nullptr); }
    } uninstall;
    auto s = makeScreen();
    s->show();
    s->activateWindow();
    // Waits until the screen is really the active window, so that the notice is given while it is
    // in front.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    const QString target = QDir::toNativeSeparators(pathIn(QStringLiteral("pdffiles/RDMAST.pdf")));
    click(*s, "Command3");
    auto* bar = s->findChild<forms::NoticeBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("The PDF file %1 was written").arg(target));
    // A normal run logs nothing, so the single entry expected later can only come from the second
    // press.
    EXPECT_TRUE(log.entries().empty());

    // The file itself is still written on the second press; only starting the viewer fails. That
    // is why the notice keeps its first half and no failure of the PDF is reported.
    seams().viewerStarts = false;
    click(*s, "Command3");
    EXPECT_EQ(bar->text(), QStringLiteral("The PDF file %1 was written; no program could be started to show it").arg(target));
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].kind, QStringLiteral("Viewer"));
    EXPECT_TRUE(entries[0].message.contains(target)) << entries[0].message.toStdString();
    s->close();
}

// Blanks around the name are dropped, and the viewer gets the full path. No pdffiles folder is
// needed, because "roads.pdf" goes straight into the current folder.
TEST_F(RptFormTest, ARelativeNameIsTakenFromTheCurrentFolder)
{
    auto s = makeScreen();
    s->pdfNameField()->setText(QStringLiteral("  roads.pdf  "));
    // No button is pressed here, so the target has to be set by hand before makepdf is called.
    s->prtwhere = QStringLiteral("PDF");
    EXPECT_TRUE(s->makepdf());
    EXPECT_TRUE(QFileInfo::exists(pathIn(QStringLiteral("roads.pdf"))));
    EXPECT_EQ(seams().openedDocuments, QStringList{pathIn(QStringLiteral("roads.pdf"))});
}

// The folder exists, so the name passes the checks and the failure comes only when the file is
// written. The message therefore has the "Report Output" heading and names the file.
TEST_F(RptFormTest, APdfThatCannotBeWrittenIsToldAndTheViewerIsNotOpened)
{
    // A folder that exists but where no file can be made, not even by the system's owner.
    ASSERT_TRUE(QFileInfo(QStringLiteral("/proc")).isDir());
    auto s = makeScreen();
    s->show();
    s->pdfNameField()->setText(QStringLiteral("/proc/RDMAST.pdf"));
    click(*s, "Command3");
    ASSERT_EQ(seams().messages.size(), 1);
    EXPECT_TRUE(seams().messages[0].startsWith(QLatin1String("Report Output|"))) << seams().messages[0];
    EXPECT_TRUE(seams().messages[0].contains(QStringLiteral("RDMAST.pdf"))) << seams().messages[0];
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
    EXPECT_TRUE(s->isVisible());
    s->close();
}

TEST_F(RptFormTest, AMissingOrDamagedLayoutIsToldAndNothingIsProduced)
{
    // Cut off after the colon, so the file is found but cannot be read as JSON. The other layout
    // name, "nosuch", has no file at all.
    frametest::writeFile(pathIn(QStringLiteral("layouts/Broken.json")), "{ \"bands\": ");
    for (const char* layout : {"nosuch", "broken"}) {
        SCOPED_TRACE(layout);
        seams().messages.clear();
        auto s = makeScreen();
        s->ReportFileName = QString::fromLatin1(layout);
        // A name that would be accepted, so the layout is the only thing that can stop this
        // output.
        s->pdfNameField()->setText(pathIn(QStringLiteral("x.pdf")));
        s->prtwhere = QStringLiteral("PDF");
        EXPECT_FALSE(s->output());
        // Stops the test if there is no message, since the next line reads the first one.
        ASSERT_EQ(seams().messages.size(), 1);
        EXPECT_TRUE(seams().messages[0].contains(QString::fromLatin1(layout), Qt::CaseInsensitive)) << seams().messages[0];
        EXPECT_FALSE(QFileInfo::exists(pathIn(QStringLiteral("x.pdf"))));
        EXPECT_TRUE(seams().openedDocuments.isEmpty());
    }
}

// A PDF name as typed and the criteria name expected from it.
struct SelCase {
    const char* pdf;
    const char* sel;
};

// The name is trimmed, loses four characters and gets "-sel.pdf". Only the part after the last
// slash or backslash is measured: "C:\OUT\ab" has nine characters, and cutting the whole path
// would leave "C:\OU", but its file name has two and is kept. "/out/.pdf" also has just four, yet
// ends in ".pdf", so it is cut to nothing.
TEST_F(RptFormTest, TheCriteriaPdfLosesTheLastFourCharactersOfTheName)
{
    const SelCase cases[] = {
        {"C:\\OUT\\CRASH.PDF", "C:\\OUT\\CRASH-sel.pdf"},
        {"C:\\OUT\\REPORT", "C:\\OUT\\RE-sel.pdf"}, // not ending in ".pdf": still loses four
        {"  /out/crash.pdf  ", "/out/crash-sel.pdf"},
        {"/out/crash.pdfx", "/out/crash.-sel.pdf"},
        {"/out/.pdf", "/out/-sel.pdf"},
        // Four characters or fewer of file name that do not end in ".pdf": kept whole rather
        // than cut into the folder or to nothing.
        {"a", "a-sel.pdf"},
        {"ab", "ab-sel.pdf"},
        {"abcd", "abcd-sel.pdf"},
        {"abcde", "a-sel.pdf"},
        {"C:\\OUT\\ab", "C:\\OUT\\ab-sel.pdf"},
        {"/out/ab", "/out/ab-sel.pdf"},
        {"", "-sel.pdf"},
    };
    for (const SelCase& c : cases)
        EXPECT_EQ(frame::selectionPdfName(QString::fromUtf8(c.pdf)), QString::fromUtf8(c.sel)) << c.pdf;
}

// The same screen writes the criteria PDF through output and through makesumpdf, and the name is
// checked as it is for the report itself.
TEST_F(RptFormTest, MakesumpdfWritesBesideTheReportPdfAndChecksTheSameWay)
{
    makeFolder(QStringLiteral("out"));
    auto s = makeScreen(false, false);
    s->pdfNameField()->setText(pathIn(QStringLiteral("out/CRASH.PDF")));
    s->prtwhere = QStringLiteral("PDF");
    EXPECT_TRUE(s->output(frame::RptForm::PdfTarget::SelectionCriteria));
    EXPECT_TRUE(QFileInfo::exists(pathIn(QStringLiteral("out/CRASH-sel.pdf"))));
    // Only the criteria file was asked for, so the report's own PDF must not appear beside it.
    EXPECT_FALSE(QFileInfo::exists(pathIn(QStringLiteral("out/CRASH.PDF"))));
    EXPECT_EQ(pdfInfo(pathIn(QStringLiteral("out/CRASH-sel.pdf")), QStringLiteral("Subject")), QStringLiteral("Pdf Output"));

    // A two-character relative name: no crash, the file lands in the current folder.
    s->pdfNameField()->setText(QStringLiteral("ab"));
    EXPECT_TRUE(s->makesumpdf());
    EXPECT_TRUE(QFileInfo::exists(pathIn(QStringLiteral("ab-sel.pdf"))));

    seams().messages.clear();
    s->pdfNameField()->setText(QStringLiteral(" "));
    // An empty name would turn into "-sel.pdf", which looks valid, so it is the typed name that
    // has to be tested for being blank.
    EXPECT_FALSE(s->makesumpdf());
    EXPECT_EQ(seams().messages, QStringList{kInvalid});
    s->pdfNameField()->setText(pathIn(QStringLiteral("missing/CRASH.pdf")));
    EXPECT_FALSE(s->makesumpdf());
    // Counts from the clearing above: one message for the blank name and one for the missing
    // folder.
    EXPECT_EQ(seams().messages.size(), 2);
}

// A real spreadsheet run. Unlike the PDF tests it makes no output folder beforehand, and the file
// takes its name from the report in capitals.
TEST_F(RptFormTest, CreateXlsFileWritesTheLayoutsColumnsIntoXlsfilesAndCloses)
{
    auto s = makeScreen();
    s->show();
    click(*s, "XLSCOM");
    const QString target = pathIn(QStringLiteral("xlsfiles/RDLIST.xlsx"));
    EXPECT_EQ(s->xlsout1.layoutFile, QStringLiteral("RDLIST.json"));
    ASSERT_TRUE(QFileInfo::exists(target)) << seams().messages.join(QLatin1Char('\n'));
    EXPECT_EQ(seams().openedDocuments, QStringList{target});
    EXPECT_FALSE(s->isVisible());
    const QStringList rows = xlsxRows(target);
    // One heading row and forty roads. The test stops here if the count is wrong, because row 40
    // is read below.
    ASSERT_EQ(rows.size(), 41);
    EXPECT_EQ(rows[0], QStringLiteral("Route|Road Name"));
    EXPECT_EQ(rows[1], QStringLiteral("C1|County Road 1"));
    EXPECT_EQ(rows[40], QStringLiteral("C40|County Road 40"));
}

TEST_F(RptFormTest, ASpreadsheetThatCannotBeWrittenIsToldAndTheScreenStaysOpen)
{
    // The output folder itself exists, so what fails is the writing of the file and not the
    // finding of its place.
    makeFolder(QStringLiteral("xlsfiles/RDLIST.xlsx")); // a folder in the file's place
    auto s = makeScreen();
    s->show();
    click(*s, "XLSCOM");
    ASSERT_EQ(seams().messages.size(), 1);
    EXPECT_TRUE(seams().messages[0].contains(QStringLiteral("RDLIST.xlsx"))) << seams().messages[0];
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
    EXPECT_TRUE(s->isVisible());
    s->close();
}

// Printed output is caught in a file at printTo, so it can be read like any other PDF. The preview
// is the recorded one from ProbeForm.
TEST_F(RptFormTest, PrinterGoesThroughThePrinterDialogAndScreenThroughThePreview)
{
    auto s = makeScreen();
    s->show();
    click(*s, "cmdprint");
    EXPECT_EQ(seams().printerDialogs, 1);
    EXPECT_EQ(pdfInfo(seams().printTo, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_TRUE(pdfText(seams().printTo).contains(QStringLiteral("County Road 40")));
    EXPECT_TRUE(s->isVisible());

    // A cancelled printer dialog prints nothing.
    QFile::remove(seams().printTo);
    seams().printerAccepted = false;
    click(*s, "cmdprint");
    // The dialog did open a second time; it was the cancelling that stopped the print.
    EXPECT_EQ(seams().printerDialogs, 2);
    EXPECT_FALSE(QFileInfo::exists(seams().printTo));

    click(*s, "cmdscreen");
    EXPECT_EQ(s->previewedPages, 2);
    EXPECT_TRUE(s->isVisible());
    // Also covers the cancelled dialog above: cancelling is a choice and is not told as a failure.
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join(QLatin1Char('\n'));
    s->close();
}

// The real Screen button on the frame's own run: the preview opens over the screen with the
// report's pages, within the screen's area, and closing it goes back to the selection.
TEST_F(RptFormTest, ScreenOpensThePreviewOfTheReportAndClosingItReturnsToTheScreen)
{
    // The plain frame and not ProbeForm, whose showPreview would keep the real window from
    // opening.
    frame::RptForm s;
    s.setWindowTitle(QStringLiteral("Road Master File Report Selection"));
    s.addOutputControls({QStringLiteral("RDMAST"), true, true});
    s.ReportFileName = QStringLiteral("rdlist");
    s.show();
    int previews = 0;
    int pages = -1;
    QString title;
    bool inArea = false;
    // Runs while the preview is up and must close it, since the preview is modal and the click
    // would otherwise not return. The values are carried out through the captured locals and
    // checked after the click.
    frame::RptForm::setPreviewShownHook([&](QDialog& preview) {
        ++previews;
        title = preview.windowTitle();
        inArea = preview.screen()->availableGeometry().contains(preview.frameGeometry());
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        if (widget) {
            // Has the pages laid out now, so that the count on the next line is that of the
            // report. If there is no preview widget, pages stays at -1 and the check below fails.
            widget->updatePreview();
            pages = widget->pageCount();
        }
        EXPECT_TRUE(preview.isVisible());
        EXPECT_TRUE(preview.isModal());
        preview.close();
    });
    // The hook belongs to the class and outlives this test, while its lambda refers to local
    // variables here. Clearing it on the way out keeps a later preview from using them.
    struct Unhook {
        ~Unhook() { frame::RptForm::setPreviewShownHook({}); }
    } unhook;
    click(s, "cmdscreen");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(title, QStringLiteral("Road List"));
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(inArea) << "the preview opens larger than the screen";
    EXPECT_EQ(s.prtwhere, QStringLiteral("Screen"));
    EXPECT_TRUE(s.isVisible()) << "the selection stays open for another output";
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join(QLatin1Char('\n'));
    s.close();
}

// Prints the whole report once for comparison, then page 2 twice, then a range the report does not
// have.
TEST_F(RptFormTest, PrintingKeepsToThePageRangeAndCopiesChosenInThePrinterDialog)
{
    auto s = makeScreen();
    s->show();
    click(*s, "cmdprint");
    const QString wholeSecond = pdfText(seams().printTo, 2);
    // If both pages read the same, matching the later print against page 2 would prove nothing.
    ASSERT_NE(wholeSecond, pdfText(seams().printTo, 1));
    seams().dialogChoices = [](QPrinter& p) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 2);
        p.setCopyCount(2);
    };
    click(*s, "cmdprint");
    // Two pages is also the length of the whole report, so the count alone is not enough; the text
    // of both pages is compared next.
    ASSERT_EQ(pdfInfo(seams().printTo, QStringLiteral("Pages")), QStringLiteral("2")) << "page 2, twice";
    const QString page1 = pdfText(seams().printTo, 1);
    EXPECT_EQ(page1, wholeSecond);
    EXPECT_EQ(pdfText(seams().printTo, 2), wholeSecond);

    // A range past the last page prints nothing and says so.
    seams().dialogChoices = [](QPrinter& p) {
        // Pages 5 to 9 of a two-page report leave nothing to print, and the user has to be told
        // why.
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(5, 9);
    };
    QFile::remove(seams().printTo);
    click(*s, "cmdprint");
    EXPECT_FALSE(QFileInfo::exists(seams().printTo));
    ASSERT_FALSE(seams().messages.isEmpty());
    EXPECT_TRUE(seams().messages.last().contains(QStringLiteral("page range"))) << seams().messages.last().toStdString();
    s->close();
}

// The first press is answered with a file and the second with an empty name, which is what a
// cancelled Qt file dialog gives. Cancelling empties the field and does not bring back the earlier
// choice.
TEST_F(RptFormTest, ThePdfFileDialogsAnswerReplacesTheNameAndCancelEmptiesIt)
{
    auto s = makeScreen();
    seams().fileNames = {pathIn(QStringLiteral("chosen.pdf")), QString()};
    click(*s, "cmdGetDir");
    EXPECT_EQ(s->pdfNameField()->text(), pathIn(QStringLiteral("chosen.pdf")));
    EXPECT_EQ(pdfName(), pathIn(QStringLiteral("chosen.pdf")));
    click(*s, "cmdGetDir");
    EXPECT_EQ(s->pdfNameField()->text(), QString());
}

// A form on which addOutputControls was never called has no output buttons, no name field and no
// pdffilename global, so a password dialog can use the frame without touching the report's state.
TEST_F(RptFormTest, TheDialogsUseTheFrameOnlyForItsLook)
{
    ProbeForm dialog;
    dialog.setWindowTitle(QStringLiteral("Please Enter Password"));
    dialog.Label1->setText(QStringLiteral("Please Enter password to Begin Program"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("Command3")), nullptr);
    EXPECT_EQ(dialog.pdfNameField(), nullptr);
    EXPECT_FALSE(globals().has(QStringLiteral("pdffilename")));
    dialog.body()->setMinimumSize(300, 60);
    dialog.show();
    // Lets the layout settle before the screen is checked; the same is done for the report screen
    // below.
    QApplication::processEvents();
    testsupport::expectWholeScreen(dialog, folder(), QStringLiteral("rptform_dialog"));
    auto s = makeScreen();
    s->resize(620, 200);
    s->show();
    QApplication::processEvents();
    testsupport::expectWholeScreen(*s, folder(), QStringLiteral("rptform_report"));
    s->close();
}

} // namespace
