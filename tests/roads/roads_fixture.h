#pragma once
// A data folder in a temporary directory holding the road tables, with a runtime whose data
// location points at it, and small helpers to fill records.

#include "roads/road_tables.h"
#include "roads/value_helpers.h"

#include "data/cursor.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "dbf/table_file.h"

#include "support/values.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace roads::test {

using testsupport::day;
using testsupport::dec;
using testsupport::num;
using testsupport::txt;

class RoadsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        data::TableCatalog::instance().clear();
        roads::registerTables();
        data::Runtime::install(&runtime_);
        data::paths::setCurrentFolder(dir_.path());
        runtime_.globals().set(QStringLiteral("cfsysdrv"), data::Value::text(QString()));
        runtime_.globals().set(QStringLiteral("cfi"), data::Value::text(dir_.path() + QLatin1Char('/')));
        runtime_.globals().set(QStringLiteral("cfsysdate"), data::Value::date(QDate(2024, 5, 17)));
    }
    void TearDown() override { data::Runtime::install(nullptr); }

    QString folder() const { return dir_.path(); }
    QString tablePath(const QString& name) const { return QDir(dir_.path()).filePath(name + QStringLiteral(".dbf")); }

    // Creates an empty table file of a schema in the data folder.
    void create(const data::TableSchema& schema) const
    {
        dbf::TableFile::create(tablePath(schema.name).toStdString(), schema.fields);
    }

    // A cursor of its own on a table of the data folder, as a second user would have.
    std::unique_ptr<data::Cursor> openCursor(const data::TableSchema& schema, data::Buffering buffering) const
    {
        auto c = std::make_unique<data::Cursor>(schema.name, tablePath(schema.name),
                                                data::TableCatalog::instance().find(schema.name));
        c->setBuffering(buffering);
        return c;
    }

    // Appends one committed record with the given field values.
    static void addRecord(data::Cursor& c, std::initializer_list<std::pair<const char*, data::Value>> values)
    {
        const data::Buffering was = c.buffering();
        c.setBuffering(data::Buffering::Row);
        c.appendBlank();
        for (const auto& [field, value] : values) c.setValue(QString::fromUtf8(field), value);
        c.commit();
        c.setBuffering(was);
    }

    static int64_t recnumOf(data::Cursor& c) { return wholeNumber(c.value(QStringLiteral("recnum"))); }

    data::Runtime runtime_;

private:
    QTemporaryDir dir_;
};

} // namespace roads::test
