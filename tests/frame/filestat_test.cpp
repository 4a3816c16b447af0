// The table listing over a small catalogue: which rows "All" and each module list and in what
// order, deleted rows never, the module list offered, and the screen end to end: PDF, printer,
// preview and spreadsheet, where the filter stays and where it goes, the globals it keeps, an
// empty and a missing catalogue. Pictures of the shipped catalogue's pages go beside them.

#include "rptform_fixture.h"

#include "app/subsystems.h"

#include "frame/data_folder_seed_file.h"
#include "frame/filestat_catalog.h"
#include "frame/filestat_screen.h"
#include "frame/report_screens.h"
#include "frame/screen_registry.h"
#include "support/index_check.h"
#include "support/screen_pictures.h"

#include "data/index_tags.h"

#include <QFile>
#include <QLabel>

#include <QComboBox>
#include <QSet>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace rptformtest;

namespace {

// One row to write into the test catalogue. A "Y" in skipit keeps the table out of the "All"
// listing but not out of a module's; createCatalogue turns each letter of flags into a "Y" in that
// module's field.
struct CatalogueRow {
    const char* tablename;
    const char* descript;
    const char* skipit;
    const char* flags; // letters of the modules: c(rash) m(aint) s(igns) i(nvent) f(leet)
    bool deleted = false;
};

// The rows are out of name order, so a sorted listing can only come from the cursor's order.
// "Zlog" has a capital to show that the order ignores case: by plain byte values it would come
// first, not last. "oldtab" carries flags but is deleted, and "xlsfile" is skipped and has no
// flag, so neither belongs in any listing.
const CatalogueRow kCatalogue[] = {
    {"rdmast", "Road Master File", "", "cms"},
    {"oh1", "OH-1 Crash Master File", "", "c"},
    {"dfilter", "Browse Filter Store", "Y", "c"},
    {"Zlog", "Response Log", "", "m"},
    {"oldtab", "A table no longer used", "", "cm", true},
    {"sign", "Signs", "", "s"},
    {"cvnhelp", "Help Topics", "", "cmsif"},
    {"culvert", "Culverts and Bridges", "", "ms"},
    {"vjob", "Vehicle Jobs", "", "f"},
    {"xlsfile", "Last Table Exported", "Y", ""},
};

// Stands in for the real screen so that a preview opens no window: the text of the first page is
// kept for the test to read.
class ListingScreen : public frame::TableListingScreen {
public:
    using frame::TableListingScreen::TableListingScreen;
    bool showPreview(const report::Document& doc) override
    {
        previewedText = doc.pageText(0);
        return true;
    }
    QString previewedText;
};

// Adds to the shared report fixture a filestat table in the test's data folder and helpers that
// work the screen through its own controls, as a user would.
class FilestatTest : public RptFormFixture {
protected:
    void SetUp() override
    {
        // The base sets up first; the schema must be in the catalogue before the helpers below
        // look it up for their cursors.
        RptFormFixture::SetUp();
        data::TableCatalog::instance().add(frame::filestatSchema());
    }

    // The field list can be shorter than the schema's, to imitate a catalogue without some
    // module's flag. The table is closed again when the cursor goes out of scope, before a test
    // opens it through the screen or the work areas.
    void createCatalogue(const std::vector<CatalogueRow>& rows, dbf::FieldList fields = frame::filestatSchema().fields)
    {
        const QString path = dataFile(QStringLiteral("filestat.dbf"));
        dbf::TableFile::create(path.toStdString(), fields);
        data::Cursor c(QStringLiteral("filestat"), path, data::TableCatalog::instance().find(QStringLiteral("filestat")));
        // These fields and the letters below run in parallel: the letter at place m stands for the
        // field at place m. So "ms" puts a "Y" in maint and signs.
        const char* const flagFields[] = {"nrx", "maint", "signs", "invent", "fleet"};
        const char letters[] = "cmsif";
        for (const CatalogueRow& r : rows) {
            c.appendBlank();
            c.setValue(QStringLiteral("tablename"), txt(QString::fromUtf8(r.tablename)));
            c.setValue(QStringLiteral("descript"), txt(QString::fromUtf8(r.descript)));
            c.setValue(QStringLiteral("skipit"), txt(QString::fromUtf8(r.skipit)));
            // A flag whose field is not in this table is passed over, which is what lets the
            // shortened field list work with the same rows.
            for (int m = 0; m < 5; ++m)
                if (std::strchr(r.flags, letters[m]) && c.hasField(QString::fromLatin1(flagFields[m])))
                    c.setValue(QString::fromLatin1(flagFields[m]), txt(QStringLiteral("Y")));
            // Deleted last, while the record just filled is still the current one.
            if (r.deleted)
                c.deleteRecord();
        }
    }
    void createCatalogue() { createCatalogue(std::vector<CatalogueRow>(std::begin(kCatalogue), std::end(kCatalogue))); }

