// The table export over small tables outside the data folder: the memo-less work copy in the
// data folder, the spreadsheet written from it, the notices, and the copy closed and deleted on
// every way out (exported, empty, unreadable, an export that fails); the screen's remembered
// file name, committed only when an export starts.

#include "rptform_fixture.h"

#include "frame/tabexport_program.h"
#include "frame/tabexport_remembered.h"
#include "frame/tabexport_run.h"
#include "frame/instance_lock.h"
#include "frame/tabexport_screen.h"
#include "support/screen_pictures.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

using namespace rptformtest;
using Result = frame::TableExportOutcome::Result;

namespace {

// Each test builds its source table in the "export" folder, apart from the data folder, and gives
// it to a TableExportRun whose exporter notes down what it receives. The outcome, the notices and
// the two folders are then compared with what that way out should leave behind.
class TabExportTest : public RptFormFixture {
protected:
    void SetUp() override
    {
        RptFormFixture::SetUp();
        makeFolder(QStringLiteral("export"));
        // createRemembered takes its field list from this same schema, so the catalog and the
        // table on disk agree.
        data::TableCatalog::instance().add(frame::xlsfileSchema());
    }

    QString exportFile(const QString& name) const { return QDir(pathIn(QStringLiteral("export"))).filePath(name); }

    // route C(6), notes M, length N(7,3), remarks M, opened D: three rows, the last deleted.
    QString createWithMemos(int rows = 3)
    {
        // The base name and its capital matter: the run hands "Roads" to the exporter, and the
        // spreadsheet is expected as Roads.xlsx.
        const QString path = exportFile(QStringLiteral("Roads.dbf"));
        dbf::TableFile::create(path.toStdString(),
                               {dbf::FieldDef::character("route", 6), dbf::FieldDef::memo("notes"),
                                dbf::FieldDef::numeric("length", 7, 3), dbf::FieldDef::memo("remarks"),
                                dbf::FieldDef::date("opened")});
        // This local cursor is not one of the tables in ws(), so making the source adds nothing to
        // the aliases that expectCleanedUp compares.
        data::Cursor c(QStringLiteral("roads"), path, nullptr);
        // With rows = 0 the loop is skipped and a table with fields but no records is left, which
        // is what the empty cases need.
        for (int i = 1; i <= rows; ++i) {
            c.appendBlank();
            c.setValue(QStringLiteral("route"), txt(QStringLiteral("C%1").arg(i)));
            // The line break shows whether a memo survives in the source; row 1 reads
            // "Resurfaced\nin spring 2001" and is read back after an export.
            c.setValue(QStringLiteral("notes"), txt(QStringLiteral("Resurfaced\nin spring %1").arg(2000 + i)));
            c.setValue(QStringLiteral("length"), data::Value::number(*dbf::Decimal::parse("1.250")));
            c.setValue(QStringLiteral("remarks"), txt(QStringLiteral("Remark %1").arg(i)));
            // Row 1 gets 1991-01-15 and row 2 gets 1992-01-15, the dates expected in the
            // spreadsheet.
            c.setValue(QStringLiteral("opened"), data::Value::date(QDate(1990 + i, 1, 15)));
            // Deleting marks the third record, so a full table of three should export as two.
            if (i == 3)
                c.deleteRecord();
        }
        return path;
    }

    // Builds a table with no memo field, for which nothing has to be left out of the work copy.
    QString createPlain(int rows)
    {
        const QString path = exportFile(QStringLiteral("codes.dbf"));
        dbf::TableFile::create(path.toStdString(), {dbf::FieldDef::character("code", 4), dbf::FieldDef::logical("active")});
        data::Cursor c(QStringLiteral("codes"), path, nullptr);
        for (int i = 1; i <= rows; ++i) {
            c.appendBlank();
            c.setValue(QStringLiteral("code"), txt(QStringLiteral("K%1").arg(i)));
            // Odd rows are true, so three rows read True, False, True in the spreadsheet.
            c.setValue(QStringLiteral("active"), data::Value::logical(i % 2 == 1));
        }
        return path;
    }

