// A first start: with no settings file the program makes the data folder data/ under the
// current folder, with every table of the catalogue that is missing, the shipped code tables
// filled from their seed files. An independent reader must be able to read every table made.

#include "app/subsystems.h"
#include "data/cursor.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "dbf/table_file.h"
#include "frame/data_folder_seed_file.h"
#include "frame/data_folder_setup.h"
#include "frame/frame_tables.h"
#include "frame/help_topics.h"
#include "frame/startup.h"
#include "frame_test_support.h"
#include "support/index_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using data::TableSchema;

// The macro must expand to a string literal, since it is joined to "/resources" at compile time.
// The path leads into the source tree, so the seed files are found even though each fixture test
// moves the current folder to a temporary one.
const QString kResources = QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources");

// The whole program's catalogue, as main registers it.
data::TableCatalog programCatalog()
{
    // Registration goes into the one shared catalogue, so it is emptied first, or entries already
    // there would end up in the copy. The copy has to be taken before the second clear, which
    // keeps these tables from leaking into other tests in the same process.
    auto& global = data::TableCatalog::instance();
    global.clear();
    app::registerSubsystems();
    data::TableCatalog copy = global;
    global.clear();
    return copy;
}

// What python3-dbfread makes of every table in `folder`: name -> {fields, records}.
QJsonObject readWithDbfread(const QString& folder)
{
    // Records are loaded at once and decoded strictly, so a byte that does not fit the table's
    // code page raises an error and the script exits with a non-zero code. Keys drop the extension
    // and go to lower case: RDCLASS.DBF is filed under "rdclass". Values JSON has no type for,
    // such as dates, are turned into text, while empty ones stay null.
    const char* script = R"(
import json, os, sys
from dbfread import DBF
out = {}
for name in sorted(os.listdir(sys.argv[1])):
    if not name.lower().endswith('.dbf'):
        continue
    table = DBF(os.path.join(sys.argv[1], name), load=True, char_decode_errors='strict')
    out[name[:-4].lower()] = {'fields': [f.name.lower() for f in table.fields],
                              'records': [{k.lower(): (v if isinstance(v, (str, int, float)) or v is None else str(v))
                                           for k, v in r.items()} for r in table.records]}
print(json.dumps(out))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), folder});
    // These checks do not end the function. If Python fails to start, takes over 60 seconds or
    // prints nothing usable, an empty object goes back and the callers' own lookups fail as well.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// GoogleTest builds a new fixture for each test, so each one begins with an empty folder, fresh
// globals and its own copy of the catalogue. Tests put any files they need into the folder before
// calling start().
struct FirstStart : ::testing::Test {
    QTemporaryDir dir;
    data::Runtime runtime;
    data::TableCatalog catalog = programCatalog();
    frametest::ScopedSeams seams;

    void SetUp() override { data::paths::setCurrentFolder(dir.path()); }

    // Runs one whole start on the fixture's globals with a fixed date and user, so results do not
    // depend on the machine. The Startup object ends with this call, which is why its first-start
    // flag and its report are copied into members for the test to look at.
    frame::StartupResult start()
    {
        frame::Startup startup(runtime.globals(),
                               {dir.path(), {"PC01", "jsmith"}, dir.filePath("no-temp"), kResources, QDate(2026, 12, 21)},
                               catalog);
        frametest::RecordingStartupUi ui(runtime.globals());
        const auto result = startup.run(ui);
        firstStart = startup.firstStart();
        report = startup.dataFolderReport();
        return result;
    }
    QString dataFolder() const { return dir.filePath("data"); }

    bool firstStart = false;
    frame::DataFolderReport report;
};

