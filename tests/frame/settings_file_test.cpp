// The settings: one table of every cf global with its type, width and default, and the
// settings file `control` that saves and restores them whole, keeps what it cannot read out of
// the way without losing the rest, and never loses what is already saved.

#include "data/globals.h"
#include "frame/settings_catalog.h"
#include "frame/settings_file.h"
#include "frame_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using data::Value;
using frame::SettingsFile;
using frame::SettingsLoadReport;

Value num(int64_t units, int scale) { return Value::number(dbf::Decimal::fromUnits(units, scale)); }

TEST(SettingsCatalog, HoldsEverySettingWithItsTypeAndWidth)
{
    struct Expected {
        const char* name;
        Value::Type type;
        int width;
    };
    const Expected expected[] = {
        {"cfsysdrv", Value::Type::Text, 0},  {"cfi", Value::Type::Text, 45},       {"cfb", Value::Type::Text, 45},
        {"cfc", Value::Type::Text, 45},      {"cfs", Value::Type::Text, 45},       {"cfg", Value::Type::Text, 45},
        {"cfbu", Value::Type::Text, 45},     {"cff", Value::Type::Text, 45},       {"cft", Value::Type::Text, 45},
        {"cfm", Value::Type::Text, 45},      {"cfv", Value::Type::Text, 45},       {"cfz", Value::Type::Text, 45},
        {"cfbakdrv", Value::Type::Text, 45}, {"cfsysdir", Value::Type::Text, 0},   {"cfcompany", Value::Type::Text, 0},
        {"cfaddr1", Value::Type::Text, 0},   {"cfaddr2", Value::Type::Text, 0},    {"cfphone", Value::Type::Text, 40},
        {"cffax", Value::Type::Text, 40},    {"cfsysdate", Value::Type::Date, 8},  {"cfinvloc", Value::Type::Text, 10},
        {"cfmatp", Value::Type::Text, 0},    {"cfeqpp", Value::Type::Text, 0},     {"cfbtitle", Value::Type::Text, 15},
    };
    for (const Expected& e : expected) {
        const frame::SettingDef* def = frame::findSetting(QString::fromLatin1(e.name).toUpper());
        ASSERT_NE(def, nullptr) << e.name;
        EXPECT_EQ(def->type, e.type) << e.name;
        EXPECT_EQ(def->width, e.width) << e.name;
        EXPECT_EQ(def->defaultValue.type(), e.type) << e.name << ": the default has the setting's type";
        if (e.type == Value::Type::Text && e.width > 0)
            EXPECT_LE(def->defaultValue.asText().size(), e.width) << e.name;
    }
    for (const frame::SettingDef& d : frame::settingDefinitions())
        EXPECT_TRUE(d.name.startsWith("cf")) << d.name.toStdString() << " would not be saved";
}

TEST(SettingsCatalog, DefaultsFillWhatIsMissingOrOfTheWrongTypeAndKeepTheRest)
{
    data::Globals g;
    g.set("cfcompany", Value::text("Orvel County Engineer"));
    g.set("cfsysdate", Value::text("not a date"));
    frame::applySettingDefaults(g);

    EXPECT_EQ(g.text("cfcompany"), "Orvel County Engineer");
    EXPECT_EQ(g.get("cfsysdate").type(), Value::Type::Date);
    // A new installation keeps its tables in data\ under the current folder.
    EXPECT_EQ(g.text("cfsysdrv"), "");
    EXPECT_EQ(g.text("cfi"), "data\\");
    // All blanks at the width: every inventory location, and a blank bonus title.
    EXPECT_EQ(g.text("cfinvloc"), QString(10, ' '));
    EXPECT_EQ(g.text("cfbtitle"), QString(15, ' '));
    EXPECT_EQ(g.text(frame::kPasswordSetting), "") << "no password until one is set";
}

struct ControlFile : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath("control"); }
};

TEST_F(ControlFile, EveryTypeComesBackAsSavedBlanksAndAllAndOnlyCfGlobalsAreWritten)
{
    data::Globals saved;
    const std::vector<std::pair<QString, Value>> values = {
        {"cfi", Value::text("ROADS\\DATA\\")},
        {"cfinvloc", Value::text(QString(10, ' '))},
        {"cfbtitle", Value::text("  Bonus  ")},
        {"cfcompany", Value::text("")},
        {"cfaddr1", Value::text("Tab\there, 100% sure\nsecond line\r\\end")},
        {"cfaddr2", Value::text(QString::fromUtf8("Straße 5 – Süd"))},
        {"cfsysdate", Value::date(QDate(2026, 12, 21))},
        {"cfolddate", Value::date(QDate())},
        {"cfrate", num(-1250, 2)},
        {"cfcount", num(0, 0)},
        {"cfon", Value::logical(true)},
        {"cfoff", Value::logical(false)},
        {"CFMixedCase", Value::text("kept by name")},
    };
    for (const auto& [name, value] : values)
        saved.set(name, value);
    saved.set("curapp", Value::text("H"));
    saved.set("XXPWENTER", Value::text("secret"));
    saved.set("mcfi1", Value::text("C:\\"));

    SettingsFile file(path());
    const auto result = file.save(saved);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    data::Globals restored;
    const SettingsLoadReport report = SettingsFile(path()).load(restored);
    EXPECT_EQ(report.status, SettingsLoadReport::Status::Loaded);
    EXPECT_TRUE(report.badLines.isEmpty());
    for (const auto& [name, value] : values) {
        ASSERT_TRUE(restored.has(name)) << name.toStdString();
        const Value& back = restored.get(name);
        EXPECT_EQ(back.type(), value.type()) << name.toStdString();
        EXPECT_TRUE(back == value) << name.toStdString() << ": " << back.toDisplayString().toStdString();
    }
    EXPECT_EQ(restored.get("cfrate").asNumber().toString(), "-12.50") << "decimals as saved";
    for (const char* notSetting : {"curapp", "XXPWENTER", "mcfi1"})
        EXPECT_FALSE(restored.has(notSetting)) << notSetting;
    EXPECT_FALSE(frametest::readFile(path()).contains("secret"));
    // One setting per line, whatever its value holds.
    EXPECT_EQ(frametest::readFile(path()).count('\n'), int(values.size()) + 1);
}

