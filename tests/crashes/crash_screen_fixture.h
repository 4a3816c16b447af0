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
#include "support/application.h"
#include "support/data_folder_fixture.h"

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

using testsupport::application;

using Values = std::initializer_list<std::pair<const char*, data::Value>>;

class CrashScreenFixture : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        application();
        DataFolderFixture::SetUp();
        // The crash tests keep the data location in the drive setting.
        globals().set(QStringLiteral("cfsysdrv"), data::Value::text(folder() + QLatin1Char('/')));
        globals().set(QStringLiteral("cfi"), data::Value::text(QString()));
        roads::registerTables();
        crashes::registerTables();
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
        DataFolderFixture::TearDown();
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

    QStringList shownLists_;
};

} // namespace crashes::test