TEST_F(FirstStart, MakesEveryTableTheProgramOwnsAndAnIndependentReaderReadsThem)
{
    ASSERT_EQ(start(), frame::StartupResult::Started);
    EXPECT_TRUE(firstStart);
    EXPECT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_TRUE(seams->messages.isEmpty()) << seams->messages.join("\n").toStdString();

    const QJsonObject tables = readWithDbfread(dataFolder());
    // Lookups use schema.name as it stands, while the reader's keys are lower case, so a catalogue
    // name with capitals would be reported as not created.
    for (const TableSchema& schema : catalog.all()) {
        if (schema.ownedElsewhere) {
            EXPECT_FALSE(tables.contains(schema.name)) << schema.name.toStdString() << " belongs to another product";
            continue;
        }
        ASSERT_TRUE(tables.contains(schema.name)) << schema.name.toStdString() << " was not created";
        const QJsonObject table = tables[schema.name].toObject();

        // Both lists keep their order, so this checks the order of the fields in the file as well
        // as their names.
        QStringList fields;
        for (const QJsonValue& f : table["fields"].toArray())
            fields << f.toString();
        QStringList expected;
        for (const dbf::FieldDef& f : schema.fields)
            expected << QString::fromStdString(f.name).toLower();
        EXPECT_EQ(fields, expected) << schema.name.toStdString();

        // The expected count is taken from the seed file itself, so adding rows to a seed needs no
        // change here. A table without a seed must be empty.
        const qsizetype seeded = schema.seedFile.isEmpty()
                                     ? 0
                                     : qsizetype(frame::readSeedFile(QDir(kResources).filePath(schema.seedFile)).rows.size());
        EXPECT_EQ(table["records"].toArray().size(), seeded) << schema.name.toStdString();
    }
    // The loop only proves that the expected tables are there; comparing the totals also catches a
    // table that is in no schema.
    EXPECT_EQ(tables.size(), qsizetype(std::count_if(catalog.all().begin(), catalog.all().end(),
                                                     [](const TableSchema& s) { return !s.ownedElsewhere; })));
}

TEST_F(FirstStart, ShippedCodeTablesAndHelpHoldTheirRows)
{
    ASSERT_EQ(start(), frame::StartupResult::Started);
    const QJsonObject tables = readWithDbfread(dataFolder());
    for (const char* seeded : {"rdclass", "rdtype", "oh1opt", "cvnhelp"})
        EXPECT_GT(tables[seeded].toObject()["records"].toArray().size(), 0) << seeded;

    // The help table's memo texts come through whole, line breaks and all.
    const QJsonArray help = tables["cvnhelp"].toObject()["records"].toArray();
    bool sawTopicOne = false;
    for (const QJsonValue& row : help) {
        const QJsonObject r = row.toObject();
        if (r["helpid"].toInt() == 1) {
            sawTopicOne = true;
            EXPECT_EQ(r["topic"].toString().trimmed(), "Getting started");
            // A blank line inside the text must survive as two adjacent line feeds. Text holding
            // "\r\n\r\n" would fail, as a carriage return stands between them.
            EXPECT_TRUE(r["details"].toString().contains("\n\n"));
        }
    }
    // Without this, a table lacking topic 1 would pass, because the checks in the loop would never
    // run.
    EXPECT_TRUE(sawTopicOne);

    // The program's own help reads the same table by the data-folder rule.
    const auto topics = frame::readHelpTopics(frame::helpTablePath(runtime.globals()));
    ASSERT_EQ(topics.size(), size_t(help.size()));
    EXPECT_EQ(topics.front().id, 1);
}

