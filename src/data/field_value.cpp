/*
 * Moves values between the raw bytes of a table record and the program's Value type, switching on
 * the field's type in each direction. Reading is lenient: a number or logical the codec finds
 * absent becomes zero or false, and a number marked as overflowed becomes null. Writing is strict:
 * a value of the wrong type or one that does not fit is refused with a DataError naming the place
 * and, mostly, the field. Memo text takes a separate path, since reading a record gives empty text
 * for it and its bytes for storage come from encodeMemo rather than write.
 */
#include "data/field_value.h"

#include "data/data_error.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"

namespace data::fieldvalue {

using dbf::FieldType;
using Kind = DataError::Kind;

namespace {

QString fieldName(const dbf::FieldDef& f)
{
    return QString::fromStdString(f.name).toLower();
}

// The array is indexed by the numeric value of Value::Type, so its order must follow that
// enumeration: a type added or moved there needs the same change here, or messages name the wrong
// type or read past the end.
[[noreturn]] void wrongType(const dbf::FieldDef& f, const Value& v, const QString& where)
{
    static const char* const names[] = {"null", "text", "number", "date", "logical", "date-time"};
    throw DataError(Kind::TypeMismatch,
                    QStringLiteral("%1.%2 is a %3 field; a %4 value cannot be stored in it")
                        .arg(where, fieldName(f), typeText(f), QLatin1String(names[int(v.type())]))
                        .toStdString());
}

[[noreturn]] void doesNotFit(const dbf::FieldDef& f, const QString& what, const QString& where)
{
    throw DataError(Kind::DoesNotFit,
                    QStringLiteral("%1 does not fit %2.%3 %4").arg(what, where, fieldName(f), typeText(f)).toStdString());
}

} // namespace

// The enumerator's value is itself the type's letter, so it is printed directly. Width and
// decimals follow where they matter: a numeric field of length 8 with 2 decimals ends in "(8,2)",
// a character field of length 20 in "(20)".
QString typeText(const dbf::FieldDef& f)
{
    const QChar t = QLatin1Char(char(f.type));
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float: return QStringLiteral("%1(%2,%3)").arg(t).arg(f.length).arg(f.decimals);
    case FieldType::Character: return QStringLiteral("%1(%2)").arg(t).arg(f.length);
    default: return QString(t);
    }
}

Value read(const char* record, const dbf::FieldDef& f, const dbf::CodePage& cp)
{
    switch (f.type) {
    case FieldType::Character: return Value::text(dbf::codec::readText(record, f, cp));
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Currency:
    case FieldType::Double: {
        bool overflowMarker;
        auto n = dbf::codec::readNumber(record, f, overflowMarker);
        // An overflow marker is tested before the missing number, because both can come without a
        // value: the marker means a number was lost and gives null, while a blank field counts as
        // zero.
        if (overflowMarker)
            return Value();
        // The zero carries the field's own scale, so a blank field with 2 decimals reads as 0.00,
        // and a currency field gets 4 places whatever its definition says.
        return Value::number(n ? *n : Decimal::fromUnits(0, f.type == FieldType::Currency ? 4 : f.decimals));
    }
    case FieldType::Date: return Value::date(dbf::codec::readDate(record, f));
    case FieldType::Logical: return Value::logical(dbf::codec::readLogical(record, f).value_or(false));
    case FieldType::DateTime: return Value::dateTime(dbf::codec::readDateTime(record, f));
    case FieldType::Memo:
    case FieldType::General: break;
    }
    return Value::text(QString());
}

// Spares building a new Value when many records are read into the same one. The cases handled here
// must give the same results as read(); the remaining types simply go through it.
void readOtherInto(Value& out, const char* record, const dbf::FieldDef& f, const dbf::CodePage& cp)
{
    // What read() gives, set into `out` where it holds that type already.
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        // The flag declared in the condition stays in scope for the else branches, which is how a
        // missing number is told apart as overflow or blank.
        if (bool overflowMarker; auto n = dbf::codec::readNumber(record, f, overflowMarker))
            out.setNumber(*n);
        else if (overflowMarker)
            out.setNull();
        else
            out.setNumber(Decimal::fromUnits(0, f.decimals));
        return;
    case FieldType::Date: out.setDate(dbf::codec::readDate(record, f)); return;
    case FieldType::Logical: out.setLogical(dbf::codec::readLogical(record, f).value_or(false)); return;
    default: out = read(record, f, cp); return;
    }
}

// Character fields come back padded to their full width, while an empty date or date-time is a
// null Qt value, the form write() accepts as blank.
Value blank(const dbf::FieldDef& f)
{
    switch (f.type) {
    case FieldType::Character: return Value::text(QString(f.length, QLatin1Char(' ')));
    case FieldType::Numeric:
    case FieldType::Float: return Value::number(Decimal::fromUnits(0, f.decimals));
    case FieldType::Integer: return Value::number(Decimal::fromUnits(0, 0));
    case FieldType::Currency: return Value::number(Decimal::fromUnits(0, 4));
    case FieldType::Double:
        // The same type code can also mark a memo field; isMemo decides, and then the blank is
        // empty text, not zero.
        return isMemo(f) ? Value::text(QString()) : Value::number(Decimal::fromUnits(0, f.decimals));
    case FieldType::Date: return Value::date(QDate());
    case FieldType::Logical: return Value::logical(false);
    case FieldType::DateTime: return Value::dateTime(QDateTime());
    case FieldType::Memo:
    case FieldType::General: break;
    }
    return Value::text(QString());
}

