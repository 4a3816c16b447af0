// The System Variables screen over a program folder of its own: what Confirm makes of the Data
// Location, the markers and caps lock, the settings file it rewrites, Abort, the doubtful data
// folders it asks about, a settings file that cannot be written, and the folder picker.

#include "frame_test_support.h"

#include "data/globals.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "dbf/table_file.h"
#include "frame/caps_lock.h"
#include "frame/settings_catalog.h"
#include "frame/settings_file.h"
#include "frame/system_variables.h"
#include "frame/system_variables_screen.h"
#include "support/notice_text.h"
#include "support/screen_pictures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace {

using data::Value;
using frame::SystemVariables;
using Result = SystemVariables::ConfirmOutcome::Result;

class RecordingCapsLock : public frame::CapsLock {
public:
    explicit RecordingCapsLock(QList<bool>& calls, bool works) : calls_(calls), works_(works) {}
    bool set(bool on) override
    {
        calls_.append(on);
        return works_;
    }

private:
    QList<bool>& calls_;
    bool works_;
};

class SystemVariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frametest::application();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data")));
        data::TableCatalog::instance().clear();
        data::TableSchema known;
        known.name = QStringLiteral("rdmast");
        data::TableCatalog::instance().add(known);
        data::Runtime::install(&runtime_);
        data::paths::setCurrentFolder(dir_.path());
        frame::applySettingDefaults(globals());
        // The program folder is the test's folder; the data folder below it.
        globals().set(QStringLiteral("cfsysdrv"), Value::text(dir_.path() + QLatin1Char('/')));
        globals().set(QStringLiteral("cfi"), Value::text(QStringLiteral("data\\")));
        globals().set(QStringLiteral("cfcompany"), Value::text(QStringLiteral("Orvel County Engineer")));
        globals().set(QStringLiteral("cfinvloc"), Value::text(QStringLiteral("YARD 2    ")));
        tableIn(QStringLiteral("data"));
        settings_ = std::make_unique<frame::SettingsFile>(pathIn(QStringLiteral("control")));
        frame::SettingsFile::install(settings_.get());
        frame::CapsLock::install(std::make_unique<RecordingCapsLock>(capsCalls_, true));
    }
    void TearDown() override
    {
        frame::CapsLock::install(nullptr);
        frame::SettingsFile::install(nullptr);
        data::Runtime::install(nullptr);
        data::TableCatalog::instance().clear();
    }

    data::Globals& globals() { return runtime_.globals(); }
    QString pathIn(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QString setting(const char* name) { return globals().text(QString::fromLatin1(name)); }
    bool exists(const QString& name) const { return QFileInfo::exists(pathIn(name)); }
    void tableIn(const QString& folder)
    {
        QDir(dir_.path()).mkpath(folder);
        dbf::TableFile::create(QDir(pathIn(folder)).filePath(QStringLiteral("rdmast.dbf")).toStdString(),
                               {dbf::FieldDef::character("route", 7)});
    }
    // Confirms with the working values as they stand; questions are answered by `yes`.
    SystemVariables::ConfirmOutcome confirm(SystemVariables& v, bool yes = true)
    {
        return v.confirm([&](const QString& q) {
            questions_.append(q);
            return yes;
        });
    }

    frametest::ScopedSeams seams_;
    data::Runtime runtime_;
    QTemporaryDir dir_;
    std::unique_ptr<frame::SettingsFile> settings_;
    QList<bool> capsCalls_;
    QStringList questions_;
};

