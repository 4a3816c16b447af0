#include "forms/field_values.h"

#include "forms/typed_date.h"

#include "data/date_text.h"
#include "data/names.h"
#include "data/text_tidy.h"
#include "dbf/decimal.h"

namespace forms {

namespace {

bool isTextType(dbf::FieldType t)
{
    return t == dbf::FieldType::Character || t == dbf::FieldType::Memo;
}

QString kindOf(const dbf::FieldDef& f)
{
    if (f.decimals > 0)
        return QStringLiteral("%1 digits with %2 decimals").arg(f.length).arg(f.decimals);
    return QStringLiteral("%1 digits").arg(f.length);
}

} // namespace

QString displayText(const data::Value& value, const dbf::FieldDef* field)
{
    using T = data::Value::Type;
    switch (value.type()) {
    case T::Null:
        // A number field with no value holds another program's overflow marker: shown as stored.
        if (field && (field->type == dbf::FieldType::Numeric || field->type == dbf::FieldType::Float))
            return QString(field->length, QLatin1Char('*'));
        return {};
    case T::Text: return data::text::withoutTrailingBlanks(value.asText());
    case T::Number: {
        dbf::Decimal d = value.asNumber();
        if (field && dbf::holdsNumber(field->type) && field->type != dbf::FieldType::Double) {
            const int scale = field->type == dbf::FieldType::Currency ? 4 : field->decimals;
            if (auto r = d.rescaled(scale))
                d = *r;
        }
        return QString::fromStdString(d.toString());
    }
    case T::Date: {
        return data::dateText(value.asDate());
    }
    case T::Logical: return value.asLogical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case T::DateTime: {
        const QDateTime t = value.asDateTime();
        return t.isValid() ? t.toString(data::kDateFormat + QStringLiteral(" hh:mm:ss")) : QString();
    }
    }
    return {};
}

ParsedInput parseInput(const QString& text, const dbf::FieldDef& field, const QString& binding)
{
    using T = dbf::FieldType;
    ParsedInput out;
    const QString trimmed = text.trimmed();
    if (field.type == T::Character) {
        const QString stored = data::text::withoutTrailingBlanks(text);
        if (stored.size() > field.length) {
            out.error = QStringLiteral("\"%1\" is longer than the %2 characters of %3")
                            .arg(stored)
                            .arg(field.length)
                            .arg(binding);
            return out;
        }
        out.value = data::Value::text(stored);
        return out;
    }
    if (field.type == T::Memo) {
        out.value = data::Value::text(text);
        return out;
    }
    if (dbf::holdsNumber(field.type)) {
        // A number mask's decimal point alone is a blank entry.
        if (QString(trimmed).remove(QLatin1Char('.')).isEmpty()) {
            out.value = data::Value::number(dbf::Decimal::fromInt(0));
            return out;
        }
        const auto parsed = dbf::Decimal::parse(trimmed.toStdString());
        if (!parsed) {
            out.error = QStringLiteral("\"%1\" is not a number (%2)").arg(trimmed, binding);
            return out;
        }
        if (field.type == T::Numeric || field.type == T::Float) {
            const auto scaled = parsed->rescaled(field.decimals);
            if (!scaled || !scaled->toFieldText(field.length, field.decimals)) {
                out.error = QStringLiteral("%1 does not fit in %2 (%3)").arg(trimmed, binding, kindOf(field));
                return out;
            }
            out.value = data::Value::number(*scaled);
            return out;
        }
        out.value = data::Value::number(*parsed);
        return out;
    }
    if (field.type == T::Date) {
        const TypedDate d = readTypedDate(trimmed);
        if (!d.ok) {
            out.error = QStringLiteral("%1: \"%2\" is not a date; type it as %3").arg(binding, trimmed, data::kDateFormatName);
            return out;
        }
        out.value = data::Value::date(d.date);
        return out;
    }
    if (field.type == T::Logical) {
        const QString u = trimmed.toUpper();
        if (u.isEmpty() || u == QLatin1String(".F.") || u == QLatin1String("F") || u == QLatin1String("N")) {
            out.value = data::Value::logical(false);
            return out;
        }
        if (u == QLatin1String(".T.") || u == QLatin1String("T") || u == QLatin1String("Y")) {
            out.value = data::Value::logical(true);
            return out;
        }
        out.error = QStringLiteral("\"%1\" is not Y or N (%2)").arg(trimmed, binding);
        return out;
    }
    out.error = QStringLiteral("%1 cannot be typed into").arg(binding);
    return out;
}

data::Value coerceForField(const data::Value& value, const dbf::FieldDef& field)
{
    using T = data::Value::Type;
    if (isTextType(field.type) && value.type() == T::Number)
        return data::Value::text(QString::fromStdString(value.asNumber().toString()));
    if (dbf::holdsNumber(field.type) && value.type() == T::Text) {
        const QString t = value.asText().trimmed();
        if (t.isEmpty())
            return data::Value::number(dbf::Decimal::fromInt(0));
        if (auto d = dbf::Decimal::parse(t.toStdString()))
            return data::Value::number(*d);
    }
    return value;
}

bool holdsKind(const data::Value& value, const dbf::FieldDef& field)
{
    using T = data::Value::Type;
    if (value.type() == T::Null)
        return true;
    if (isTextType(field.type))
        return value.type() == T::Text;
    if (dbf::holdsNumber(field.type))
        return value.type() == T::Number;
    switch (field.type) {
    case dbf::FieldType::Date: return value.type() == T::Date;
    case dbf::FieldType::Logical: return value.type() == T::Logical;
    case dbf::FieldType::DateTime: return value.type() == T::DateTime;
    default: return true;
    }
}

bool isBlankText(const QString& text, bool singleBlank, bool exactComparison)
{
    return singleBlank ? data::names::blankBySingleSpace(text, exactComparison) : data::names::isBlank(text);
}

bool sourceHasValue(const data::Value& value, bool singleBlank, bool exactComparison)
{
    using T = data::Value::Type;
    switch (value.type()) {
    case T::Null: return false;
    case T::Text: return !isBlankText(value.asText(), singleBlank, exactComparison);
    case T::Number: return value.asNumber() > dbf::Decimal::fromInt(0);
    default: return !value.isEmpty();
    }
}

bool targetIsBlank(const data::Value& value, bool singleBlank, bool exactComparison)
{
    if (value.type() == data::Value::Type::Text)
        return isBlankText(value.asText(), singleBlank, exactComparison);
    return value.isEmpty();
}

} // namespace forms
