#include "data/value.h"

#include "data/data_error.h"

namespace data {

namespace {

const char* typeName(Value::Type t)
{
    switch (t) {
    case Value::Type::Null: return "null";
    case Value::Type::Text: return "text";
    case Value::Type::Number: return "number";
    case Value::Type::Date: return "date";
    case Value::Type::Logical: return "logical";
    case Value::Type::DateTime: return "date-time";
    }
    return "?";
}

[[noreturn]] void wrongType(Value::Type want, Value::Type have)
{
    throw DataError(DataError::Kind::TypeMismatch,
                    std::string("A ") + typeName(want) + " value was expected, not a " + typeName(have) + " value");
}

} // namespace

Value::Type Value::type() const
{
    switch (v_.index()) {
    case 1: return Type::Text;
    case 2: return Type::Number;
    case 3: return Type::Date;
    case 4: return Type::Logical;
    case 5: return Type::DateTime;
    default: return Type::Null;
    }
}

const QString& Value::asText() const
{
    if (auto p = std::get_if<QString>(&v_))
        return *p;
    wrongType(Type::Text, type());
}

Decimal Value::asNumber() const
{
    if (auto p = std::get_if<Decimal>(&v_))
        return *p;
    wrongType(Type::Number, type());
}

QDate Value::asDate() const
{
    if (auto p = std::get_if<DateBox>(&v_))
        return p->d;
    wrongType(Type::Date, type());
}

bool Value::asLogical() const
{
    if (auto p = std::get_if<bool>(&v_))
        return *p;
    wrongType(Type::Logical, type());
}

QDateTime Value::asDateTime() const
{
    if (auto p = std::get_if<QDateTime>(&v_))
        return *p;
    wrongType(Type::DateTime, type());
}

bool Value::isEmpty() const
{
    switch (type()) {
    case Type::Null: return true;
    case Type::Text: {
        for (QChar c : std::get<QString>(v_))
            if (!c.isSpace())
                return false;
        return true;
    }
    case Type::Number: return std::get<Decimal>(v_).isZero();
    case Type::Date: return std::get<DateBox>(v_).d.isNull();
    case Type::Logical: return !std::get<bool>(v_);
    case Type::DateTime: return std::get<QDateTime>(v_).isNull();
    }
    return true;
}

QString Value::toDisplayString() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Text: return std::get<QString>(v_);
    case Type::Number: return QString::fromStdString(std::get<Decimal>(v_).toString());
    case Type::Date: {
        const QDate d = std::get<DateBox>(v_).d;
        return d.isNull() ? QStringLiteral("  /  /    ") : d.toString(QStringLiteral("MM/dd/yyyy"));
    }
    case Type::Logical: return std::get<bool>(v_) ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case Type::DateTime: {
        const QDateTime t = std::get<QDateTime>(v_);
        return t.isNull() ? QString() : t.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    }
    }
    return {};
}

bool operator==(const Value& a, const Value& b)
{
    return a.v_ == b.v_;
}

} // namespace data
