#pragma once
// Field values as the tests put them into records, and texts as a screen shows them.

#include "data/value.h"
#include "dbf/decimal.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace testsupport {

inline data::Value txt(const char* s) { return data::Value::text(QString::fromUtf8(s)); }
inline data::Value txt(const QString& s) { return data::Value::text(s); }
inline data::Value num(int64_t n) { return data::Value::number(n); }
inline data::Value dec(const char* s) { return data::Value::number(*dbf::Decimal::parse(s)); }
inline data::Value day(int y, int m, int d) { return data::Value::date(QDate(y, m, d)); }

// A stored character value or a printed line without the blanks that pad it.
inline QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

} // namespace testsupport