// Every table made with declared orders carries them as the tags of its structural index,
// flagged in its header, so the other programs find their orders; the independent reader finds
// each sound and holding every record, and index_dump reads the seeded rows back.
TEST_F(FirstStart, TablesWithOrdersGetAStructuralIndexWithTheirTags)
{
    ASSERT_EQ(start(), frame::StartupResult::Started);
    // Counts the tables that reach the index checks, so the test cannot pass merely because no
    // schema declares an order.
    int indexed = 0;
    for (const TableSchema& schema : catalog.all()) {
        if (schema.ownedElsewhere)
            continue;
        SCOPED_TRACE(schema.name.toStdString());
        const QString table = QDir(dataFolder()).filePath(schema.name + ".dbf");
        const QString cdx = QDir(dataFolder()).filePath(schema.name + ".cdx");
        QFile dbf(table);
        ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
        // Byte 28 of the header holds the table flags, and bit 0x01 marks a structural index; 29
        // bytes are read so that offset 28 is the last one. Other bits are masked off: 0x03 still
        // counts as flagged, 0x02 does not.
        const bool flagged = (uint8_t(dbf.read(29).at(28)) & 0x01) != 0;
        EXPECT_EQ(flagged, !schema.orders.empty());
        EXPECT_EQ(QFileInfo::exists(cdx), !schema.orders.empty());
        if (schema.orders.empty())
            continue;
        ++indexed;

        // A key that is one field of a type other than text pads with zeros.
        auto padOf = [&](const std::string& tag) {
            for (const data::OrderDef& o : schema.orders)
                if (o.tag.toUpper().toStdString() == tag)
                    for (const dbf::FieldDef& f : schema.fields)
                        if (o.key.trimmed().compare(QString::fromStdString(f.name), Qt::CaseInsensitive) == 0)
                            return f.type == dbf::FieldType::Character ? ' ' : '\0';
            return ' ';
        };
        const cdxref::File file = cdxref::read(cdx.toStdString(), padOf);
        EXPECT_EQ(file.problem, "");
        const size_t records = testsupport::rawRecords(table).size();
        // Equal counts, together with finding each declared tag by name below, leave no room for
        // an undeclared extra tag.
        ASSERT_EQ(file.tags.size(), schema.orders.size());
        for (const data::OrderDef& o : schema.orders) {
            const cdxref::Tag* tag = file.tag(o.tag.toUpper().toStdString());
            ASSERT_TRUE(tag) << o.tag.toStdString();
            EXPECT_EQ(QString::fromStdString(tag->keyExpr), o.key);
            // One entry is expected for each record, so an order that left records out, by a
            // filter or by unique keys, would fail here.
            EXPECT_EQ(tag->entries.size(), records) << o.tag.toStdString();
            // The dump is compared only for space-padded tags of tables that have rows;
            // zero-padded tags rest on the checks above.
            if (padOf(tag->name) == ' ' && records > 0)
                EXPECT_EQ(testsupport::indexDump(cdx, QString::fromStdString(tag->name)).size(), qsizetype(records))
                    << o.tag.toStdString();
        }
    }
    EXPECT_GT(indexed, 0);
}

TEST_F(FirstStart, TablesAlreadyThereAreLeftAsTheyAre)
{
    const TableSchema* rdclass = catalog.find("rdclass");
    ASSERT_NE(rdclass, nullptr);
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    const QString path = QDir(dataFolder()).filePath("rdclass.dbf");
    dbf::TableFile::create(path.toStdString(), rdclass->fields);
    {
        // The inner block ends the cursor's life before start() runs, so the table is no longer
        // open here when the program comes upon it.
        data::Cursor c("rdclass", path, rdclass, true);
        c.appendBlank();
        c.setValue("class", data::Value::text("OWN"));
    }

    ASSERT_EQ(start(), frame::StartupResult::Started);
    EXPECT_FALSE(report.created.contains("rdclass"));
    // A table that was missing is still made, which shows that the choice is made table by table
    // and not for the folder as a whole.
    EXPECT_TRUE(report.created.contains("rdtype"));
    const QJsonArray rows = readWithDbfread(dataFolder())["rdclass"].toObject()["records"].toArray();
    // Exactly one row means the seed rows neither replaced the existing row nor were added to it.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["class"].toString().trimmed(), "OWN");
}

