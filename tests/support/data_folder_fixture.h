#pragma once
// What the forms, road and crash tests share: a data folder in a temporary directory, a
// runtime whose data location and current folder point at it and whose system date is fixed,
// the dialog seams scripted so that nothing waits on a window, no notice left from an earlier
// test, and small helpers to make tables and fill records as another user of the folder would.

#include "data/cursor.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/table_file.h"
#include "forms/notices.h"
#include "forms/seams.h"

#include "support/values.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace testsupport {

using FieldValues = std::initializer_list<std::pair<const char*, data::Value>>;

class DataFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        data::TableCatalog::instance().clear();
        data::Runtime::install(&runtime_);
        data::paths::setCurrentFolder(dir_.path());
        globals().set(QStringLiteral("cfsysdrv"), data::Value::text(QString()));
        globals().set(QStringLiteral("cfi"), data::Value::text(dir_.path() + QLatin1Char('/')));
        globals().set(QStringLiteral("cfsysdate"), data::Value::date(QDate(2024, 5, 17)));
        auto seams = std::make_unique<forms::ScriptedSeams>();
        seams_ = seams.get();
        forms::Seams::install(std::move(seams));
        forms::Notices::instance().clear();
    }
    void TearDown() override
    {
        runtime_.shared().closeAll();
        data::Runtime::install(nullptr);
    }

    data::Globals& globals() { return runtime_.globals(); }
    data::Workspace& workspace() { return runtime_.shared(); }
    forms::ScriptedSeams& seams() { return *seams_; }
    QString folder() const { return dir_.path(); }
    QString tablePath(const QString& name) const { return QDir(dir_.path()).filePath(name + QStringLiteral(".dbf")); }

    // An empty table file in the data folder.
    void create(const QString& name, const dbf::FieldList& fields) const
    {
        dbf::TableFile::create(tablePath(name).toStdString(), fields);
    }
    void create(const data::TableSchema& schema) const { create(schema.name, schema.fields); }

    // A cursor of its own on a table of the data folder, as another user would have.
    std::unique_ptr<data::Cursor> openCursor(const QString& name, data::Buffering buffering = data::Buffering::None) const
    {
        auto c = std::make_unique<data::Cursor>(name, tablePath(name), data::TableCatalog::instance().find(name));
        c->setBuffering(buffering);
        return c;
    }
    std::unique_ptr<data::Cursor> openCursor(const data::TableSchema& schema, data::Buffering buffering) const
    {
        return openCursor(schema.name, buffering);
    }

    // Appends one committed record with the given field values.
    static void addRecord(data::Cursor& c, FieldValues values)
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

private:
    forms::ScriptedSeams* seams_ = nullptr;
    QTemporaryDir dir_;
};

} // namespace testsupport