    // What the export program saw of the work copy.
    struct Seen {
        // Stays 0 when the run ends before reaching the exporter, as it should for empty, missing
        // and unreadable tables.
        int calls = 0;
        QStringList fields;
        QString tableName;
        QString selected;
        QString copyFile;
        // Starts as true so that a check for a closed source fails if the exporter was not called
        // at all.
        bool sourceOpen = true;
        int64_t records = 0;
    };
    // The returned function keeps a reference to seen, so the Seen must outlive the run; the tests
    // declare it first for that reason. With fail set, it throws instead of exporting.
    frame::TableExportRun::Exporter watching(Seen& seen, bool fail = false)
    {
        return [this, &seen, fail](data::Cursor& work, const QString& name) {
            // Counted before anything can throw, so a failing export is still counted as a call.
            ++seen.calls;
            for (const dbf::FieldDef& f : work.fields())
                seen.fields << QString::fromStdString(f.name);
            seen.tableName = name;
            seen.selected = ws().selected();
            // The path has to be noted here, while the copy is open, because the run deletes the
            // file before it returns.
            seen.copyFile = work.path();
            seen.sourceOpen = ws().isOpen(frame::TableExportRun::kSourceAlias);
            seen.records = work.count();
            // Thrown after everything is noted, with the copy still open and selected, so the run
            // has to clean up from the middle of an export.
            if (fail)
                throw std::runtime_error("the spreadsheet application is not answering");
            // The real export does the work, so a successful run leaves a spreadsheet whose rows
            // can be read back.
            return frame::tabexport(work, name);
        };
    }

    // The data folder holds no work copy (nor its memo file), and the set has no table open
    // that the run opened.
    void expectCleanedUp(const QStringList& aliasesBefore)
    {
        // Looking for the leading underscore catches the table and a memo file alike, without
        // knowing the name the run chose.
        for (const QString& f : dataFiles())
            EXPECT_FALSE(f.startsWith(QLatin1Char('_'))) << f;
        // The whole list is compared, so a table left open fails, and so does one closed that was
        // open before.
        EXPECT_EQ(ws().aliases(), aliasesBefore);
    }
};

TEST_F(TabExportTest, ATableWithTwoMemoFieldsIsExportedWithoutThemAndTheCopyIsDeleted)
{
    const QString source = createWithMemos();
    const QStringList before = ws().aliases();
    Seen seen;
    int remembered = 0;
    frame::TableExportRun run(ws(), watching(seen));
    // The trailing blanks must not stop the file from being found. The callback stands in for the
    // screen's saving of the name and should run once.
    const frame::TableExportOutcome out = run.run(source + QStringLiteral("   "), [&] { ++remembered; });

    EXPECT_EQ(out.result, Result::Exported) << out.error;
    EXPECT_EQ(remembered, 1);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.fields, (QStringList{"ROUTE", "LENGTH", "OPENED"}));
    EXPECT_EQ(seen.tableName, QStringLiteral("Roads"));
    EXPECT_FALSE(seen.sourceOpen);
    EXPECT_EQ(seen.records, 2); // the deleted row stays hidden
    // The copy lies in the data folder under "_" and seven characters, and is the selected table.
    const QFileInfo copy(seen.copyFile);
    EXPECT_EQ(copy.absolutePath(), QFileInfo(dataFolder()).absoluteFilePath());
    EXPECT_EQ(copy.completeBaseName().size(), 8);
    EXPECT_TRUE(copy.completeBaseName().startsWith(QLatin1Char('_')));
    // Compared in lower case, since only the letters have to match between alias and file name,
    // not their case.
    EXPECT_EQ(seen.selected.toLower(), copy.completeBaseName().toLower());
    // The outcome gives the copy's path without an extension, while seen.copyFile is the path of
    // the table file itself.
    EXPECT_EQ(out.workCopy, dataFolder() + QLatin1Char('/') + copy.completeBaseName());
    // The notice runs straight into the path with no space between, so the expected text is joined
    // the same way.
    EXPECT_EQ(notices(), QStringList{QStringLiteral("deleting work file") + out.workCopy});
    expectCleanedUp(before);

    EXPECT_EQ(out.spreadsheet, pathIn(QStringLiteral("xlsfiles/Roads.xlsx")));
    // A heading and two rows: the memo columns and the deleted C3 are gone, 1.250 is read back as
    // 1.25, and a date comes back with a midnight time.
    EXPECT_EQ(xlsxRows(out.spreadsheet), (QStringList{"ROUTE|LENGTH|OPENED", "C1|1.25|1991-01-15 00:00:00",
                                                      "C2|1.25|1992-01-15 00:00:00"}));
    // The chosen table is untouched, memos and all.
    data::Cursor again(QStringLiteral("roads"), source, nullptr);
    // The first record is C1, whose memo was written with 2000 + 1.
    again.goTop();
    EXPECT_EQ(again.value(QStringLiteral("notes")).asText(), QStringLiteral("Resurfaced\nin spring 2001"));
}

