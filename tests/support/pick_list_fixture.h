#pragma once
// What the pick-list tests of every subsystem share: a data folder in a temporary directory
// with the subsystem's tables and lists registered, small caller records of the family's
// products, and a pick of one row that reports every field and variable it changed, so that a
// case lists what a pick writes and shows that it wrote nothing else.

#include "data/cursor.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/table_file.h"
#include "forms/hand_back.h"
#include "forms/lookup_context.h"
#include "forms/notices.h"
#include "forms/pick_list_model.h"
#include "forms/pick_list_registry.h"
#include "forms/pick_list_session.h"

#include "support/values.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>

// Readable failure messages for the change tables.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QMap<QString, QString>& m, std::ostream* os)
{
    *os << "{";
    for (auto it = m.begin(); it != m.end(); ++it)
        *os << " " << it.key().toStdString() << "=" << it.value().toStdString();
    *os << " }";
}

namespace testsupport {

using Values = std::initializer_list<std::pair<const char*, data::Value>>;
// What a pick changed: "alias.field" or a variable's name -> the value as text.
using Changes = QMap<QString, QString>;

inline QString asText(const data::Value& v)
{
    switch (v.type()) {
    case data::Value::Type::Date: return v.asDate().toString(Qt::ISODate);
    case data::Value::Type::Number: {
        // Without the zeros the field's decimals add, so that a case reads "120" or "12.5".
        QString n = QString::fromStdString(v.asNumber().toString());
        if (n.contains(QLatin1Char('.'))) {
            while (n.endsWith(QLatin1Char('0')))
                n.chop(1);
            if (n.endsWith(QLatin1Char('.')))
                n.chop(1);
        }
        return n;
    }
    case data::Value::Type::Text: return trimmedRight(v.asText());
    default: return v.toDisplayString();
    }
}

class PickListFixture : public ::testing::Test {
protected:
    // The subsystem's tables and lists, registered into an empty catalogue and registry.
    virtual void registerSubsystem() = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        data::TableCatalog::instance().clear();
        registerSubsystem();
        data::Runtime::install(&runtime_);
        data::paths::setCurrentFolder(dir_.path());
        globals().set(QStringLiteral("cfsysdrv"), txt(""));
        globals().set(QStringLiteral("cfi"), txt(dir_.path() + QLatin1Char('/')));
        forms::Notices::instance().clear();
    }
    void TearDown() override
    {
        ws().closeAll();
        data::Runtime::install(nullptr);
    }

    data::Workspace& ws() { return runtime_.shared(); }
    data::Globals& globals() { return runtime_.globals(); }
    QString folder() const { return dir_.path(); }
    QString tablePath(const QString& name) const { return QDir(dir_.path()).filePath(name + QStringLiteral(".dbf")); }

    // A source table of the lists with its rows.
    void source(const data::TableSchema& schema, std::initializer_list<Values> rows)
    {
        dbf::TableFile::create(tablePath(schema.name).toStdString(), schema.fields);
        data::Cursor c(schema.name, tablePath(schema.name), data::TableCatalog::instance().find(schema.name));
        for (const Values& row : rows)
            add(c, row);
    }
    static void add(data::Cursor& c, const Values& row)
    {
        c.appendBlank();
        for (const auto& [field, value] : row)
            c.setValue(QString::fromUtf8(field), value);
    }

    // A caller record of another product: one record of these fields, open in the shared set
    // under `alias`; every field holds a marker, so that the pick's writes show.
    data::Cursor& caller(const QString& alias, const dbf::FieldList& fields)
    {
        if (ws().isOpen(alias))
            ws().close(alias);
        QFile::remove(tablePath(alias));
        dbf::TableFile::create(tablePath(alias).toStdString(), fields);
        data::Cursor& c = ws().openPath(alias, tablePath(alias));
        c.appendBlank();
        markers(c);
        if (!callers_.contains(alias))
            callers_.append(alias);
        return c;
    }
    // Text fields of 40 characters, numbers N(12,4) and dates, as listed.
    data::Cursor& caller(const char* alias, std::initializer_list<const char*> texts,
                         std::initializer_list<const char*> numbers = {}, std::initializer_list<const char*> dates = {})
    {
        dbf::FieldList fields;
        for (const char* f : texts)
            fields.push_back(dbf::FieldDef::character(f, 40));
        for (const char* f : numbers)
            fields.push_back(dbf::FieldDef::numeric(f, 12, 4));
        for (const char* f : dates)
            fields.push_back(dbf::FieldDef::date(f));
        return caller(QString::fromLatin1(alias), fields);
    }
    static void markers(data::Cursor& c)
    {
        for (const dbf::FieldDef& f : c.fields()) {
            const QString name = QString::fromStdString(f.name);
            switch (f.type) {
            case dbf::FieldType::Character: c.setValue(name, txt("~")); break;
            case dbf::FieldType::Numeric: c.setValue(name, num(1)); break;
            case dbf::FieldType::Date: c.setValue(name, day(2000, 1, 1)); break;
            default: break;
            }
        }
    }
    static bool takesMarker(dbf::FieldType t)
    {
        return t == dbf::FieldType::Character || t == dbf::FieldType::Numeric || t == dbf::FieldType::Date;
    }
    static bool holdsMarker(const data::Value& v)
    {
        switch (v.type()) {
        case data::Value::Type::Text: return v.asText().trimmed() == QLatin1String("~");
        case data::Value::Type::Number: return v.asNumber() == dbf::Decimal::fromInt(1);
        case data::Value::Type::Date: return v.asDate() == QDate(2000, 1, 1);
        default: return true;
        }
    }