TEST_F(SystemVariablesTest, ConfirmEndsTheDataLocationWithABackslashAndCopiesItToEveryFolderSetting)
{
    struct Case {
        QString typed;
        QString saved;  // empty: refused
    };
    const QString of44 = QStringLiteral("data\\") + QString(39, QLatin1Char('A'));
    const QString of45 = QStringLiteral("data\\") + QString(40, QLatin1Char('A'));
    const QString of45WithBackslash = QStringLiteral("data\\") + QString(39, QLatin1Char('A')) + QLatin1Char('\\');
    const Case cases[] = {
        {QStringLiteral("data"), QStringLiteral("data\\")},
        {QStringLiteral("data\\   "), QStringLiteral("data\\")},
        {QString(), QStringLiteral("\\")},
        {of44, of44 + QLatin1Char('\\')},
        {of45WithBackslash, of45WithBackslash},
        {of45, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        globals().set(QStringLiteral("cfi"), Value::text(QStringLiteral("data\\")));
        QFile::remove(pathIn(QStringLiteral("control")));
        SystemVariables v(globals());
        v.setDataLocation(c.typed);
        const auto outcome = confirm(v);
        if (c.saved.isEmpty()) {
            EXPECT_EQ(outcome.result, Result::Refused);
            EXPECT_TRUE(outcome.message.contains(QStringLiteral("backslash")));
            EXPECT_EQ(setting("cfi"), QStringLiteral("data\\"));
            EXPECT_FALSE(exists(QStringLiteral("control")));
            continue;
        }
        ASSERT_EQ(outcome.result, Result::Saved);
        for (const QString& name : SystemVariables::folderSettings()) {
            EXPECT_EQ(globals().text(name), c.saved) << name.toStdString();
            EXPECT_EQ(globals().text(SystemVariables::workingName(name)), c.saved.leftJustified(45, QLatin1Char(' ')));
        }
    }
}

TEST_F(SystemVariablesTest, ConfirmRewritesTheSettingsFileWithEveryCfSettingAndKeepsTheBackupFolderAsItWas)
{
    frametest::writeFile(pathIn(QStringLiteral("control")), "cfphone\tC\tOLD\n");
    const QString backup = QStringLiteral("\\\\server\\backup\\") + QString(40, QLatin1Char('B'));
    globals().set(QStringLiteral("cfbakdrv"), Value::text(backup + QStringLiteral("   ")));
    globals().set(QStringLiteral("cfphone"), Value::text(QStringLiteral("555-0100")));
    {
        SystemVariables v(globals());
        ASSERT_EQ(confirm(v).result, Result::Saved);
    }
    EXPECT_EQ(setting("cfbakdrv"), backup) << "only its trailing blanks go, nothing is cut";

    data::Globals restored;
    const frame::SettingsLoadReport report = frame::SettingsFile(pathIn(QStringLiteral("control"))).load(restored);
    ASSERT_EQ(report.status, frame::SettingsLoadReport::Status::Loaded);
    EXPECT_TRUE(report.badLines.isEmpty());
    for (const QString& name : globals().namesWithPrefix(QStringLiteral("cf")))
        EXPECT_EQ(restored.find(name), globals().find(name)) << name.toStdString();
    EXPECT_EQ(restored.text(QStringLiteral("cfinvloc")), QStringLiteral("YARD 2    "));
    EXPECT_EQ(restored.text(QStringLiteral("cfphone")), QStringLiteral("555-0100"));
    EXPECT_TRUE(questions_.isEmpty()) << "the data folder holds the tables";
}

TEST_F(SystemVariablesTest, AbortKeepsTheTypedPhoneForTheRunButWritesNothing)
{
    frametest::writeFile(pathIn(QStringLiteral("control")), "cfphone\tC\tOLD\n");
    frame::SystemVariablesScreen screen;
    screen.show();
    auto* phone = screen.findChild<QLineEdit*>(QStringLiteral("txtCfphone14"));
    auto* location = screen.findChild<QLineEdit*>(QStringLiteral("txtMcfi117"));
    ASSERT_TRUE(phone && location);
    EXPECT_EQ(phone->maxLength(), 40);
    EXPECT_EQ(location->maxLength(), 45);
    phone->setFocus();
    QTest::keyClicks(phone, QStringLiteral("419 555 0100 ext"));
    location->setFocus();
    location->selectAll();
    QTest::keyClicks(location, QStringLiteral("elsewhere"));
    screen.findChild<QPushButton*>(QStringLiteral("cmdabort"))->click();

    EXPECT_EQ(setting("cfphone"), QStringLiteral("419 555 0100 EXT")) << "upper case as typed, in force at once";
    EXPECT_EQ(setting("cfi"), QStringLiteral("data\\")) << "the Data Location changes nothing until Confirm";
    EXPECT_FALSE(globals().has(QStringLiteral("mcfi1"))) << "the working values go with the screen";
    EXPECT_EQ(frametest::readFile(pathIn(QStringLiteral("control"))), QByteArray("cfphone\tC\tOLD\n"));
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(SystemVariablesTest, TypedLocationIsUpperCasedAndSavedThroughTheScreen)
{
    auto screen = std::make_unique<frame::SystemVariablesScreen>();
    bool saved = false;
    QObject::connect(screen.get(), &frame::SystemVariablesScreen::settingsSaved, [&] { saved = true; });
    screen->show();
    auto* location = screen->findChild<QLineEdit*>(QStringLiteral("txtMcfi117"));
    EXPECT_EQ(location->text(), QStringLiteral("data\\"));
    location->setFocus();
    location->selectAll();
    QTest::keyClicks(location, QStringLiteral("c:\\roads\\data"));
    seams_->answers = {forms::MessageAnswer::Yes};
    screen->findChild<QPushButton*>(QStringLiteral("cmdconfirm"))->click();

    EXPECT_TRUE(saved);
    EXPECT_FALSE(screen->isVisible());
    for (const QString& name : SystemVariables::folderSettings())
        EXPECT_EQ(globals().text(name), QStringLiteral("C:\\ROADS\\DATA\\")) << name.toStdString();
    ASSERT_EQ(seams_->messages.size(), 1) << "C:\\ROADS\\DATA\\ does not exist here, so Confirm asked first";
    EXPECT_TRUE(seams_->messages.first().contains(QStringLiteral("does not exist")));
    EXPECT_TRUE(exists(QStringLiteral("control")));
}

TEST_F(SystemVariablesTest, ADoubtfulDataFolderIsSavedOnlyWhenTheUserSaysSo)
{
    QDir(dir_.path()).mkpath(QStringLiteral("empty"));
    struct Case {
        QString location;
        QString question;  // empty: none asked
    };
    const Case cases[] = {
        {QStringLiteral("missing\\"), QStringLiteral("does not exist")},
        {QStringLiteral("empty\\"), QStringLiteral("holds none of the program's tables")},
        {QStringLiteral("DATA\\"), QString()},
    };
    for (const Case& c : cases) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(c.location.toStdString() + (yes ? " yes" : " no"));
            globals().set(QStringLiteral("cfi"), Value::text(QStringLiteral("data\\")));
            QFile::remove(pathIn(QStringLiteral("control")));
            questions_.clear();
            SystemVariables v(globals());
            v.setDataLocation(c.location);
            const auto outcome = confirm(v, yes);
            if (c.question.isEmpty()) {
                EXPECT_TRUE(questions_.isEmpty());
                EXPECT_EQ(outcome.result, Result::Saved);
                continue;
            }
            ASSERT_EQ(questions_.size(), 1);
            EXPECT_TRUE(questions_.first().contains(c.question)) << questions_.first().toStdString();
            EXPECT_EQ(outcome.result, yes ? Result::Saved : Result::Kept);
            EXPECT_EQ(setting("cfi"), yes ? c.location : QStringLiteral("data\\"));
            EXPECT_EQ(exists(QStringLiteral("control")), yes);
        }
    }
}

