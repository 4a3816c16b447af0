#pragma once
// A data folder for the crash entry screen: the crash table, the shipped code lists, the
// townships and the road sections, a runtime pointing at it, scripted dialog seams, the road
// and township pick-lists registered, and a hook that picks a row (or presses Esc) as soon as
// a list is up.

#include "crashes/crash_tables.h"

#include "roads/road_picklists.h"
#include "roads/road_tables.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "dbf/table_file.h"
#include "forms/notices.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_registry.h"
#include "forms/pick_list_runner.h"
#include "forms/seams.h"

#include "support/pick_list_answers.h"
#include "support/values.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace crashes::test {

using testsupport::day;
using testsupport::dec;
using testsupport::num;
using testsupport::txt;

// Widgets need an application object; gtest_main makes none, so the first screen test does.
inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "crashes_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        app = new QApplication(argc, argv);
    return *app;
}

using Values = std::initializer_list<std::pair<const char*, data::Value>>;

class CrashScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(dir_.isValid());
        data::TableCatalog::instance().clear();
        roads::registerTables();
        crashes::registerTables();
        data::Runtime::install(&runtime_);
        data::paths::setCurrentFolder(dir_.path());
        globals().set(QStringLiteral("cfsysdrv"), data::Value::text(dir_.path() + QLatin1Char('/')));
        globals().set(QStringLiteral("cfi"), data::Value::text(QString()));
        globals().set(QStringLiteral("cfsysdate"), data::Value::date(QDate(2024, 5, 17)));
        auto seams = std::make_unique<forms::ScriptedSeams>();
        seams_ = seams.get();
        forms::Seams::install(std::move(seams));
        forms::Notices::instance().clear();
        roads::registerRoadLocationPickLists();

        create(crashSchema());
        create(roads::townshipSchema());
        create(roads::roadSectionSchema());
        create(codeListSchema());
        seedCodeLists();
        auto town = openCursor(QStringLiteral("town"));
        addRecord(*town, {{"unit", txt("BTH")}, {"tname", txt("Bath Township")}});
        addRecord(*town, {{"unit", txt("CLY")}, {"tname", txt("Clay Township of the Long Name County")}});
        auto roads = openCursor(QStringLiteral("rdmast"));
        addRecord(*roads, {{"route", txt("CR-12")}, {"roadname", txt("ELM RIDGE RD")}, {"loccode", txt("0012-001")}});
        addRecord(*roads, {{"route", txt("TR-104")}, {"roadname", txt("MILL CREEK RD")}, {"loccode", txt("0104-001")}});
    }
    void TearDown() override
    {
        forms::setPickListShownHook({});
        runtime_.shared().closeAll();
        data::Runtime::install(nullptr);
    }

    data::Globals& globals() { return runtime_.globals(); }
    forms::ScriptedSeams& seams() { return *seams_; }
    QString folder() const { return dir_.path(); }
    QString tablePath(const QString& name) const { return QDir(dir_.path()).filePath(name + QStringLiteral(".dbf")); }

    void create(const data::TableSchema& schema) const
    {
        dbf::TableFile::create(tablePath(schema.name).toStdString(), schema.fields);
    }
    // A cursor of its own, as another user of the data folder would have.
    std::unique_ptr<data::Cursor> openCursor(const QString& name) const
    {
        return std::make_unique<data::Cursor>(name, tablePath(name), data::TableCatalog::instance().find(name));
    }
    static void addRecord(data::Cursor& c, Values values)
    {
        const data::Buffering was = c.buffering();
        c.setBuffering(data::Buffering::Row);
        c.appendBlank();
        for (const auto& [field, value] : values)
            c.setValue(QString::fromUtf8(field), value);
        c.commit();
        c.setBuffering(was);
    }
    void addCrash(Values values)
    {
        auto c = openCursor(QStringLiteral("oh1"));
        addRecord(*c, values);
    }
    // What the crash table's file holds for record `recno`, read afresh.
    data::Value stored(int64_t recno, const char* field) const
    {
        auto c = openCursor(QStringLiteral("oh1"));
        c->go(recno);
        return c->value(QString::fromLatin1(field));
    }
    QString storedText(int64_t recno, const char* field) const { return stored(recno, field).asText().trimmed(); }
    int64_t crashCount() const
    {
        auto c = openCursor(QStringLiteral("oh1"));
        int64_t n = 0;
        for (c->goTop(); !c->eof(); c->skip())
            ++n;
        return n;
    }

    // The next lists that open pick their row `row` (-1: Esc); remembers each list's caption.
    void pickWhenShown(int row)
    {
        forms::setPickListShownHook([this, row](forms::PickListDialog& dialog) {
            shownLists_.append(dialog.windowTitle());
            testsupport::chooseWhenRunning(dialog, row);
        });
    }
    const QStringList& shownLists() const { return shownLists_; }

private:
    // The code lists as the product ships them.
    void seedCodeLists() const
    {
        QFile f(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/crashes/oh1opt.tsv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        in.readLine();
        auto c = openCursor(QStringLiteral("oh1opt"));
        while (!in.atEnd()) {
            const QStringList cells = in.readLine().split(QLatin1Char('\t'));
            if (cells.size() != 3)
                continue;
            addRecord(*c, {{"box", num(cells[0].toInt())}, {"option", data::Value::text(cells[1])},
                           {"desc", data::Value::text(cells[2])}});
        }
    }

    data::Runtime runtime_;
    forms::ScriptedSeams* seams_ = nullptr;
    QStringList shownLists_;
    QTemporaryDir dir_;
};

} // namespace crashes::test
