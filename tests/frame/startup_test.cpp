// The start-up program: its order, the start-up values it sets, what it does with a settings
// file it cannot fully read, the backdrop of getmain, and the marker files' paths.

#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "frame/error_log.h"
#include "frame/markers.h"
#include "frame/settings_file.h"
#include "frame/startup.h"
#include "frame/startup_backdrop.h"
#include "frame_test_support.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using data::Value;

struct StartupFixture : ::testing::Test {
    QTemporaryDir dir;
    QTemporaryDir temp;   // the system's temporary folder, as the backdrop sees it
    data::Runtime runtime;
    data::TableCatalog catalog;
    frametest::ScopedSeams seams;

    void SetUp() override { data::paths::setCurrentFolder(dir.path()); }

    frame::StartupResult start(frametest::RecordingStartupUi& ui)
    {
        frame::Startup startup(runtime.globals(), {dir.path(), {"PC01", "jsmith"}, temp.path(), QString(), QDate(2026, 12, 21)},
                               catalog);
        return startup.run(ui);
    }
    void saveSettings(const data::Globals& g) { ASSERT_TRUE(frame::SettingsFile(dir.filePath("control")).save(g).ok); }
};

TEST_F(StartupFixture, RestoresSettingsAndSetsTheStartUpValues)
{
    data::Globals saved;
    saved.set("cfi", Value::text("ROADS\\DATA\\"));
    saved.set("cfcompany", Value::text("Orvel County Engineer"));
    saved.set("cfsysdate", Value::date(QDate(2019, 5, 1)));
    saved.set("cfinvloc", Value::text("YARD 2    "));
    saveSettings(saved);
    ASSERT_TRUE(QDir(dir.path()).mkpath("roads/data")) << "found whatever the case of its name";

    frametest::RecordingStartupUi ui(runtime.globals());
    ASSERT_EQ(start(ui), frame::StartupResult::Started);
    EXPECT_EQ(ui.calls, (QStringList{"dress", "start"}));
    EXPECT_TRUE(seams->messages.isEmpty()) << seams->messages.join("\n").toStdString();

    const data::Globals& g = runtime.globals();
    EXPECT_EQ(g.text("cfi"), "ROADS\\DATA\\");
    EXPECT_EQ(g.text("cfcompany"), "Orvel County Engineer");
    EXPECT_EQ(g.text("cfinvloc"), "YARD 2    ");
    EXPECT_EQ(g.date("cfsysdate"), QDate(2026, 12, 21)) << "today, whatever the file remembered";
    EXPECT_EQ(g.text("nrxmodule"), "NRXH");
    EXPECT_EQ(g.text("curapp"), "H");
    EXPECT_TRUE(g.logical("RUNNOW"));
    EXPECT_GT(g.get("chk").asNumber().toDouble(), 0);
    // Settings the file lacked have their defaults.
    EXPECT_EQ(g.text("cfbtitle"), QString(15, ' '));
    EXPECT_EQ(g.text("cfsysdrv"), "");
    // The lock file is the module code, the machine identity and ".dbf".
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("NRXHPC01 # jsmith.dbf")));
    // Exact comparison stays off in the shared set until a crash selection screen turns it on.
    EXPECT_FALSE(runtime.shared().exact());
}

TEST_F(StartupFixture, DamagedLinesAreToldOnceAndTheRestOfTheSettingsHold)
{
    frametest::writeFile(dir.filePath("control"), "cfi\tC\tROADS\\\ncfcompany\tQ\tOrvel\ncfsysdate\tD\tyesterday\n");
    const QByteArray before = frametest::readFile(dir.filePath("control"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("ROADS"));

    frametest::RecordingStartupUi ui(runtime.globals());
    ASSERT_EQ(start(ui), frame::StartupResult::Started);
    ASSERT_EQ(seams->messages.size(), 1) << seams->messages.join("\n").toStdString();
    EXPECT_TRUE(seams->messages[0].startsWith("Settings|Some lines of the settings file control could not be read"));
    EXPECT_TRUE(seams->messages[0].contains("line 2:"));
    EXPECT_TRUE(seams->messages[0].contains("line 3:"));
    EXPECT_EQ(runtime.globals().text("cfi"), "ROADS\\");
    EXPECT_EQ(runtime.globals().date("cfsysdate"), QDate(2026, 12, 21));
    EXPECT_EQ(frametest::readFile(dir.filePath("control")), before) << "start-up never rewrites the file";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data"))) << "a damaged file is no first start";
}

TEST_F(StartupFixture, UnreadableSettingsFileStartsOnDefaultsAndIsNeverOverwritten)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("control"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    frametest::RecordingStartupUi ui(runtime.globals());
    frame::Startup startup(runtime.globals(), {dir.path(), {"PC01", "jsmith"}, temp.path(), QString(), QDate(2026, 12, 21)},
                           catalog);
    ASSERT_EQ(startup.run(ui), frame::StartupResult::Started);
    ASSERT_EQ(seams->messages.size(), 1);
    EXPECT_TRUE(seams->messages[0].contains("could not be read")) << seams->messages[0].toStdString();
    EXPECT_EQ(runtime.globals().text("cfi"), "data\\");
    EXPECT_FALSE(startup.firstStart());
    EXPECT_FALSE(startup.settingsFile().save(runtime.globals()).ok);
}

TEST_F(StartupFixture, MissingDataFolderIsToldAndLoggedButTheProgramStillStarts)
{
    data::Globals saved;
    saved.set("cfsysdrv", Value::text("G:\\"));
    saved.set("cfi", Value::text("ROADS\\DATA\\   "));
    saveSettings(saved);
    frame::ErrorLog log(dir.filePath("errorlog.txt"));
    frame::ErrorLog::install(&log);

    frametest::RecordingStartupUi ui(runtime.globals());
    const frame::StartupResult result = start(ui);
    frame::ErrorLog::install(nullptr);
    ASSERT_EQ(result, frame::StartupResult::Started);
    EXPECT_EQ(ui.calls, (QStringList{"dress", "start"})) << "settings must stay reachable to mend the location";
    ASSERT_EQ(seams->messages.size(), 1);
    EXPECT_TRUE(seams->messages[0].startsWith("Data Folder|The data folder ")) << seams->messages[0].toStdString();
    EXPECT_TRUE(seams->messages[0].contains("Data Location \"ROADS\\DATA\\\"")) << seams->messages[0].toStdString();
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries()[0].kind, "Data folder");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("G:"))) << "nothing is made where the settings point";
}