TEST_F(TabExportTest, ATableWithoutMemosIsCopiedWhole)
{
    const QString source = createPlain(3);
    Seen seen;
    frame::TableExportRun run(ws(), watching(seen));
    const frame::TableExportOutcome out = run.run(source);
    EXPECT_EQ(out.result, Result::Exported) << out.error;
    EXPECT_EQ(seen.fields, (QStringList{"CODE", "ACTIVE"}));
    EXPECT_EQ(xlsxRows(out.spreadsheet), (QStringList{"CODE|ACTIVE", "K1|True", "K2|False", "K3|True"}));
    // The expected list is empty because the source was built through a local cursor and no table
    // was open in ws() beforehand.
    expectCleanedUp({});
}

// Emptiness is not a reason to stop early: the name is remembered and the copy made, and just the
// exporter is left out.
TEST_F(TabExportTest, AnEmptyTableIsToldAndItsCopyIsStillMadeAndDeleted)
{
    const QString source = createWithMemos(0);
    Seen seen;
    int remembered = 0;
    frame::TableExportRun run(ws(), watching(seen));
    const frame::TableExportOutcome out = run.run(source, [&] { ++remembered; });
    EXPECT_EQ(out.result, Result::Empty);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(remembered, 1);
    // Stops the test here if the path is empty, since the deletion notice expected below is built
    // from it.
    ASSERT_FALSE(out.workCopy.isEmpty());
    // The order counts: the empty table is told first, the deletion after it.
    EXPECT_EQ(notices(), (QStringList{QStringLiteral("There are no records in that table"),
                                      QStringLiteral("deleting work file") + out.workCopy}));
    expectCleanedUp({});
    // With nothing to export, not even the spreadsheet folder is created.
    EXPECT_FALSE(QFileInfo::exists(pathIn(QStringLiteral("xlsfiles"))));
}

TEST_F(TabExportTest, ANameThatIsNoFileIsToldAndNothingElseHappens)
{
    // Four ways to name no file: a missing one, a null string, blanks alone, and a folder, which
    // exists but is not a file.
    for (const QString& name : {exportFile(QStringLiteral("nosuch.dbf")), QString(), QStringLiteral("   "),
                                pathIn(QStringLiteral("export"))}) {
        SCOPED_TRACE(name.toStdString());
        // The four names share one fixture, so without this the second pass would find the first
        // pass's notice as well.
        forms::Notices::instance().clear();
        int remembered = 0;
        Seen seen;
        frame::TableExportRun run(ws(), watching(seen));
        const frame::TableExportOutcome out = run.run(name, [&] { ++remembered; });
        EXPECT_EQ(out.result, Result::NotFound);
        EXPECT_EQ(notices(), QStringList{QStringLiteral("Can not find that table")});
        EXPECT_EQ(remembered, 0);
        EXPECT_EQ(seen.calls, 0);
        // Stricter than expectCleanedUp, which looks just for names with an underscore: here the
        // data folder must hold no file whatever.
        EXPECT_TRUE(dataFiles().isEmpty());
    }
}

TEST_F(TabExportTest, AFileThatIsNoTableIsToldAndNothingIsCopied)
{
    // The file exists and ends in .dbf, so it gets past the check for a missing file and fails
    // when it is opened as a table.
    frametest::writeFile(exportFile(QStringLiteral("notes.dbf")), "this is a letter, not a table");
    Seen seen;
    frame::TableExportRun run(ws(), watching(seen));
    const frame::TableExportOutcome out = run.run(exportFile(QStringLiteral("notes.dbf")));
    EXPECT_EQ(out.result, Result::NotReadable);
    // Asserted, because the next line reads the first notice and must not index an empty list.
    ASSERT_EQ(notices().size(), 1);
    // Only the opening words are fixed; the reason after them comes from the failed opening.
    EXPECT_TRUE(notices()[0].startsWith(QLatin1String("Can not open that table: "))) << notices()[0];
    EXPECT_EQ(seen.calls, 0);
    expectCleanedUp({});
}

TEST_F(TabExportTest, AnExportThatFailsIsToldAndTheCopyIsStillDeleted)
{
    const QString source = createWithMemos();
    Seen seen;
    frame::TableExportRun run(ws(), watching(seen, true));
    const frame::TableExportOutcome out = run.run(source);
    EXPECT_EQ(out.result, Result::Failed);
    EXPECT_EQ(out.error, QStringLiteral("the spreadsheet application is not answering"));
    // The run announces nothing but the deletion here. The reason for the failure travels in
    // out.error, which leaves it to the caller to tell the user.
    EXPECT_EQ(notices(), QStringList{QStringLiteral("deleting work file") + out.workCopy});
    expectCleanedUp({});

    // A spreadsheet that cannot be put in place (a folder in its way) fails the same way.
    makeFolder(QStringLiteral("xlsfiles/Roads.xlsx"));
    // Without an exporter of the test's own, the run falls back on the real one, which meets the
    // folder standing in the spreadsheet's place.
    frame::TableExportRun real(ws());
    const frame::TableExportOutcome blocked = real.run(source);
    EXPECT_EQ(blocked.result, Result::Failed);
    EXPECT_TRUE(blocked.error.contains(QStringLiteral("Roads.xlsx"))) << blocked.error;
    expectCleanedUp({});
}