    // The shipped catalogue, as a first start fills it.
    void createShippedCatalogue()
    {
        const data::TableSchema schema = frame::filestatSchema();
        const QString path = dataFile(QStringLiteral("filestat.dbf"));
        dbf::TableFile::create(path.toStdString(), schema.fields);
        data::Cursor c(QStringLiteral("filestat"), path, data::TableCatalog::instance().find(QStringLiteral("filestat")));
        // The seed file is read from the source tree and converted against the schema's fields;
        // each record comes back as pairs of field number and value.
        const auto records = frame::convertSeedRows(
            frame::readSeedFile(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/frame/filestat.tsv")), schema.fields,
            schema.seedFile);
        for (const frame::SeedRecord& r : records) {
            c.appendBlank();
            for (const auto& [field, value] : r)
                c.setValue(field, value);
        }
    }

    data::Cursor& openCatalogue()
    {
        return ws().open({QStringLiteral("filestat"), QStringLiteral("filestat"), {}, {}});
    }

    // Walks the cursor as it stands, so the result reflects its order, its filter and whether
    // deleted rows are hidden. It leaves the cursor at the end of the table; anything about the
    // current row has to be checked before the call.
    static QStringList namesInView(data::Cursor& c)
    {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << c.value(QStringLiteral("tablename")).asText().trimmed();
        return out;
    }

    // Loads the screen without showing it; tests that look at visibility call show themselves. The
    // returned pointer owns the screen, so it can still be asked for its state after it has
    // closed.
    std::unique_ptr<ListingScreen> openScreen()
    {
        auto s = std::make_unique<ListingScreen>(nullptr, &ws());
        s->load();
        return s;
    }
    // Setting the index alone does not emit activated, so the signal is sent by hand. A failed
    // ASSERT leaves only this helper, not the test that called it; the same goes for click.
    static void choose(frame::TableListingScreen& s, const QString& module)
    {
        const int i = s.moduleList()->findText(module);
        ASSERT_GE(i, 0) << module;
        // As the user picks it: the binding writes back on activation.
        s.moduleList()->setCurrentIndex(i);
        emit s.moduleList()->activated(i);
    }
    // Buttons are found by object name. In these tests Command3 writes the PDF, cmdscreen
    // previews, cmdprint prints, XLSCOM exports the spreadsheet, and checkindex and rebuildindex
    // serve the index part.
    static void click(QWidget& w, const char* name)
    {
        auto* b = w.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }

    // Renders the first page of a PDF to shots/<name>.png beside it for a look.
    static void picture(const QString& pdf, const QString& name)
    {
        pdfShot(pdf, name, 80);
    }
};

// A module as chosen, the report layout selectListing should answer with, and the table names that
// should then be in view, in order.
struct SelectCase {
    const char* module;
    const char* layout;
    QStringList names;
};

// The cases share one cursor, so each also shows that the filter of the case before it is replaced
// and not added to.
TEST_F(FilestatTest, AllListsTheUnskippedTablesAndAModuleItsFlaggedOnesInNameOrder)
{
    createCatalogue();
    data::Cursor& c = openCatalogue();
    // The crash module, for instance, has five flagged rows; "oldtab" is deleted, which leaves
    // four, "dfilter" among them although it is skipped under "All". The lower-case "road
    // maintenance " with its trailing blank shows that case and outer blanks do not matter in the
    // name.
    const SelectCase cases[] = {
        {"All", "filestat", {"culvert", "cvnhelp", "oh1", "rdmast", "sign", "vjob", "Zlog"}},
        // A module lists its tables whether they are skipped under "All" or not.
        {"Traffic Crash Records", "filest1", {"cvnhelp", "dfilter", "oh1", "rdmast"}},
        {"road maintenance ", "filest1", {"culvert", "cvnhelp", "rdmast", "Zlog"}},
        {"Signs and Structures", "filest1", {"culvert", "cvnhelp", "rdmast", "sign"}},
        {"Inventory and Equipment", "filest1", {"cvnhelp"}},
        {"Fleet", "filest1", {"cvnhelp", "vjob"}},
        // Anything that is no module lists as "All".
        {"Payroll", "filestat", {"culvert", "cvnhelp", "oh1", "rdmast", "sign", "vjob", "Zlog"}},
        {"", "filestat", {"culvert", "cvnhelp", "oh1", "rdmast", "sign", "vjob", "Zlog"}},
    };
    for (const SelectCase& k : cases) {
        SCOPED_TRACE(k.module);
        ws().setHideDeleted(false); // the run turns it on, and it stays on
        EXPECT_EQ(frame::selectListing(ws(), c, QString::fromUtf8(k.module)), QString::fromLatin1(k.layout));
        EXPECT_TRUE(ws().hideDeleted());
        EXPECT_EQ(c.order(), QStringLiteral("tablename"));
        // Checked before namesInView, which moves the cursor off the first row.
        EXPECT_EQ(c.value(QStringLiteral("tablename")).asText().trimmed(), k.names.first()); // on the first row
        EXPECT_EQ(namesInView(c), k.names);
    }
}

TEST_F(FilestatTest, OnlyModulesWhoseFlagTheCatalogueHasAreOffered)
{
    dbf::FieldList fields = frame::filestatSchema().fields;
    fields.pop_back(); // a customer's catalogue without the fleet flag
    createCatalogue(std::vector<CatalogueRow>(std::begin(kCatalogue), std::end(kCatalogue)), fields);
    data::Cursor& c = openCatalogue();
    QStringList offered;
    for (const frame::ListingModule& m : frame::offeredModules(c))
        offered << m.label;
    EXPECT_EQ(offered, (QStringList{"Traffic Crash Records", "Road Maintenance", "Signs and Structures",
                                    "Inventory and Equipment"}));
    // A known module whose flag field is absent falls back to the full listing instead of
    // filtering on a field that is not there: nine live rows less the two skipped ones make 7.
    EXPECT_EQ(frame::selectListing(ws(), c, QStringLiteral("Fleet")), QStringLiteral("filestat"));
    EXPECT_EQ(namesInView(c).size(), 7);
}

// Loading creates the globals selmod and pdffilename, the module list writes the choice back to
// selmod, and closing the screen takes both globals away again.
TEST_F(FilestatTest, TheScreenOpensWithAllAndItsDefaultPdf)
{
    createCatalogue();
    auto s = openScreen();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("NRX Table Listing"));
    EXPECT_EQ(s->ReportFileName, QStringLiteral("filestat"));
    EXPECT_EQ(s->prtwhere, QStringLiteral("Exit"));
    EXPECT_EQ(globals().text(QStringLiteral("selmod")), QStringLiteral("All"));
    EXPECT_EQ(globals().text(QStringLiteral("pdffilename")), pathIn(QStringLiteral("pdffiles/SELFILES.pdf")));
    QStringList entries;
    for (int i = 0; i < s->moduleList()->count(); ++i)
        entries << s->moduleList()->itemText(i);
    EXPECT_EQ(entries, (QStringList{"All", "Traffic Crash Records", "Road Maintenance", "Signs and Structures",
                                    "Inventory and Equipment", "Fleet"}));
    EXPECT_EQ(s->moduleList()->currentText(), QStringLiteral("All"));
    // The global must follow the choice, not just the text shown in the list.
    choose(*s, QStringLiteral("Fleet"));
    EXPECT_EQ(globals().text(QStringLiteral("selmod")), QStringLiteral("Fleet"));