TEST_F(StartupFixture, BackdropFollowsNopicThenThePicture)
{
    struct Case {
        bool nopic;
        bool picture;
        frame::Backdrop expected;
    };
    const Case cases[] = {
        {true, true, frame::Backdrop::MakersTitle},
        {true, false, frame::Backdrop::MakersTitle},
        {false, true, frame::Backdrop::Picture},
        {false, false, frame::Backdrop::Nothing},
    };
    for (const Case& c : cases) {
        QFile::remove(dir.filePath("nopic"));
        QFile::remove(temp.filePath("NRX.bmp"));
        if (c.nopic)
            frametest::writeFile(dir.filePath("nopic"), "");
        if (c.picture)
            frametest::writeFile(temp.filePath("NRX.bmp"), "");
        data::Runtime fresh;
        frame::Startup startup(fresh.globals(), {dir.path(), {"PC09", "x"}, temp.path(), QString(), QDate(2026, 12, 21)},
                               catalog);
        frametest::RecordingStartupUi ui(fresh.globals());
        startup.restoreSettings();
        ASSERT_TRUE(startup.getmain(ui));
        EXPECT_EQ(ui.backdrop, c.expected) << c.nopic << c.picture;
        EXPECT_EQ(ui.picture.isEmpty(), !c.picture);
    }
}

TEST(Backdrop, PictureFillsTheDisplayOnceTheTitleFollowsNopic)
{
    frametest::application();
    QTemporaryDir temp;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(temp.filePath("NRX.bmp")));

    QMainWindow window;
    window.setWindowTitle("Road Office");
    const QString picture = frame::findBackdropPicture(temp.path());
    ASSERT_FALSE(picture.isEmpty());
    frame::applyBackdrop(window, frame::Backdrop::Picture, picture);
    frame::applyBackdrop(window, frame::Backdrop::Picture, picture);
    const auto images = window.findChildren<QLabel*>("imgFrontpic");
    ASSERT_EQ(images.size(), 1) << "running the step twice leaves one picture";
    const QSize display = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(images[0]->geometry(), QRect(QPoint(0, 0), display));
    EXPECT_TRUE(images[0]->hasScaledContents()) << "stretched, not kept in proportion";
    EXPECT_EQ(window.windowTitle(), "Road Office");

    QMainWindow plain;
    frame::applyBackdrop(plain, frame::Backdrop::MakersTitle, QString());
    EXPECT_EQ(plain.windowTitle(), "Halvorn, Inc.");
    EXPECT_TRUE(plain.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(plain.findChild<QLabel*>("imgFrontpic"), nullptr);
}

TEST(Markers, PathsFollowTheirFolderRules)
{
    data::Globals g;
    g.set("cfsysdrv", Value::text("F:\\"));
    g.set("cfsysdir", Value::text("NRX\\"));
    g.set("cfi", Value::text("ROADS\\DATA\\"));
    struct Case {
        frame::Marker marker;
        const char* path;
    };
    const Case cases[] = {
        {frame::Marker::Nopic, "nopic"},
        {frame::Marker::Maxk, "F:\\maxk"},
        {frame::Marker::Capslock, "F:\\capslock"},
        {frame::Marker::Rightj, "F:\\NRX\\ROADS\\DATA\\rightj"},
        {frame::Marker::Rightb, "F:\\NRX\\ROADS\\DATA\\rightb"},
        {frame::Marker::Ursko, "F:\\NRX\\ROADS\\DATA\\ursko"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame::markerPath(c.marker, g), QString::fromLatin1(c.path)) << c.path;
}

TEST(Markers, PresenceIsFoundWhateverTheCaseOfTheFileName)
{
    QTemporaryDir current;
    QTemporaryDir program;
    data::paths::setCurrentFolder(current.path());
    data::Globals g;
    g.set("cfsysdrv", Value::text(program.path() + "/"));
    g.set("cfsysdir", Value::text("sys\\"));
    g.set("cfi", Value::text("data\\"));
    ASSERT_TRUE(QDir(program.path()).mkpath("SYS/Data"));

    for (frame::Marker m : {frame::Marker::Nopic, frame::Marker::Maxk, frame::Marker::Ursko})
        EXPECT_FALSE(frame::markerPresent(m, g));
    frametest::writeFile(current.filePath("NOPIC"), "");
    frametest::writeFile(program.filePath("maxk"), "");
    frametest::writeFile(program.filePath("SYS/Data/URSKO"), "");
    for (frame::Marker m : {frame::Marker::Nopic, frame::Marker::Maxk, frame::Marker::Ursko})
        EXPECT_TRUE(frame::markerPresent(m, g)) << frame::markerFileName(m).toStdString();
    EXPECT_FALSE(frame::markerPresent(frame::Marker::Capslock, g));
}

} // namespace