    // Declares criteria and side variables as an asking screen would, each holding "~".
    void declare(std::initializer_list<const char*> names)
    {
        for (const char* n : names) {
            globals().declare(QString::fromLatin1(n), txt("~"));
            variables_.append(QString::fromLatin1(n));
        }
    }

    // Every caller field and declared variable that no longer holds its marker.
    Changes changes()
    {
        Changes out;
        for (const QString& alias : callers_) {
            if (!ws().isOpen(alias))
                continue;
            data::Cursor& c = ws().cursor(alias);
            if (c.eof())
                continue;
            for (const dbf::FieldDef& f : c.fields()) {
                if (!takesMarker(f.type))
                    continue; // memos and logicals: no list writes them
                const QString name = QString::fromStdString(f.name).toLower();
                const data::Value v = c.value(name);
                if (!holdsMarker(v))
                    out.insert(alias.toLower() + QLatin1Char('.') + name, asText(v));
            }
        }
        for (const QString& v : variables_) {
            const data::Value value = globals().get(v);
            if (!holdsMarker(value))
                out.insert(v, asText(value));
        }
        return out;
    }
    // Puts every marker back after a pick.
    void resetMarkers()
    {
        for (const QString& alias : callers_)
            if (ws().isOpen(alias) && !ws().cursor(alias).eof())
                markers(ws().cursor(alias));
        for (const QString& v : variables_)
            globals().set(v, txt("~"));
    }

    // Opens the list as the dispatcher would and hands back the row at `row` of its order;
    // returns what changed, markers reset afterwards.
    Changes pick(const QString& list, const QString& target, int row = 0, forms::HandBackResult* result = nullptr)
    {
        const forms::PickListDescription* d = forms::PickListRegistry::instance().find(list);
        EXPECT_NE(d, nullptr) << list.toStdString();
        if (!d)
            return {};
        forms::LookupContext context{ws(), globals(), target, nullptr};
        Changes out;
        {
            forms::PickListSession session(*d, context);
            forms::HandBackResult r;
            EXPECT_TRUE(session.handBack(row, &r)) << list.toStdString() << " " << target.toStdString();
            if (result)
                *result = r;
        }
        out = changes();
        resetMarkers();
        return out;
    }

    // One column of every row the list shows, in its order.
    QStringList shown(const QString& list, int column = 0, const QString& resortedBy = {})
    {
        const forms::PickListDescription* d = forms::PickListRegistry::instance().find(list);
        EXPECT_NE(d, nullptr) << list.toStdString();
        if (!d)
            return {};
        forms::LookupContext context{ws(), globals(), QStringLiteral("x"), nullptr};
        forms::PickListSession session(*d, context);
        if (!resortedBy.isEmpty())
            session.resort(resortedBy);
        QStringList out;
        auto& m = session.model();
        for (int r = 0; r < m.rowCount(); ++r)
            out.append(m.data(m.index(r, column)).toString());
        return out;
    }

    data::Runtime runtime_;

private:
    QTemporaryDir dir_;
    QStringList variables_;
    QStringList callers_; // the caller records made by caller(), the only ones marked
};

// "field=value" pairs of a case table as changes under one alias (none: variables).
inline Changes changed(const char* alias, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Changes out;
    const QString a = QString::fromLatin1(alias);
    for (const auto& [name, value] : pairs)
        out.insert(a.isEmpty() ? QString::fromLatin1(name) : a + QLatin1Char('.') + QString::fromLatin1(name),
                   QString::fromUtf8(value));
    return out;
}

} // namespace testsupport