// Adds the xlsfile table, where the screen keeps its file name between visits, and drives the
// screen through its field, its buttons and exportTable.
class TabExportScreenTest : public TabExportTest {
protected:
    void createRemembered(const QString& name)
    {
        const QString path = dataFile(QStringLiteral("xlsfile.dbf"));
        dbf::TableFile::create(path.toStdString(), frame::xlsfileSchema().fields);
        // A null name leaves the table without any row, the state before a first export; any other
        // name is written to one row.
        if (name.isNull())
            return;
        data::Cursor c(QStringLiteral("xlsfile"), path, nullptr);
        c.appendBlank();
        c.setValue(QStringLiteral("filename"), txt(name));
    }
    QString rememberedOnFile()
    {
        // Opened under an alias of its own, so the name is read from the file and not from the
        // screen's cursor.
        data::Cursor c(QStringLiteral("xlsfile2"), dataFile(QStringLiteral("xlsfile.dbf")), nullptr);
        c.goTop();
        // A missing row gets its own text, so it cannot be mistaken for a blank name. Character
        // fields are padded with blanks, hence the trim.
        return c.eof() ? QStringLiteral("<no row>") : c.value(QStringLiteral("filename")).asText().trimmed();
    }
    std::unique_ptr<frame::TableExportScreen> openScreen(frame::TableExportRun::Exporter exporter = {})
    {
        auto s = std::make_unique<frame::TableExportScreen>(nullptr, &ws(), std::move(exporter));
        // The remembered name reaches the file field through load, so tests see a screen that is
        // already filled.
        s->load();
        return s;
    }
    static void click(QWidget& w, const char* name)
    {
        auto* b = w.findChild<QPushButton*>(QLatin1String(name));
        // On a missing button this returns from click alone; the failure is recorded and the
        // calling test goes on.
        ASSERT_TRUE(b) << name;
        b->click();
    }
};

TEST_F(TabExportScreenTest, ShowsTheRememberedNameAndKeepsAnEditOnlyWhenAnExportStarts)
{
    createRemembered(exportFile(QStringLiteral("old.dbf")));
    const QString source = createPlain(2);
    {
        auto s = openScreen();
        EXPECT_EQ(s->windowTitle(), QStringLiteral("TABEXPORT"));
        EXPECT_TRUE(s->isModal() || s->windowModality() == Qt::ApplicationModal);
        EXPECT_EQ(s->fileField()->text(), exportFile(QStringLiteral("old.dbf")));
        for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
                 {"cmdGetDir", "&Select Table to Export"}, {"Command3", "Continue"}, {"Command2", "Exit"}})
            EXPECT_EQ(s->findChild<QPushButton*>(QLatin1String(name))->text(), QString::fromLatin1(caption)) << name;
        s->fileField()->setText(source);
        s->show();
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        testsupport::expectWholeScreen(*s, folder(), QStringLiteral("tabexport_screen"));
        // Leaves by Exit with the field already changed to another table, which must not reach the
        // file.
        click(*s, "Command2");
        EXPECT_FALSE(s->isVisible());
    }
    // Closes the tables still open in ws() before the file is read again, so the check sees what
    // was really stored.
    ws().closeAll();
    EXPECT_EQ(rememberedOnFile(), exportFile(QStringLiteral("old.dbf")));

    // A name that is no file is not remembered either.
    {
        auto s = openScreen();
        s->fileField()->setText(exportFile(QStringLiteral("nosuch.dbf")));
        EXPECT_EQ(s->exportTable().result, Result::NotFound);
    }
    ws().closeAll();
    EXPECT_EQ(rememberedOnFile(), exportFile(QStringLiteral("old.dbf")));

    {
        auto s = openScreen();
        s->show();
        s->fileField()->setText(source + QStringLiteral("  "));
        // The button is used here instead of exportTable, so its connection to the export is
        // covered too.
        click(*s, "Command3");
        EXPECT_TRUE(s->isVisible()); // open for another export
        // The seam records the path the screen asks to open, once per finished export.
        EXPECT_EQ(seams().openedDocuments, QStringList{pathIn(QStringLiteral("xlsfiles/codes.xlsx"))});
        EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join(QLatin1Char('\n'));
        s->close();
    }
    ws().closeAll();
    EXPECT_EQ(rememberedOnFile(), source);
    expectCleanedUp({});
}