TEST_F(SystemVariablesTest, ASettingsFileThatCannotBeWrittenLeavesEverySettingAndKeepsTheScreenOpen)
{
    frame::SettingsFile nowhere(pathIn(QStringLiteral("no-such-folder/control")));
    frame::SettingsFile::install(&nowhere);
    globals().set(QStringLiteral("cfbakdrv"), Value::text(QStringLiteral("B:\\   ")));
    frame::SystemVariablesScreen screen;
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen)); // its notice bar shows from here on
    screen.variables().setDataLocation(QStringLiteral("data\\sub"));
    screen.variables().setWindowSize(SystemVariables::kMaximized);
    EXPECT_FALSE(screen.confirm());

    EXPECT_TRUE(screen.isVisible());
    const QString said = testsupport::noticeShownIn(screen);
    EXPECT_TRUE(said.contains(QStringLiteral("could not be saved"))) << said.toStdString();
    EXPECT_EQ(forms::Notices::instance().last(), said);
    EXPECT_EQ(testsupport::labelsShowing(screen, said), 1) << "said once, on the notice bar";
    EXPECT_EQ(setting("cfi"), QStringLiteral("data\\"));
    EXPECT_EQ(setting("cfz"), QStringLiteral("data\\"));
    EXPECT_EQ(setting("cfbakdrv"), QStringLiteral("B:\\   "));
    EXPECT_FALSE(exists(QStringLiteral("maxk"))) << "no marker for settings that were not saved";
    frame::SettingsFile::install(settings_.get());
}

TEST_F(SystemVariablesTest, MarkersFollowTheChoicesAndCapsLockIsSwitched)
{
    frametest::writeFile(pathIn(QStringLiteral("data/markfile")), "marker source");
    {
        SystemVariables v(globals());
        EXPECT_EQ(v.windowSize(), SystemVariables::kNormal);
        EXPECT_EQ(v.capsLockChoice(), SystemVariables::kNo);
        v.setWindowSize(SystemVariables::kMaximized);
        v.setCapsLockChoice(SystemVariables::kYes);
        const auto outcome = confirm(v);
        ASSERT_EQ(outcome.result, Result::Saved);
        EXPECT_TRUE(outcome.notices.isEmpty());
    }
    EXPECT_EQ(frametest::readFile(pathIn(QStringLiteral("maxk"))), QByteArray("marker source"));
    EXPECT_TRUE(exists(QStringLiteral("capslock")));
    EXPECT_EQ(capsCalls_, QList<bool>{true});
    {
        SystemVariables v(globals());
        EXPECT_EQ(v.windowSize(), SystemVariables::kMaximized) << "the screen shows what the markers say";
        EXPECT_EQ(v.capsLockChoice(), SystemVariables::kYes);
        v.setWindowSize(SystemVariables::kNormal);
        v.setCapsLockChoice(SystemVariables::kNo);
        ASSERT_EQ(confirm(v).result, Result::Saved);
    }
    EXPECT_FALSE(exists(QStringLiteral("maxk")));
    EXPECT_FALSE(exists(QStringLiteral("capslock")));
    EXPECT_EQ(capsCalls_, (QList<bool>{true, false}));
    {
        // Normal with no marker: nothing to remove and nothing said.
        SystemVariables v(globals());
        const auto outcome = confirm(v);
        EXPECT_EQ(outcome.result, Result::Saved);
        EXPECT_TRUE(outcome.notices.isEmpty());
        EXPECT_FALSE(exists(QStringLiteral("maxk")));
    }
}

