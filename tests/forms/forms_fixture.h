#pragma once
// A data folder in a temporary directory with the township master (the first real pick-list
// table) and small caller tables, a runtime whose data location points at it, and the notice
// and dialog seams replaced so that nothing waits on a window.

#include "forms/notices.h"
#include "forms/pick_list_registry.h"
#include "forms/seams.h"

#include "roads/road_tables.h"
#include "roads/township_picklists.h"

#include "data/cursor.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "dbf/table_file.h"

#include "support/values.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace forms::test {

using testsupport::day;
using testsupport::dec;
using testsupport::num;
using testsupport::txt;
inline QString trimmed(const data::Value& v) { return v.asText().trimmed(); }

struct Township {
    const char* unit;
    const char* tname;
    const char* city;
    const char* state;
    const char* zip;
};

// In code order; the name order differs (Bath, Clay, Ames... sorted by name).
inline const std::vector<Township> kTownships = {
    {"BTH", "Bath Township", "Akron", "OH", "44333"},
    {"CLY", "Clay Township", "Clay Center", "OH", "43408"},
    {"AMS", "Ames Township", "Amesville", "OH", "45711"},
    {"DOV", "Dover Township", "Dover", "OH", "44622"},
};

class FormsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        data::TableCatalog::instance().clear();
        roads::registerTables();
        data::Runtime::install(&runtime_);
        data::paths::setCurrentFolder(dir_.path());
        globals().set(QStringLiteral("cfsysdrv"), data::Value::text(QString()));
        globals().set(QStringLiteral("cfi"), data::Value::text(dir_.path() + QLatin1Char('/')));
        auto seams = std::make_unique<ScriptedSeams>();
        seams_ = seams.get();
        Seams::install(std::move(seams));
        Notices::instance().clear();
        PickListRegistry::instance().add(roads::gettwp());
        PickListRegistry::instance().add(roads::gettname());
    }
    void TearDown() override
    {
        workspace().closeAll();
        data::Runtime::install(nullptr);
    }

    data::Globals& globals() { return runtime_.globals(); }
    data::Workspace& workspace() { return runtime_.shared(); }
    QString folder() const { return dir_.path(); }
    QString tablePath(const QString& name) const { return QDir(dir_.path()).filePath(name + QStringLiteral(".dbf")); }

    void create(const QString& name, const dbf::FieldList& fields) const
    {
        dbf::TableFile::create(tablePath(name).toStdString(), fields);
    }
    void createTownships(const std::vector<Township>& rows = kTownships)
    {
        create(QStringLiteral("town"), roads::townshipSchema().fields);
        data::Cursor c(QStringLiteral("town"), tablePath(QStringLiteral("town")), nullptr);
        for (const Township& t : rows)
            addRecord(c, {{"unit", txt(t.unit)}, {"tname", txt(t.tname)}, {"city", txt(t.city)},
                          {"state", txt(t.state)}, {"zip", txt(t.zip)}});
    }
    // A crash record's township and city, as the crash table holds them.
    data::Cursor& openCrashes(std::initializer_list<std::pair<const char*, const char*>> rows = {{"", ""}})
    {
        create(QStringLiteral("oh1"), {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("city", 15),
                                      dbf::FieldDef::numeric("hpreccnt", 3)});
        data::Cursor& c = workspace().openPath(QStringLiteral("oh1"), tablePath(QStringLiteral("oh1")));
        for (const auto& [unit, city] : rows)
            addRecord(c, {{"unit", txt(unit)}, {"city", txt(city)}});
        c.goTop();
        return c;
    }

    static void addRecord(data::Cursor& c, std::initializer_list<std::pair<const char*, data::Value>> values)
    {
        const data::Buffering was = c.buffering();
        c.setBuffering(data::Buffering::Row);
        c.appendBlank();
        for (const auto& [field, value] : values)
            c.setValue(QString::fromUtf8(field), value);
        c.commit();
        c.setBuffering(was);
    }

    data::Runtime runtime_;
    ScriptedSeams* seams_ = nullptr;

private:
    QTemporaryDir dir_;
};

} // namespace forms::test