TEST_F(FirstStart, SavesTheSettingsSoTheNextStartIsNoFirstStart)
{
    ASSERT_EQ(start(), frame::StartupResult::Started);
    ASSERT_TRUE(firstStart);
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("control")));

    // The next start finds the data folder by the saved settings and leaves it alone, even
    // when a table has gone from it meanwhile.
    ASSERT_TRUE(QFile::remove(QDir(dataFolder()).filePath("rdtype.dbf")));
    // A fresh runtime carries nothing over from the first run. The start() helper is not used
    // because it would work on the fixture's globals.
    data::Runtime next;
    frame::Startup again(next.globals(), {dir.path(), {"PC01", "jsmith"}, dir.filePath("no-temp"), kResources, QDate(2026, 12, 22)},
                         catalog);
    frametest::RecordingStartupUi ui(next.globals());
    ASSERT_EQ(again.run(ui), frame::StartupResult::Started);
    EXPECT_FALSE(again.firstStart());
    EXPECT_EQ(again.settingsReport().status, frame::SettingsLoadReport::Status::Loaded);
    EXPECT_TRUE(again.settingsReport().badLines.isEmpty());
    EXPECT_EQ(next.globals().text("cfi"), "data\\");
    // The ten spaces must come back in full, so saving or loading may not trim values.
    EXPECT_EQ(next.globals().text("cfinvloc"), QString(10, ' '));
    // The second start is given a date one day later, so the saved 21 December cannot pass for it.
    EXPECT_EQ(next.globals().date("cfsysdate"), QDate(2026, 12, 22));
    EXPECT_FALSE(QFileInfo::exists(QDir(dataFolder()).filePath("rdtype.dbf")));
    EXPECT_TRUE(seams->messages.isEmpty()) << seams->messages.join("\n").toStdString();
}

TEST_F(FirstStart, StartWithSettingsMakesNoTables)
{
    // A settings file with a single value is enough to make this an ordinary start. The folder it
    // names does not exist, yet the start succeeds and does not create it.
    data::Globals saved;
    saved.set("cfi", data::Value::text("data\\"));
    ASSERT_TRUE(frame::SettingsFile(dir.filePath("control")).save(saved).ok);
    ASSERT_EQ(start(), frame::StartupResult::Started);
    EXPECT_FALSE(firstStart);
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
}

TEST(DataFolderSetup, SeedThatDoesNotFitLeavesItsTableUncreatedAndTheOthersMade)
{
    QTemporaryDir resources;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(resources.path()).mkpath("t"));
    frametest::writeFile(resources.filePath("t/good.tsv"), "code\tdesc\nA\tFirst\nB\tSecond\n");
    // The code is 15 characters long and the field holds 4.
    frametest::writeFile(resources.filePath("t/toolong.tsv"), "code\tdesc\nTOO LONG FOR IT\tx\n");
    frametest::writeFile(resources.filePath("t/badrow.tsv"), "code\tdesc\nA\n");

    // All schemas share the same two fields, so only the seed decides the outcome. No orders are
    // set, so no index files are expected in the folder listing below.
    auto schema = [](const char* name, const char* seed) {
        TableSchema s;
        s.name = QString::fromLatin1(name);
        s.fields = {dbf::FieldDef::character("code", 4), dbf::FieldDef::character("desc", 20)};
        s.seedFile = QString::fromLatin1(seed);
        return s;
    };
    // The order matters: problems are checked by position, as toolong, badrow, noseed. The plain
    // table comes last to show that earlier failures do not stop the run.
    const std::vector<TableSchema> schemas = {schema("good", "t/good.tsv"), schema("toolong", "t/toolong.tsv"),
                                              schema("badrow", "t/badrow.tsv"), schema("noseed", "t/missing.tsv"),
                                              schema("plain", "")};

    const frame::DataFolderReport report =
        frame::DataFolderSetup(resources.path()).createMissingTables(folder.filePath("new/data"), schemas);
    EXPECT_EQ(report.created, (QStringList{"good", "plain"}));
    // Stops the test on a wrong count, since the next lines index into the list.
    ASSERT_EQ(report.problems.size(), 3);
    EXPECT_TRUE(report.problems[0].startsWith("Table toolong was not created")) << report.problems[0].toStdString();
    EXPECT_TRUE(report.problems[1].contains("badrow.tsv, line 2")) << report.problems[1].toStdString();
    EXPECT_TRUE(report.problems[2].contains("t/missing.tsv was not found")) << report.problems[2].toStdString();
    EXPECT_TRUE(report.message().startsWith("The data folder "));

    // Nothing half-made is left behind for the refused tables.
    EXPECT_EQ(QDir(folder.filePath("new/data")).entryList(QDir::Files), (QStringList{"good.dbf", "plain.dbf"}));
    const QJsonObject tables = readWithDbfread(folder.filePath("new/data"));
    EXPECT_EQ(tables["good"].toObject()["records"].toArray().size(), 2);
}

} // namespace
