#include "report/value_format.h"

#include "data/text_tidy.h"

namespace report {

namespace {

QString withThousands(const QString& plain)
{
    // plain: optional "-", digits, optional "." and decimals
    const bool negative = plain.startsWith(QLatin1Char('-'));
    QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString rest = point < 0 ? QString() : digits.mid(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

QString number(const data::Decimal& d, const ValueFormat& f)
{
    if (f.blankWhenZero && d.isZero())
        return {};
    data::Decimal shown = d;
    if (f.decimals) {
        if (auto r = d.rescaled(*f.decimals))
            shown = *r;
    }
    const QString plain = QString::fromStdString(shown.toString());
    return f.thousands ? withThousands(plain) : plain;
}

} // namespace

QString formatValue(const data::Value& value, const ValueFormat& format)
{
    using T = data::Value::Type;
    switch (value.type()) {
    case T::Null: return {};
    case T::Text: return data::text::withoutTrailingBlanks(value.asText());
    case T::Number: return number(value.asNumber(), format);
    case T::Date: {
        const QDate d = value.asDate();
        return d.isNull() ? QString() : d.toString(format.dateFormat);
    }
    case T::DateTime: {
        const QDateTime t = value.asDateTime();
        return t.isNull() ? QString() : t.toString(format.dateFormat + QStringLiteral(" hh:mm"));
    }
    case T::Logical: return value.toDisplayString();
    }
    return {};
}

} // namespace report