TEST_F(ControlFile, ValueOfATypeTheFileCannotHoldIsNamedAndLeftOut)
{
    data::Globals g;
    g.set("cfstamp", Value::dateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4))));
    g.set("cfi", Value::text("DATA\\"));
    const auto result = SettingsFile(path()).save(g);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.skipped, QStringList{"cfstamp"});
    data::Globals back;
    SettingsFile(path()).load(back);
    EXPECT_EQ(back.text("cfi"), "DATA\\");
}

TEST_F(ControlFile, UnreadableLinesAreReportedOnceAndSkippedTheRestStillLoads)
{
    QByteArray bytes;
    bytes += "# comment\n";
    bytes += "cfi\tC\tROADS\\\n";
    bytes += "cfnotabs C value\n";                  // 3: no tabs
    bytes += "cfcompany\tX\tOrvel\n";               // 4: unknown type letter
    bytes += "cfrate\tN\ttwelve\n";                 // 5: not a number
    bytes += "cfsysdate\tD\t20261341\n";            // 6: not a date
    bytes += "cfon\tL\tmaybe\n";                    // 7: not a logical
    bytes += "curapp\tC\tM\n";                      // 8: not a setting's name
    bytes += "cfaddr1\tC\tbroken %4\n";             // 9: broken escape
    bytes += "cfinvloc\tN\t5\n";                    // 10: a known setting of another type
    bytes += "cfaddr2\tC\t\xff\xfe bytes\n";        // 11: not UTF-8
    bytes += "cfphone\tC\t555-0100  \r\n";          // a line ending of another system is fine
    bytes += "\n";
    bytes += "cfbtitle\tC\tBONUS\n";
    frametest::writeFile(path(), bytes);

    data::Globals g;
    const SettingsLoadReport report = SettingsFile(path()).load(g);
    EXPECT_EQ(report.status, SettingsLoadReport::Status::Loaded);
    QList<int> lines;
    for (const auto& b : report.badLines)
        lines << b.line;
    EXPECT_EQ(lines, (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(report.loaded, (QStringList{"cfi", "cfphone", "cfbtitle"}));
    EXPECT_EQ(g.text("cfi"), "ROADS\\");
    EXPECT_EQ(g.text("cfphone"), "555-0100  ");
    EXPECT_FALSE(g.has("cfcompany"));
    EXPECT_FALSE(g.has("curapp"));

    // One message for all of them, naming each line.
    const QString message = report.message(path());
    EXPECT_EQ(message.count("\nline "), 9);
    EXPECT_TRUE(message.contains("line 10: cfinvloc should be text (C)")) << message.toStdString();
}

TEST_F(ControlFile, FileThatCannotBeReadIsLeftAsItIsAndNotOverwritten)
{
    // A folder where the file should be: the program cannot read it, as with a file it may not
    // open, but it is there and may hold settings someone wants back.
    ASSERT_TRUE(QDir(dir.path()).mkdir("control"));
    frametest::writeFile(dir.filePath("control/keep"), "saved");

    SettingsFile file(path());
    data::Globals g;
    const SettingsLoadReport report = file.load(g);
    EXPECT_EQ(report.status, SettingsLoadReport::Status::Unreadable);
    EXPECT_TRUE(report.message(path()).contains("could not be read")) << report.message(path()).toStdString();

    g.set("cfi", Value::text("DATA\\"));
    const auto result = file.save(g);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("not saved")) << result.error.toStdString();
    EXPECT_EQ(frametest::readFile(dir.filePath("control/keep")), "saved");
}

TEST_F(ControlFile, SaveThatFailsKeepsThePreviousFileWhole)
{
    data::Globals g;
    g.set("cfi", Value::text("OLD\\"));
    SettingsFile file(path());
    ASSERT_TRUE(file.save(g).ok);
    const QByteArray before = frametest::readFile(path());

    // The folder turns into something no file can be written in.
    SettingsFile blocked(dir.filePath("control/control"));
    g.set("cfi", Value::text("NEW\\"));
    const auto result = blocked.save(g);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("could not be saved")) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains("unchanged"));
    EXPECT_EQ(frametest::readFile(path()), before);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"control"});
}

TEST_F(ControlFile, MissingFileIsAFirstStartNotAFault)
{
    data::Globals g;
    const SettingsLoadReport report = SettingsFile(path()).load(g);
    EXPECT_EQ(report.status, SettingsLoadReport::Status::Missing);
    EXPECT_TRUE(report.message(path()).isEmpty());
}

} // namespace