TEST_F(SystemVariablesTest, WithoutAMarkerSourceTheMarkersAreMadeEmptyAndADesktopWithoutCapsLockControlIsSaid)
{
    frame::CapsLock::install(std::make_unique<RecordingCapsLock>(capsCalls_, false));
    SystemVariables v(globals());
    v.setWindowSize(SystemVariables::kMaximized);
    v.setCapsLockChoice(SystemVariables::kYes);
    const auto outcome = confirm(v);
    ASSERT_EQ(outcome.result, Result::Saved);
    EXPECT_TRUE(exists(QStringLiteral("maxk")));
    EXPECT_EQ(QFileInfo(pathIn(QStringLiteral("maxk"))).size(), 0);
    EXPECT_TRUE(exists(QStringLiteral("capslock"))) << "the choice is kept";
    ASSERT_EQ(outcome.notices.size(), 1);
    EXPECT_TRUE(outcome.notices.first().contains(QStringLiteral("does not let the program")));
    EXPECT_FALSE(outcome.markersFailed);
}

TEST_F(SystemVariablesTest, TheFolderPickersChoiceIsWrittenAsTheDataLocationInsideTheProgramFolder)
{
    frame::SystemVariablesScreen screen;
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen)); // its notice bar shows from here on
    auto* location = screen.findChild<QLineEdit*>(QStringLiteral("txtMcfi117"));
    const QString inside = QDir(pathIn(QStringLiteral("data"))).absolutePath();
    const QString outside = QDir::rootPath() + QStringLiteral("elsewhere/data");

    seams_->folders = {inside};
    screen.selectDirectory();
    EXPECT_EQ(location->text(), QStringLiteral("data\\")) << "the part after cfsysdrv, ending with a backslash";

    seams_->folders = {outside};
    screen.selectDirectory();
    EXPECT_EQ(location->text(), QStringLiteral("data\\")) << "a folder outside the program folder is refused";
    EXPECT_TRUE(testsupport::noticeShownIn(screen).contains(QStringLiteral("not inside the program folder")));

    seams_->folders = {inside + QLatin1Char('/') + QString(50, QLatin1Char('x'))};
    screen.selectDirectory();
    EXPECT_EQ(location->text(), QStringLiteral("data\\"));
    EXPECT_TRUE(testsupport::noticeShownIn(screen).contains(QStringLiteral("longer than the 45 characters")));

    seams_->folders = {};
    screen.selectDirectory();
    EXPECT_EQ(location->text(), QString()) << "a cancelled picker empties the field, as it always did";

    // Without a program folder the whole path is the Data Location, in the settings' path text.
    globals().set(QStringLiteral("cfsysdrv"), Value::text(QString()));
    const SystemVariables::PickedFolder whole = screen.variables().locationFromFolder(QStringLiteral("/srv/roads/data"));
    ASSERT_TRUE(whole.location);
    EXPECT_EQ(*whole.location, QStringLiteral("\\srv\\roads\\data\\"));
    EXPECT_EQ(data::paths::toFileSystem(*whole.location + QStringLiteral("rdmast.dbf")),
              QStringLiteral("/srv/roads/data/rdmast.dbf"));
}

TEST_F(SystemVariablesTest, ScreenShowsEveryFieldWholeAtBothWindowSizes)
{
    globals().set(QStringLiteral("cfaddr1"), Value::text(QStringLiteral("1200 County Garage Rd")));
    frame::SystemVariablesScreen screen;
    screen.show();
    QTest::qWaitForWindowExposed(&screen);
    EXPECT_TRUE(screen.findChild<QLineEdit*>(QStringLiteral("txtCfcompan11"))->isReadOnly());
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("txtCfcompan11"))->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(screen.findChild<QComboBox*>(QStringLiteral("mcfwin"))->count(), 2);
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024), QSize(620, 330)}) {
        SCOPED_TRACE(size.width());
        screen.resize(size);
        QApplication::processEvents();
        testsupport::expectWholeScreen(screen, pathIn(QString()),
                                       QStringLiteral("sysvars-%1x%2").arg(size.width()).arg(size.height()));
    }
}

} // namespace