// An empty export ends on its own notice, not on the clean-up's, so it never reads as done.
TEST_F(TabExportScreenTest, AnEmptyTableEndsOnItsNoticeAfterTheCleanUp)
{
    createRemembered(QString());
    const QString source = createWithMemos(0);
    auto s = openScreen();
    s->fileField()->setText(source);
    EXPECT_EQ(s->exportTable().result, Result::Empty);
    // The run by itself ends on the deletion notice, so the screen has to bring this one back to
    // the end.
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("There are no records in that table"));
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
}

TEST_F(TabExportScreenTest, AFirstExportIsRememberedInAnEmptyXlsfile)
{
    createRemembered(QString());
    const QString source = createPlain(1);
    {
        auto s = openScreen();
        EXPECT_EQ(s->fileField()->text(), QString());
        s->fileField()->setText(source);
        EXPECT_EQ(s->exportTable().result, Result::Exported);
    }
    ws().closeAll();
    // The file started without a row, so the export must have added one; otherwise this would read
    // "<no row>".
    EXPECT_EQ(rememberedOnFile(), source);
}

TEST_F(TabExportScreenTest, AFailedExportIsToldInAMessageAndNothingIsOpened)
{
    createRemembered(QString());
    const QString source = createPlain(2);
    // Replaces the export with one that fails at once, so no spreadsheet is involved.
    auto s = openScreen([](data::Cursor&, const QString&) -> QString { throw std::runtime_error("disk full"); });
    s->fileField()->setText(source);
    EXPECT_EQ(s->exportTable().result, Result::Failed);
    ASSERT_EQ(seams().messages.size(), 1);
    EXPECT_TRUE(seams().messages[0].contains(QStringLiteral("disk full"))) << seams().messages[0];
    // The message has to name the chosen table as well as the reason.
    EXPECT_TRUE(seams().messages[0].contains(QStringLiteral("codes.dbf"))) << seams().messages[0];
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
    // During the run the work copy is the selected table; afterwards the screen's own table must
    // be selected again.
    EXPECT_EQ(ws().selected(), QStringLiteral("xlsfile"));
    // The screen is still alive here, so its xlsfile rightly remains open.
    expectCleanedUp({QStringLiteral("xlsfile")});
}

// The start-up lock files end in .dbf but are no tables: the dialog leaves out every user's,
// and offers the tables beside them.
TEST_F(TabExportScreenTest, TheFileDialogLeavesOutTheStartUpLockFiles)
{
    // Set to the same module name that the lock file names below begin with.
    globals().set(QStringLiteral("nrxmodule"), data::Value::text(QStringLiteral("NRXHPC01")));
    auto s = openScreen();
    click(*s, "cmdGetDir");
    // The filter is a function passed to the dialog; asserting it is set keeps the calls below
    // from using an empty one. It answers true for a file to hide.
    ASSERT_TRUE(bool(seams().lastHidden));
    const frame::MachineIdentity me = frame::MachineIdentity::current();
    EXPECT_TRUE(seams().lastHidden(exportFile(frame::lockFileName(QStringLiteral("NRXHPC01"), me))));
    // Another machine and user, with the prefix in lower case and the extension in capitals: the
    // match must ignore case.
    EXPECT_TRUE(seams().lastHidden(exportFile(QStringLiteral("nrxhpc01OTHERPC # someone.DBF"))));
    // Near misses: the module name alone lacks the " # " part, and "notes # 2024.dbf" lacks the
    // module name, so neither feature is enough by itself.
    for (const char* table : {"rdmast.dbf", "NRXHPC01.dbf", "notes # 2024.dbf"})
        EXPECT_FALSE(seams().lastHidden(exportFile(QString::fromLatin1(table)))) << table;
}

TEST_F(TabExportScreenTest, TheFileDialogsAnswerReplacesTheNameAndCancelEmptiesIt)
{
    createRemembered(exportFile(QStringLiteral("old.dbf")));
    auto s = openScreen();
    // One answer per click: first a file, then an empty string, which is how a cancelled dialog
    // replies.
    seams().fileNames = {exportFile(QStringLiteral("picked.dbf")), QString()};
    click(*s, "cmdGetDir");
    EXPECT_EQ(s->fileField()->text(), exportFile(QStringLiteral("picked.dbf")));
    click(*s, "cmdGetDir");
    EXPECT_EQ(s->fileField()->text(), QString());
}

} // namespace
