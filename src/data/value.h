#pragma once
// A typed value as screens, expressions and globals see it: the runtime's one currency for
// field contents and variables.

#include "dbf/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace data {

using dbf::Decimal;

// The longest text the program stores in a memo and the longest an expression builds.
constexpr qsizetype kLongestText = 1 << 20;

class Value {
public:
    enum class Type { Null, Text, Number, Date, Logical, DateTime };

    Value() = default;                                    // Null
    static Value text(const QString& s) { Value v; v.v_ = s; return v; }
    // Takes the text over without touching its reference count: scans build millions of these.
    static Value text(QString&& s) { Value v; v.v_ = std::move(s); return v; }
    static Value number(const Decimal& d) { Value v; v.v_ = d; return v; }
    static Value number(int64_t i) { return number(Decimal::fromInt(i)); }
    static Value date(const QDate& d) { Value v; v.v_ = DateBox{d}; return v; }  // null QDate = empty date
    static Value logical(bool b) { Value v; v.v_ = b; return v; }
    static Value dateTime(const QDateTime& t) { Value v; v.v_ = t; return v; }

    Type type() const;

    // Makes this a text value and hands its text over to be filled in place; a text it held
    // already keeps its buffer, so one Value per field serves a whole scan without allocating.
    QString& textToFill()
    {
        if (auto* s = std::get_if<QString>(&v_))
            return *s;
        return v_.emplace<QString>();
    }
    // The same for the other types: a value that holds its type already is overwritten in
    // place, with no temporary Value to move in.
    void setNumber(const Decimal& d) { v_ = d; }
    void setDate(const QDate& d) { v_ = DateBox{d}; }
    void setLogical(bool b) { v_ = b; }
    void setNull() { v_ = std::monostate(); }
    bool isNull() const { return type() == Type::Null; }

    // Typed access; each throws DataError when the value is of another type.
    const QString& asText() const;
    Decimal asNumber() const;
    QDate asDate() const;
    bool asLogical() const;
    QDateTime asDateTime() const;

    // The xBase idea of empty: blank text, zero, empty date, false, Null.
    bool isEmpty() const;
    // For messages and lists: text as is, numbers plainly, dates as MM/DD/YYYY, logicals .T./.F.
    QString toDisplayString() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    struct DateBox { QDate d; bool operator==(const DateBox& o) const { return d == o.d; } };
    std::variant<std::monostate, QString, Decimal, DateBox, bool, QDateTime> v_;
};

} // namespace data
