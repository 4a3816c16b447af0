#pragma once
// A scratch folder with small tables for the data runtime's tests.

#include "data/cursor.h"
#include "data/value.h"
#include "dbf/field.h"
#include "dbf/table_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages for the runtime's types.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace data {
inline void PrintTo(const Value& v, std::ostream* os)
{
    static const char* const types[] = {"null", "text", "number", "date", "logical", "date-time"};
    *os << types[int(v.type())] << " \"" << v.toDisplayString().toStdString() << "\"";
}
} // namespace data

namespace testdata {

inline data::Value text(const char* s) { return data::Value::text(QString::fromUtf8(s)); }
inline data::Value num(int64_t units, int scale = 0) { return data::Value::number(dbf::Decimal::fromUnits(units, scale)); }
inline data::Value date(int y, int m, int d) { return data::Value::date(QDate(y, m, d)); }

class TableFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString pathOf(const QString& file) const { return QDir(dir.path()).filePath(file); }

    QString create(const QString& file, const dbf::FieldList& fields)
    {
        const QString p = pathOf(file);
        dbf::TableFile::create(std::filesystem::path(p.toStdString()), fields);
        return p;
    }

    // Roads: name C(20), route C(6), len N(6,2), built D.
    QString createRoads(const QString& file = QStringLiteral("roads.dbf"))
    {
        return create(file, {dbf::FieldDef::character("NAME", 20), dbf::FieldDef::character("ROUTE", 6),
                             dbf::FieldDef::numeric("LEN", 6, 2), dbf::FieldDef::date("BUILT")});
    }

    // Appends one record per name, unbuffered; route "R" + its position.
    void fillNames(data::Cursor& c, const QStringList& names)
    {
        int i = 0;
        for (const QString& n : names) {
            c.appendBlank();
            c.setValue(QStringLiteral("name"), data::Value::text(n));
            c.setValue(QStringLiteral("route"), data::Value::text(QStringLiteral("R%1").arg(++i)));
        }
    }

    // Names of the records in view order.
    static QStringList namesInView(data::Cursor& c)
    {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << c.value(QStringLiteral("name")).asText().trimmed();
        return out;
    }
};

} // namespace testdata
