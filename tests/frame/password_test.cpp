// The access password: the comparison rule (blanks around it and case do not matter, nothing
// else does), the stored salted hash, the screen that tests one entry and closes, the
// start-up that ends on a refusal or skips the screen when no password is set, and changing
// the password without losing the old one when the settings cannot be saved.

#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "frame/password_change_dialog.h"
#include "frame/password_check.h"
#include "frame/password_hash.h"
#include "frame/password_screen.h"
#include "frame/settings_catalog.h"
#include "frame/settings_file.h"
#include "frame_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using data::Value;

// Few rounds: the tests check the rule, not the cost of guessing.
constexpr int kFastIterations = 1000;

void setPassword(data::Globals& g, const QString& password)
{
    const QString hash = password.isEmpty() ? QString() : frame::password::makeHash(password, kFastIterations);
    g.set(frame::kPasswordSetting, Value::text(hash));
    g.set(frame::kPasswordVariable, Value::text(hash));
}

TEST(AccessPasswordRule, BlanksAroundAndCaseAreIgnoredNothingElseIs)
{
    frametest::ScopedSeams seams;
    struct Case {
        const char* entry;
        bool accepted;
    };
    const Case cases[] = {
        {"Secret", true},    {"secret", true},   {"  SECRET  ", true}, {"\tsEcReT ", true},
        {"Secre", false},    {"Secrets", false}, {"", false},          {"   ", false},
        {"Sec ret", false},  {"S3cret", false},
    };
    data::Globals g;
    setPassword(g, "Secret");
    for (const Case& c : cases) {
        forms::Notices::instance().clear();
        EXPECT_EQ(frame::testAccessPassword(g, QString::fromUtf8(c.entry)), c.accepted) << '"' << c.entry << '"';
        EXPECT_EQ(g.logical(frame::kRunNowVariable), c.accepted) << c.entry;
        EXPECT_EQ(forms::Notices::instance().history(),
                  c.accepted ? QStringList() : QStringList{"Sorry - incorrect password"})
            << c.entry;
    }
}

TEST(AccessPasswordRule, WithNoPasswordSetOnlyAnEmptyEntryMatches)
{
    frametest::ScopedSeams seams;
    data::Globals g;
    setPassword(g, "");
    EXPECT_FALSE(frame::accessPasswordRequired(g));
    EXPECT_TRUE(frame::testAccessPassword(g, "   "));
    EXPECT_FALSE(frame::testAccessPassword(g, "x"));
}

TEST(AccessPasswordHash, KeepsNoClearTextAndSaltsEachHash)
{
    const QString a = frame::password::makeHash("Secret", kFastIterations);
    const QString b = frame::password::makeHash("Secret", kFastIterations);
    EXPECT_NE(a, b) << "a new salt for each hash";
    for (const QString& h : {a, b}) {
        EXPECT_TRUE(frame::password::isWellFormed(h));
        EXPECT_FALSE(h.contains("Secret", Qt::CaseInsensitive));
        EXPECT_TRUE(h.startsWith("pbkdf2-sha256$1000$"));
        EXPECT_TRUE(frame::password::matches(" secret ", h));
    }
}

TEST(AccessPasswordHash, DamagedHashMatchesNothing)
{
    const QString good = frame::password::makeHash("Secret", kFastIterations);
    QString otherKey = good;
    otherKey[otherKey.size() - 3] = otherKey[otherKey.size() - 3] == u'A' ? u'B' : u'A';
    const QStringList damaged = {
        "Secret",                                   // a password written in the clear
        good.section('$', 0, 2),                    // cut short
        QString(good).replace("$1000$", "$1$"),     // too few rounds to be ours
        QString(good).replace("$1000$", "$99999999999$"),
        QString(good).replace("pbkdf2-sha256", "md5"),
        otherKey,
    };
    for (const QString& h : damaged)
        EXPECT_FALSE(frame::password::matches("Secret", h)) << h.toStdString();
}

// The screen, driven by keys.
struct PasswordScreen : ::testing::Test {
    data::Runtime runtime;
    frametest::ScopedSeams seams;
    void SetUp() override
    {
        frametest::application();
        setPassword(runtime.globals(), "Secret");
        runtime.globals().set(frame::kRunNowVariable, Value::logical(false));
    }
};