// Each case checks the value's type and, where needed, its range before calling the codec, so a
// refusal at those checks leaves the record's bytes untouched. Null is accepted for every type
// stored in the record and is passed on as an empty value.
void write(char* record, const dbf::FieldDef& f, const dbf::CodePage& cp, const Value& v, bool truncateText,
           const QString& where)
{
    const Value::Type t = v.type();
    try {
        switch (f.type) {
        case FieldType::Character: {
            if (t == Value::Type::Null) {
                dbf::codec::writeText(record, f, cp, QString());
                return;
            }
            if (t != Value::Type::Text)
                wrongType(f, v, where);
            const QString& s = v.asText();
            if (!truncateText && s.size() > f.length) {
                // Trailing blanks beyond the width carry nothing: a padded value of a wider
                // field still fits.
                qsizetype n = s.size();
                // Stops at the field width, so only the excess is examined. For width 5, "ABC"
                // with four trailing blanks shrinks from 7 to 5 and is stored; "ABCDEFG" with two
                // blanks stops at 7 and is refused.
                while (n > f.length && s.at(n - 1) == QLatin1Char(' '))
                    --n;
                if (n > f.length)
                    doesNotFit(f, QStringLiteral("A text of %1 characters").arg(n), where);
                dbf::codec::writeText(record, f, cp, s.left(n), false);
                return;
            }
            dbf::codec::writeText(record, f, cp, s, truncateText);
            return;
        }
        case FieldType::Numeric:
        case FieldType::Float:
        case FieldType::Integer:
        case FieldType::Currency:
        case FieldType::Double: {
            if (t == Value::Type::Null) {
                dbf::codec::writeNumber(record, f, std::nullopt);
                return;
            }
            if (t != Value::Type::Number)
                wrongType(f, v, where);
            const Decimal n = v.asNumber();
            if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
                // Tried here first so that the message can name both the value and the field. The
                // other number types go straight to the codec, whose Invalid error is translated
                // below.
                if (!n.toFieldText(f.length, f.decimals))
                    doesNotFit(f, QStringLiteral("The value %1").arg(QString::fromStdString(n.toString())), where);
            }
            dbf::codec::writeNumber(record, f, n);
            return;
        }
        case FieldType::Date: {
            QDate d;
            if (t == Value::Type::Date)
                d = v.asDate();
            else if (t == Value::Type::DateTime)
                d = v.asDateTime().date();
            else if (t != Value::Type::Null)
                wrongType(f, v, where);
            // A null date passes, since it means blank. For the rest the year must lie in 1 to
            // 9999, so that it fits four digits.
            if (!d.isNull() && (!d.isValid() || d.year() < 1 || d.year() > 9999))
                doesNotFit(f, QStringLiteral("A date outside the calendar"), where);
            dbf::codec::writeDate(record, f, d);
            return;
        }
        case FieldType::Logical:
            if (t == Value::Type::Null) {
                dbf::codec::writeLogical(record, f, std::nullopt);
                return;
            }
            if (t != Value::Type::Logical)
                wrongType(f, v, where);
            dbf::codec::writeLogical(record, f, v.asLogical());
            return;
        case FieldType::DateTime: {
            QDateTime dt;
            if (t == Value::Type::DateTime)
                dt = v.asDateTime();
            else if (t == Value::Type::Date)
                dt = v.asDate().isNull() ? QDateTime() : QDateTime(v.asDate(), QTime(0, 0));
            else if (t != Value::Type::Null)
                wrongType(f, v, where);
            if (!dt.isNull() && (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999))
                doesNotFit(f, QStringLiteral("A date outside the calendar"), where);
            dbf::codec::writeDateTime(record, f, dt);
            return;
        }
        case FieldType::Memo:
        case FieldType::General: break;
        }
    } catch (const dbf::DbfError& e) {
        // Only an Invalid error concerns the value itself and becomes DoesNotFit; other kinds pass
        // through unchanged so that callers can still tell them apart.
        if (e.kind() != dbf::DbfError::Kind::Invalid)
            throw;
        throw DataError(Kind::DoesNotFit, QStringLiteral("%1: %2").arg(where, QString::fromUtf8(e.what())).toStdString());
    }
    // Memo and general fields arrive here whatever the value, even null, because write() does not
    // store them.
    wrongType(f, v, where);
}

QByteArray encodeMemo(const dbf::FieldDef& f, const dbf::CodePage& cp, const Value& v, const QString& where)
{
    if (v.type() == Value::Type::Null)
        return {};
    if (v.type() != Value::Type::Text)
        wrongType(f, v, where);
    // General data is carried as text with one character per byte, so it bypasses the code page
    // and the length limit.
    if (f.type == FieldType::General)
        return v.asText().toLatin1();
    if (v.asText().size() > kLongestText)
        throw DataError(Kind::DoesNotFit, QStringLiteral("%1.%2: a text of %3 characters is longer than a memo holds (%4)")
                                              .arg(where, fieldName(f))
                                              .arg(v.asText().size())
                                              .arg(kLongestText)
                                              .toStdString());
    // One character the code page lacks refuses the whole text, so no substitute character is
    // stored unnoticed.
    bool lossless = true;
    QByteArray bytes = cp.encode(v.asText(), &lossless);
    if (!lossless)
        throw DataError(Kind::DoesNotFit, QStringLiteral("%1.%2: the text holds a character that code page %3 cannot store")
                                              .arg(where, fieldName(f))
                                              .arg(cp.number())
                                              .toStdString());
    return bytes;
}

} // namespace data::fieldvalue