    s->show();
    // Lets the pending layout and paint events run, so the screen is complete when its picture is
    // taken.
    QApplication::processEvents();
    testsupport::expectWholeScreen(*s, folder(), QStringLiteral("filestat_screen"));
    s->close();
    EXPECT_FALSE(globals().has(QStringLiteral("selmod")));
    EXPECT_FALSE(globals().has(QStringLiteral("pdffilename")));
}

// Writing a PDF leaves the screen open and the module's filter on the cursor; closing the screen
// is what removes the filter. Preview and printing, tested next, drop it as soon as they are done.
TEST_F(FilestatTest, CreateFileListsAModuleIntoTheDefaultPdfAndKeepsTheFilter)
{
    createCatalogue();
    makeFolder(QStringLiteral("pdffiles"));
    auto s = openScreen();
    s->show();
    choose(*s, QStringLiteral("Road Maintenance"));
    click(*s, "Command3");
    const QString target = pathIn(QStringLiteral("pdffiles/SELFILES.pdf"));
    // Messages the screen would have shown are added to the failure text, since they usually say
    // why no file was written.
    ASSERT_TRUE(QFileInfo::exists(target)) << seams().messages.join(QLatin1Char('\n'));
    EXPECT_EQ(s->ReportFileName, QStringLiteral("filest1"));
    EXPECT_EQ(seams().openedDocuments, QStringList{target});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Creator")), QStringLiteral("Halvorn County Engineer"));
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Subject")), QStringLiteral("Pdf Output"));
    const QString text = pdfText(target);
    EXPECT_TRUE(text.contains(QStringLiteral("Module: Road Maintenance"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("Tables in this module: 4"))) << text;
    // The listing prints table names in capitals, whatever their case in the catalogue.
    for (const char* listed : {"CULVERT", "CVNHELP", "RDMAST", "ZLOG"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(listed))) << listed;
    // None of these has the road maintenance flag except "oldtab", which is deleted. The blank in
    // "SIGN " keeps the search from matching a longer word that starts the same way.
    for (const char* other : {"OH1", "OLDTAB", "SIGN ", "VJOB"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(other))) << other;
    // The places of the first and last names show that the printed rows follow the name order too.
    EXPECT_LT(text.indexOf(QStringLiteral("CULVERT")), text.indexOf(QStringLiteral("ZLOG")));
    // The filter stays until the screen closes.
    EXPECT_FALSE(ws().cursor(QStringLiteral("filestat")).filterText().isEmpty());
    s->close();
    EXPECT_TRUE(ws().cursor(QStringLiteral("filestat")).filterText().isEmpty());
}

TEST_F(FilestatTest, PrinterAndPreviewRemoveTheFilterAfterwards)
{
    createCatalogue();
    auto s = openScreen();
    s->show();
    // The click ends in ListingScreen::showPreview, which fills previewedText.
    click(*s, "cmdscreen");
    EXPECT_TRUE(s->previewedText.contains(QStringLiteral("Tables listed: 7"))) << s->previewedText;
    EXPECT_TRUE(s->previewedText.contains(QStringLiteral("Data Table Listing - All Modules")));
    EXPECT_TRUE(ws().cursor(QStringLiteral("filestat")).filterText().isEmpty());
    // Ten rows less the deleted one. The two skipped rows count again because the filter is gone,
    // while hiding deleted rows stays switched on.
    EXPECT_EQ(ws().cursor(QStringLiteral("filestat")).count(), 9); // deleted rows stay hidden

    choose(*s, QStringLiteral("Fleet"));
    click(*s, "cmdprint");
    EXPECT_TRUE(ws().cursor(QStringLiteral("filestat")).filterText().isEmpty());
    // In the test the printer's output goes to a file, which is read back here like any other PDF.
    const QString printed = pdfText(seams().printTo);
    EXPECT_TRUE(printed.contains(QStringLiteral("Module: Fleet"))) << printed;
    EXPECT_TRUE(printed.contains(QStringLiteral("VJOB")));
    EXPECT_FALSE(printed.contains(QStringLiteral("RDMAST")));
    EXPECT_TRUE(s->isVisible());
    s->close();
}

// Unlike the PDF, preview and print buttons, the spreadsheet button closes the screen once its
// file is written.
TEST_F(FilestatTest, CreateXlsFileExportsTheFilteredCatalogueAndCloses)
{
    createCatalogue();
    auto s = openScreen();
    s->show();
    choose(*s, QStringLiteral("Traffic Crash Records"));
    click(*s, "XLSCOM");
    EXPECT_EQ(s->xlsout1.dataAlias, QStringLiteral("Filestat"));
    EXPECT_EQ(ws().selected(), QStringLiteral("filestat"));
    // The file takes the name of the layout in use: a chosen module lists on filest1.
    const QString target = pathIn(QStringLiteral("xlsfiles/FILEST1.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(target)) << seams().messages.join(QLatin1Char('\n'));
    EXPECT_EQ(seams().openedDocuments, QStringList{target});
    EXPECT_FALSE(s->isVisible());
    // The first entry is the heading row. The last column is skipit turned round: "dfilter" has a
    // "Y" there and so reads "No", while the rows with an empty skipit read "Yes".
    EXPECT_EQ(xlsxRows(target), (QStringList{"Table|Description|Listed under All", "CVNHELP|Help Topics|Yes",
                                             "DFILTER|Browse Filter Store|No", "OH1|OH-1 Crash Master File|Yes",
                                             "RDMAST|Road Master File|Yes"}));
}

// With no rows to stand on, the report must still come out with headings and a zero count, and
// without a message to the user.
TEST_F(FilestatTest, AnEmptyCatalogueStillPrintsItsHeadings)
{
    createCatalogue({});
    makeFolder(QStringLiteral("pdffiles"));
    auto s = openScreen();
    click(*s, "Command3");
    const QString text = pdfText(pathIn(QStringLiteral("pdffiles/SELFILES.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Data Table Listing")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tables listed: 0")));
    EXPECT_TRUE(seams().messages.isEmpty()) << seams().messages.join(QLatin1Char('\n'));
}

// Only the schema is known here; the table file is never made. Loading has to survive that and
// still leave a usable screen.
TEST_F(FilestatTest, AMissingCatalogueIsToldAndNothingIsWritten)
{
    makeFolder(QStringLiteral("pdffiles"));
    auto s = openScreen();
    EXPECT_FALSE(notices().isEmpty()); // the load said the table is missing
    // Just "All": the modules offered depend on the flag fields of the catalogue, and there is
    // none to look at.
    EXPECT_EQ(s->moduleList()->count(), 1);
    click(*s, "Command3");
    // One click gives one message, and it names the table that is missing.
    ASSERT_EQ(seams().messages.size(), 1);
    EXPECT_TRUE(seams().messages[0].contains(QStringLiteral("filestat"))) << seams().messages[0];
    EXPECT_FALSE(QFileInfo::exists(pathIn(QStringLiteral("pdffiles/SELFILES.pdf"))));
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
}

// Runs the real catalogue through both layouts, "All" first and then one module, and keeps a
// picture of each first page.
TEST_F(FilestatTest, TheShippedCatalogueListsOnTwoLayouts)
{
    createShippedCatalogue();
    makeFolder(QStringLiteral("pdffiles"));
    auto s = openScreen();
    click(*s, "Command3");
    const QString all = pathIn(QStringLiteral("pdffiles/SELFILES.pdf"));
    ASSERT_TRUE(QFileInfo::exists(all));
    const QString text = pdfText(all);
    EXPECT_TRUE(text.contains(QStringLiteral("RDMAST")));
    EXPECT_FALSE(text.contains(QStringLiteral("DFILTER"))); // skipped under All
    picture(all, QStringLiteral("filestat_all"));

    choose(*s, QStringLiteral("Road Maintenance"));
    // A second file name keeps the PDF of the first listing from being overwritten. The click must
    // pick up the name typed in the field.
    s->pdfNameField()->setText(pathIn(QStringLiteral("pdffiles/MAINT.pdf")));
    click(*s, "Command3");
    ASSERT_TRUE(QFileInfo::exists(pathIn(QStringLiteral("pdffiles/MAINT.pdf"))));
    picture(pathIn(QStringLiteral("pdffiles/MAINT.pdf")), QStringLiteral("filest1_maint"));
}

} // namespace

namespace {

// The catalogue's rows come with the program: every table the program knows of, its own and
// the family's it keeps (the number series included), is listed by name.
TEST_F(FilestatTest, TheShippedCatalogueHasARowForEveryTableTheProgramKnows)
{
    // Drops the schema the fixture added, so that what is checked is exactly what the program
    // registers.
    data::TableCatalog::instance().clear();
    app::registerSubsystems();
    // Names are kept in lower case and looked up in lower case, so a difference in capitals does
    // not count as a missing row.
    QSet<QString> listed;
    for (const frame::SeedRecord& r :
         frame::convertSeedRows(frame::readSeedFile(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/frame/filestat.tsv")),
                                frame::filestatSchema().fields, QStringLiteral("frame/filestat.tsv")))
        for (const auto& [field, value] : r)
            if (field == 0) // tablename
                listed.insert(value.asText().trimmed().toLower());
    // Missing names are gathered first, so one failure reports the whole list and not just the
    // first gap.
    QStringList missing;
    for (const data::TableSchema& t : data::TableCatalog::instance().all())
        if (!listed.contains(t.name.toLower()))
            missing << t.name;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    // Asked for by name as well, so these rows are required whether or not the loop above came
    // across the tables.
    for (const char* series : {"culvnum", "guardnum", "invnum"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(series))) << series;
}

// The index of a table of the data folder, from the table listing: another program that wrote
// the table without its index (or a writer that died between the two) leaves it stale; Check
// Index says where, Rebuild Index mends it, and each outcome shows on the screen.
TEST_F(FilestatTest, CheckIndexFindsAStaleTagAndRebuildIndexMendsIt)
{
    createCatalogue();
    // This schema is not added to the catalogue: a table of the data folder can be checked and
    // rebuilt from what its own index file says.
    data::TableSchema roads;
    roads.name = QStringLiteral("roads");
    roads.fields = {dbf::FieldDef::character("NAME", 10), dbf::FieldDef::numeric("LEN", 5, 1)};
    roads.orders = {{QStringLiteral("name"), QStringLiteral("UPPER(name)")}, {QStringLiteral("len"), QStringLiteral("len")}};
    const QString table = dataFile(QStringLiteral("roads.dbf"));
    dbf::CreateOptions options;
    // Asking for tags makes create write roads.cdx beside the table. The filestat table above was
    // made without any and so has no index file.
    options.indexTags = data::indexTagsOf(roads);
    dbf::TableFile::create(table.toStdString(), roads.fields, options);
    {
        // The cursor writes the index along with the rows. It has to be closed before the file is
        // changed behind its back below.
        data::Cursor c(QStringLiteral("roads"), table, &roads);
        for (const char* name : {"oak", "elm", "ash"}) {
            c.appendBlank();
            c.setValue(QStringLiteral("name"), txt(QString::fromLatin1(name)));
            // Fifteen units at one decimal is 1.5. The three records share it, so the LEN tag
            // holds three equal keys.
            c.setValue(QStringLiteral("len"), data::Value::number(dbf::Decimal::fromUnits(15, 1)));
        }
    }
    // Record 2's name rewritten in the file alone: "elm" becomes "pine".
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.read(12);
        // A DBF header holds its own length in bytes 8 and 9 and the record length in bytes 10 and
        // 11, low byte first. The casts to uint8_t stop a byte above 127 from turning negative.
        const int headerLength = uint8_t(head[8]) | uint8_t(head[9]) << 8;
        const int recordLength = uint8_t(head[10]) | uint8_t(head[11]) << 8;
        // One record length past the header is where record 2 starts; one more byte skips its
        // deletion mark and lands on NAME, the first field. Records here are 1 + 10 + 5 = 16
        // bytes, so NAME of record 2 begins 17 bytes after the header.
        f.seek(headerLength + recordLength + 1);
        // Padded to the ten characters of the field, so nothing of the old name is left and LEN is
        // not touched.
        f.write("pine      ");
    }
    // A check that does not go through the screen: it works out the NAME key from each raw record,
    // in capitals as UPPER(name) gives it, and compares that with the index file. An empty answer
    // means they agree.
    auto problem = [&] {
        return testsupport::indexProblem(
            dataFile(QStringLiteral("roads.cdx")), table,
            {{"NAME", [](const testsupport::RawRecord& r) { return std::optional(testsupport::upper1252(r["NAME"])); }}});
    };
    // Makes sure the damage took; otherwise the rest would prove nothing.
    ASSERT_NE(problem(), "");

    auto s = openScreen();
    s->show();
    ASSERT_EQ(s->indexTableList()->findText(QStringLiteral("filestat")), -1) << "the catalogue has no index";
    const int at = s->indexTableList()->findText(QStringLiteral("roads"));
    ASSERT_GE(at, 0);
    s->indexTableList()->setCurrentIndex(at);
    EXPECT_EQ(s->indexTagList()->count(), 3) << "All tags, LEN and NAME";

    click(*s, "checkindex");
    EXPECT_TRUE(s->indexOutcome()->isVisible());
    EXPECT_TRUE(s->indexOutcome()->text().contains(QLatin1String("does not match")) &&
                s->indexOutcome()->text().contains(QLatin1String("tag NAME")))
        << s->indexOutcome()->text();

    // Not while another screen has the table open: the index stays as it was.
    {
        // While this cursor lives the table counts as in use, and the rebuild must refuse it. The
        // block ends before the next attempt so that the table is free again.
        data::Cursor holder(QStringLiteral("roads"), table, &roads);
        click(*s, "rebuildindex");
        EXPECT_TRUE(s->indexOutcome()->text().contains(QLatin1String("open elsewhere"))) << s->indexOutcome()->text();
        EXPECT_NE(problem(), "");
    }
    // Rebuilding the one tag is enough, as the rewritten bytes belong to NAME and the LEN keys
    // still match.
    s->indexTagList()->setCurrentIndex(s->indexTagList()->findText(QStringLiteral("NAME")));
    click(*s, "rebuildindex");
    EXPECT_TRUE(s->indexOutcome()->text().contains(QLatin1String("Tag NAME of table roads was rebuilt from its 3 records")))
        << s->indexOutcome()->text();
    EXPECT_EQ(problem(), "");
    // The final check covers both tags, so it also shows that rebuilding NAME left LEN in order.
    click(*s, "checkindex");
    EXPECT_TRUE(s->indexOutcome()->text().contains(QLatin1String("matches the table: 2 tags over 3 records")))
        << s->indexOutcome()->text();
    testsupport::expectWholeScreen(*s, folder(), QStringLiteral("selfiles-index"));
}

// An index file whose tag directory is lost (cut short by a full disk, written over by another
// program) leaves the file's own rebuild nothing to go by. For a table the program declares,
// Rebuild Index makes the file anew from the declared tags and says so; the table can then be
// written again with its index kept current. A table of no declaration is told it cannot be
// rebuilt here, and its file is left as it is.
TEST_F(FilestatTest, RebuildIndexMakesAnUnreadableIndexFileAnewFromTheDeclaredTags)
{
    createCatalogue();
    data::TableSchema lanes;
    lanes.name = QStringLiteral("lanes");
    lanes.fields = {dbf::FieldDef::character("NAME", 10), dbf::FieldDef::numeric("LEN", 5, 1)};
    lanes.orders = {{QStringLiteral("name"), QStringLiteral("UPPER(name)")}, {QStringLiteral("len"), QStringLiteral("len")}};
    // This is the one difference between the two tables: lanes is declared in the catalogue and
    // ramps, a copy under another name, is not.
    data::TableCatalog::instance().add(lanes);
    data::TableSchema ramps = lanes;
    ramps.name = QStringLiteral("ramps"); // known to no catalogue
    // Both tables start with a good index and the same three records. The LEN field is left blank.
    for (const data::TableSchema* schema : {&lanes, &ramps}) {
        const QString table = dataFile(schema->name + QStringLiteral(".dbf"));
        dbf::CreateOptions options;
        options.indexTags = data::indexTagsOf(*schema);
        dbf::TableFile::create(table.toStdString(), schema->fields, options);
        data::Cursor c(schema->name, table, schema);
        for (const char* name : {"oak", "elm", "ash"}) {
            c.appendBlank();
            c.setValue(QStringLiteral("name"), txt(QString::fromLatin1(name)));
        }
    }
    const QString table = dataFile(QStringLiteral("lanes.dbf"));
    const QString cdx = dataFile(QStringLiteral("lanes.cdx"));
    auto problem = [&] {
        return testsupport::indexProblem(
            cdx, table,
            {{"NAME", [](const testsupport::RawRecord& r) { return std::optional(testsupport::upper1252(r["NAME"])); }}});
    };

    // Two ways to lose the tag directory: the file is cut to 300 bytes, or its first 1024 bytes
    // are replaced while what follows them stays.
    const std::pair<const char*, std::function<void(QFile&)>> damages[] = {
        {"cut short", [](QFile& f) { f.resize(300); }},
        {"written over", [](QFile& f) { f.write(QByteArray(1024, '\xEE')); }},
    };
    // Key and record number in key order, as indexDump gives them. The rows were added as oak,
    // elm, ash, so "ASH" is record 3.
    QStringList names = {QStringLiteral("ASH|3"), QStringLiteral("ELM|2"), QStringLiteral("OAK|1")};
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // Both index files are damaged anew in each pass, since the pass before it rebuilt the one
        // of lanes.
        for (const QString& file : {cdx, dataFile(QStringLiteral("ramps.cdx"))}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            damage(f);
        }
        ASSERT_NE(problem(), "");
        // A new screen for each pass, so its lists are read from the damaged files.
        auto s = openScreen();
        s->show();
        s->indexTableList()->setCurrentIndex(s->indexTableList()->findText(QStringLiteral("lanes")));
        EXPECT_EQ(s->indexTagList()->count(), 1) << "the lost file shows no tags";

        click(*s, "checkindex");
        EXPECT_TRUE(s->indexOutcome()->text().contains(QLatin1String("could not be checked")) &&
                    s->indexOutcome()->text().contains(QLatin1String("cannot be read")))
            << s->indexOutcome()->text();

        click(*s, "rebuildindex");
        // The tags are named in the order they are declared, NAME before LEN, not in the
        // alphabetical order of the tag list.
        EXPECT_TRUE(s->indexOutcome()->text().contains(
            QLatin1String("could not be read, so it was made anew with the tags this program declares for the table "
                          "(NAME, LEN)")))
            << s->indexOutcome()->text();
        EXPECT_EQ(problem(), "");
        EXPECT_EQ(testsupport::indexDump(cdx, QStringLiteral("NAME")), names);
        // The list was down to "All tags" alone; it has to be read again after the rebuild without
        // the user picking the table once more.
        EXPECT_EQ(s->indexTagList()->count(), 3) << "All tags, LEN and NAME";
        // The expected text stops before the record count, which is 3 in the first pass and 4 in
        // the second.
        click(*s, "checkindex");
        EXPECT_TRUE(s->indexOutcome()->text().contains(QLatin1String("matches the table: 2 tags over")))
            << s->indexOutcome()->text();
        // No file with the added ".new" ending may be left beside the finished index.
        EXPECT_FALSE(QFile::exists(cdx + QStringLiteral(".new")));

        // Written again, with the index kept current.
        {
            // Adding a record through a cursor shows that the new file can be kept up to date and
            // not merely read.
            data::Cursor c(QStringLiteral("lanes"), table, &lanes);
            c.appendBlank();
            c.setValue(QStringLiteral("name"), txt(QStringLiteral("fir")));
        }
        EXPECT_EQ(problem(), "");
        // After the first pass the list is ASH|3, ELM|2, FIR|4, OAK|1, which is what the rebuild
        // of the second pass has to produce from the table.
        names.insert(2, QStringLiteral("FIR|%1").arg(names.size() + 1));

        s->indexTableList()->setCurrentIndex(s->indexTableList()->findText(QStringLiteral("ramps")));
        QFile ramps(dataFile(QStringLiteral("ramps.cdx")));
        ASSERT_TRUE(ramps.open(QIODevice::ReadOnly));
        // The damaged bytes are kept to compare with after the refusal: a table without a
        // declaration must not have its file changed, not even a broken one.
        const QByteArray before = ramps.readAll();
        click(*s, "rebuildindex");
        EXPECT_TRUE(s->indexOutcome()->text().contains(QLatin1String("The index of table ramps cannot be rebuilt here")) &&
                    s->indexOutcome()->text().contains(QLatin1String("declares no tags for the table")))
            << s->indexOutcome()->text();
        ramps.seek(0);
        EXPECT_EQ(ramps.readAll(), before);
    }
}

TEST_F(FilestatTest, TheMenuEntriesOpenBothScreensAndTheirTablesAreKnown)
{
    createCatalogue();
    // Empties the catalogue the fixture filled, so the lookups below succeed only if
    // registerReportTables adds the tables itself.
    data::TableCatalog::instance().clear();
    frame::registerReportTables();
    const data::TableSchema* catalogue = data::TableCatalog::instance().find(QStringLiteral("filestat"));
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->seedFile, QStringLiteral("frame/filestat.tsv"));
    EXPECT_TRUE(data::TableCatalog::instance().find(QStringLiteral("xlsfile")));

    frame::registerReportScreens();
    const std::pair<const char*, const char*> screens[] = {{"filestat", "NRX Table Listing"}, {"tabexport", "TABEXPORT"}};
    for (const auto& [id, caption] : screens) {
        SCOPED_TRACE(id);
        const frame::ScreenEntry* entry = frame::ScreenRegistry::instance().find(QString::fromLatin1(id));
        ASSERT_TRUE(entry);
        entry->open(nullptr);
        // Opening through the registry hands back no window here, so it is looked for by its title
        // among the visible top-level ones.
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QString::fromLatin1(caption))
                shown = w;
        ASSERT_TRUE(shown);
        // QPointer turns null when its widget is destroyed, which makes the deletion visible
        // without touching a dead object.
        QPointer<QWidget> watch(shown);
        shown->close();
        // A deletion put off with deleteLater waits for the event loop, which does not run in the
        // test, so the posted deletions are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull()); // closed screens are deleted
    }
    // With both screens gone, none of the globals the listing sets may be left behind.
    EXPECT_FALSE(globals().has(QStringLiteral("pdffilename")));
    EXPECT_FALSE(globals().has(QStringLiteral("selmod")));
}

} // namespace