TEST_F(PasswordScreen, ShowsItsCaptionHeadingAndAMaskedTenCharacterField)
{
    frame::AccessPasswordScreen screen(runtime.globals());
    EXPECT_EQ(screen.windowTitle(), "Please Enter Password");
    auto* heading = screen.findChild<QLabel*>("Label1");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "Please Enter password to Begin Program");
    auto* field = screen.findChild<QLineEdit*>("okpass");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->maxLength(), 10);
    EXPECT_TRUE(screen.isModal());
    EXPECT_TRUE(screen.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(screen.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(runtime.globals().text("okpass"), QString(11, ' '));
}

TEST_F(PasswordScreen, EnterOrTabTestsTheEntryOnceAndClosesTheScreen)
{
    struct Case {
        const char* typed;
        Qt::Key leave;
        bool accepted;
    };
    const Case cases[] = {
        {"secret", Qt::Key_Return, true},
        {"SECRET", Qt::Key_Tab, true},
        {"wrong", Qt::Key_Return, false},
        {"secre", Qt::Key_Tab, false},
    };
    for (const Case& c : cases) {
        forms::Notices::instance().clear();
        frame::AccessPasswordScreen screen(runtime.globals());
        screen.show();
        QLineEdit* field = screen.entryField();
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        EXPECT_TRUE(screen.isVisible());
        QTest::keyClick(field, c.leave);
        EXPECT_FALSE(screen.isVisible()) << c.typed << ": closed after the first test";
        EXPECT_EQ(runtime.globals().logical(frame::kRunNowVariable), c.accepted) << c.typed;
        EXPECT_EQ(forms::Notices::instance().history().contains("Sorry - incorrect password"), !c.accepted);
        EXPECT_TRUE(field->text().isEmpty()) << "the entry is not kept";
        EXPECT_EQ(runtime.globals().text("okpass"), QString(11, ' '));

        // No second try within the same opening.
        runtime.globals().set(frame::kRunNowVariable, Value::logical(!c.accepted));
        field->setText("secret");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(runtime.globals().logical(frame::kRunNowVariable), !c.accepted) << "tested once only";
        runtime.globals().set(frame::kRunNowVariable, Value::logical(false));
    }
    EXPECT_FALSE(runtime.globals().has("okpass")) << "released with the screen";
}

TEST_F(PasswordScreen, EscapeOrClosingWithoutAnEntryRefuses)
{
    {
        runtime.globals().set(frame::kRunNowVariable, Value::logical(true));
        frame::AccessPasswordScreen screen(runtime.globals());
        screen.show();
        QTest::keyClick(screen.entryField(), Qt::Key_Escape);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_FALSE(runtime.globals().logical(frame::kRunNowVariable));
    }
    {
        runtime.globals().set(frame::kRunNowVariable, Value::logical(true));
        frame::AccessPasswordScreen screen(runtime.globals());
        screen.show();
        screen.close();
        EXPECT_FALSE(runtime.globals().logical(frame::kRunNowVariable));
    }
}

// Start-up with the password step.
struct PasswordStartup : ::testing::Test {
    QTemporaryDir dir;
    data::Runtime runtime;
    data::TableCatalog catalog;
    frametest::ScopedSeams seams;

    void SetUp() override
    {
        data::paths::setCurrentFolder(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    }

    frame::StartupResult start(std::optional<QString> entry, const QString& password)
    {
        if (!password.isEmpty()) {
            data::Globals saved;
            saved.set(frame::kPasswordSetting, Value::text(frame::password::makeHash(password, kFastIterations)));
            EXPECT_TRUE(frame::SettingsFile(dir.filePath("control")).save(saved).ok);
        }
        frame::Startup startup(runtime.globals(),
                               {dir.path(), {"PC01", "jsmith"}, dir.filePath("no-temp"), QString(), QDate(2026, 12, 21)},
                               catalog);
        frametest::RecordingStartupUi ui(runtime.globals());
        ui.entry = std::move(entry);
        const auto result = startup.run(ui);
        calls = ui.calls;
        return result;
    }
    QStringList calls;
};

TEST_F(PasswordStartup, RightEntryStartsTheApplication)
{
    EXPECT_EQ(start(QString(" secret"), "Secret"), frame::StartupResult::Started);
    EXPECT_EQ(calls, (QStringList{"dress", "password", "start"}));
    EXPECT_TRUE(runtime.globals().logical(frame::kRunNowVariable));
}

TEST_F(PasswordStartup, WrongEntryEndsTheProgramWithTheNoticeKeptInView)
{
    EXPECT_EQ(start(QString("guess"), "Secret"), frame::StartupResult::AccessRefused);
    EXPECT_EQ(calls, (QStringList{"dress", "password"})) << "the application is never started";
    EXPECT_FALSE(runtime.globals().logical(frame::kRunNowVariable));
    EXPECT_TRUE(forms::Notices::instance().history().contains("Sorry - incorrect password"));
    EXPECT_EQ(seams->messages, QStringList{"Please Enter Password|Sorry - incorrect password"});
}

TEST_F(PasswordStartup, DamagedStoredPasswordLetsNoOneInAndSaysWhy)
{
    data::Globals saved;
    saved.set(frame::kPasswordSetting, Value::text("pbkdf2-sha256$1000$bm90IGEgc2FsdA==$c2hvcnQ="));
    ASSERT_TRUE(frame::SettingsFile(dir.filePath("control")).save(saved).ok);
    for (const QString& entry : {QString(), QString("secret"), QString("pbkdf2-sha256$1000$bm90IGEgc2FsdA==$c2hvcnQ=")}) {
        seams->messages.clear();
        EXPECT_EQ(start(entry, QString()), frame::StartupResult::AccessRefused) << entry.toStdString();
        EXPECT_EQ(calls, (QStringList{"dress", "password"}));
        ASSERT_EQ(seams->messages.size(), 1);
        EXPECT_TRUE(seams->messages[0].startsWith("Please Enter Password|Sorry - incorrect password\n\n"));
        EXPECT_TRUE(seams->messages[0].contains("cfpwhash")) << seams->messages[0].toStdString();
    }
}

TEST_F(PasswordStartup, ScreenClosedWithoutAnEntryEndsTheProgram)
{
    EXPECT_EQ(start(std::nullopt, "Secret"), frame::StartupResult::AccessRefused);
    EXPECT_EQ(calls, (QStringList{"dress", "password"}));
}

TEST_F(PasswordStartup, NoPasswordSetSkipsTheScreen)
{
    EXPECT_EQ(start(std::nullopt, QString()), frame::StartupResult::Started);
    EXPECT_EQ(calls, (QStringList{"dress", "start"}));
    EXPECT_TRUE(runtime.globals().logical(frame::kRunNowVariable));
}

// Setting and changing the password.
struct PasswordChange : ::testing::Test {
    QTemporaryDir dir;
    data::Globals g;
    frametest::ScopedSeams seams;
    void SetUp() override { frame::applySettingDefaults(g); }
    QString control() const { return dir.filePath("control"); }
};

TEST_F(PasswordChange, RefusalsChangeNothing)
{
    setPassword(g, "Secret");
    const QString before = g.text(frame::kPasswordSetting);
    struct Case {
        const char* current;
        const char* next;
        const char* repeat;
        frame::PasswordChange expected;
    };
    const Case cases[] = {
        {"wrong", "New", "New", frame::PasswordChange::WrongCurrent},
        {"", "New", "New", frame::PasswordChange::WrongCurrent},
        {"secret", "New", "Nwe", frame::PasswordChange::Mismatch},
        {"secret", "ElevenChars", "ElevenChars", frame::PasswordChange::TooLong},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame::changeAccessPassword(g, c.current, c.next, c.repeat, kFastIterations), c.expected) << c.next;
        EXPECT_EQ(g.text(frame::kPasswordSetting), before);
        EXPECT_EQ(g.text(frame::kPasswordVariable), before);
    }
}

TEST_F(PasswordChange, NewPasswordIsSavedAsAHashAndAskedAtTheNextStart)
{
    frame::SettingsFile file(control());
    const auto outcome = frame::changeAndSaveAccessPassword(g, file, "", " Bridge7 ", "bridge7", kFastIterations);
    ASSERT_TRUE(outcome.done()) << outcome.message().toStdString();
    EXPECT_FALSE(frametest::readFile(control()).contains("ridge7"));

    data::Globals next;
    frame::SettingsFile(control()).load(next);
    next.set(frame::kPasswordVariable, next.get(frame::kPasswordSetting));
    EXPECT_TRUE(frame::accessPasswordRequired(next));
    EXPECT_TRUE(frame::testAccessPassword(next, "BRIDGE7"));

    // Removing it takes the current password, then nothing is asked.
    EXPECT_EQ(frame::changeAccessPassword(g, "bridge7", "", "", kFastIterations), frame::PasswordChange::Removed);
    EXPECT_FALSE(frame::accessPasswordRequired(g));
}

TEST_F(PasswordChange, SaveThatFailsKeepsTheOldPassword)
{
    setPassword(g, "Secret");
    const QString before = g.text(frame::kPasswordSetting);
    frametest::writeFile(dir.filePath("file"), "x");
    frame::SettingsFile blocked(dir.filePath("file/control"));

    const auto outcome = frame::changeAndSaveAccessPassword(g, blocked, "secret", "New", "New", kFastIterations);
    EXPECT_FALSE(outcome.done());
    EXPECT_TRUE(outcome.message().contains("The access password is unchanged.")) << outcome.message().toStdString();
    EXPECT_EQ(g.text(frame::kPasswordSetting), before);
    EXPECT_TRUE(frame::testAccessPassword(g, "secret"));
}

TEST_F(PasswordChange, DialogSavesOnOkAndSaysWhyOnARefusal)
{
    frametest::application();
    frame::SettingsFile file(control());
    setPassword(g, "Secret");
    frame::PasswordChangeDialog dialog(g, file);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Set Access Password");
    for (QLineEdit* f : {dialog.currentField(), dialog.newField(), dialog.repeatField()})
        EXPECT_EQ(f->echoMode(), QLineEdit::Password);

    dialog.currentField()->setText("nope");
    dialog.newField()->setText("Culvert");
    dialog.repeatField()->setText("Culvert");
    dialog.tryChange();
    EXPECT_TRUE(dialog.isVisible()) << "stays open on a refusal";
    ASSERT_EQ(seams->messages.size(), 1);
    EXPECT_TRUE(seams->messages[0].contains("current password is not correct"));
    EXPECT_TRUE(dialog.newField()->text().isEmpty()) << "typed passwords are not kept";

    dialog.currentField()->setText("SECRET");
    dialog.newField()->setText("Culvert");
    dialog.repeatField()->setText("culvert");
    dialog.tryChange();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(frame::password::matches("culvert", g.text(frame::kPasswordSetting)));
    EXPECT_TRUE(frametest::readFile(control()).contains("cfpwhash\tC\tpbkdf2-sha256$"));
}

} // namespace
