#include "crashes/entry_checks.h"

#include "forms/typed_date.h"

#include "crashes/crash_fields.h"

#include "data/date_text.h"
#include "dbf/decimal.h"

#include <QStringList>

#include <limits>

namespace crashes {

namespace {

// Limits in units of the field's decimals. A field of 19 digits (the co-ordinates' 11 + 8)
// reaches past 64 bits, so the limits and the comparisons are held in 128.
using Units = __int128;

struct Range { Units minUnits; Units maxUnits; };

int integerDigits(const CrashField& f)
{
    return f.decimals > 0 ? f.width - f.decimals - 1 : f.width;
}

// The range a field's width and decimals allow, narrowed where the field's meaning does.
Range rangeOf(const CrashField& f)
{
    const int intDigits = integerDigits(f);
    const Units max = dbf::powerOfTen(intDigits + f.decimals) - 1;
    // One position goes to the minus sign.
    const Units min = -(dbf::powerOfTen(intDigits - 1 + f.decimals) - 1);
    static const QStringList notNegative = {
        QStringLiteral("hpreccnt"), QStringLiteral("veped"),   QStringLiteral("distfeet"),
        QStringLiteral("distmiles"), QStringLiteral("age_a"),  QStringLiteral("age_b"),
        QStringLiteral("duitr_a"),  QStringLiteral("duitr_b"),
    };
    Range r{notNegative.contains(f.name) ? 0 : min, max};
    // A test result is a fraction shown ".999".
    if (f.name.startsWith(QLatin1String("duitr_")))
        r.maxUnits = dbf::powerOfTen(f.decimals) - 1;
    return r;
}

QString unitsText(Units units, int decimals)
{
    const bool negative = units < 0;
    QString digits;
    for (Units u = negative ? -units : units; u > 0; u /= 10)
        digits.prepend(QChar(u'0' + int(u % 10)));
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    if (decimals > 0)
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

// The typed value in units of `decimals`; nullopt when it has more decimals than that
// (other than trailing zeros).
std::optional<Units> unitsAt(const dbf::Decimal& value, int decimals)
{
    if (value.scale() <= decimals)
        return Units(value.units()) * dbf::powerOfTen(decimals - value.scale());
    const Units drop = dbf::powerOfTen(value.scale() - decimals);
    if (Units(value.units()) % drop != 0)
        return std::nullopt;
    return Units(value.units()) / drop;
}

// The field's caption without the colon the form writes after some ("Age-A:"), so that the
// message reads "Age-A: 1000 ...".
QString caption(const CrashField& f)
{
    QString c = f.label.isEmpty() ? f.name : f.label;
    while (c.endsWith(QLatin1Char(':')))
        c.chop(1);
    return c;
}

} // namespace

NumberEntry checkNumberEntry(const CrashField& field, const QString& typed)
{
    NumberEntry e;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return e;
    const auto parsed = dbf::Decimal::parse(text.toStdString());
    if (!parsed) {
        e.error = QStringLiteral("%1: \"%2\" is not a number").arg(caption(field), text);
        return e;
    }
    // Trailing zeros beyond the field's decimals are harmless; other digits there are not.
    const std::optional<Units> units = unitsAt(*parsed, field.decimals);
    if (!units) {
        e.error = field.decimals == 0
                      ? QStringLiteral("%1: %2 must be a whole number").arg(caption(field), text)
                      : QStringLiteral("%1: %2 has more than %3 decimals").arg(caption(field), text).arg(field.decimals);
        return e;
    }
    const Range r = rangeOf(field);
    // Past 64 bits the value could be neither held nor written, whatever the field's width.
    const Units held = Units(std::numeric_limits<int64_t>::max());
    if (*units > r.maxUnits || *units > held) {
        e.error = QStringLiteral("%1: %2 is too large; the largest value is %3")
                      .arg(caption(field), text, unitsText(r.maxUnits, field.decimals));
        return e;
    }
    if (*units < r.minUnits || *units < -held) {
        e.error = r.minUnits == 0
                      ? QStringLiteral("%1: %2 cannot be negative").arg(caption(field), text)
                      : QStringLiteral("%1: %2 is too small; the smallest value is %3")
                            .arg(caption(field), text, unitsText(r.minUnits, field.decimals));
        return e;
    }
    const auto scaled = std::optional<dbf::Decimal>(dbf::Decimal::fromUnits(int64_t(*units), field.decimals));
    e.value = scaled;
    return e;
}

DateEntry checkDateEntry(const CrashField& field, const QString& typed)
{
    DateEntry e;
    const forms::TypedDate d = forms::readTypedDate(typed);
    if (!d.ok)
        e.error = QStringLiteral("%1: %2 is not a valid date (%3)").arg(caption(field), typed.trimmed(), data::kDateFormatName);
    else
        e.value = d.date;
    return e;
}

QString checkTimeEntry(const CrashField& field, const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    bool digits = t.size() == 4;
    for (QChar c : t)
        digits = digits && c.isDigit();
    if (digits && t.left(2).toInt() < 24 && t.mid(2).toInt() < 60)
        return {};
    return QStringLiteral("%1: %2 is not a time of day (HHMM on a 24-hour clock, such as 0300)").arg(caption(field), t);
}

std::function<QString(const QString&)> fieldValidator(const CrashField& field)
{
    switch (field.kind) {
    case FieldKind::Number:
        return [field](const QString& typed) {
            // A mask's decimal point alone is a blank entry.
            const QString digits = QString(typed).remove(QLatin1Char('.'));
            return digits.trimmed().isEmpty() ? QString() : checkNumberEntry(field, typed).error;
        };
    case FieldKind::Date:
        return [field](const QString& typed) { return checkDateEntry(field, typed).error; };
    case FieldKind::Code:
        return [field](const QString& typed) {
            const QString code = typed.trimmed();
            if (code.size() <= field.width)
                return QString();
            return QStringLiteral("%1: the code %2 does not fit the field (%3 character%4)")
                .arg(field.label, code)
                .arg(field.width)
                .arg(field.width == 1 ? QString() : QStringLiteral("s"));
        };
    case FieldKind::Text:
        if (field.name == QLatin1String("oh1time"))
            return [field](const QString& typed) { return checkTimeEntry(field, typed); };
        return {};
    case FieldKind::Memo: return {};
    }
    return {};
}

QString numberText(const CrashField& field, const dbf::Decimal& value)
{
    const auto scaled = value.rescaled(field.decimals);
    QString s = QString::fromStdString((scaled ? *scaled : value).toString());
    if (field.name.startsWith(QLatin1String("duitr_")) && s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    return s;
}

} // namespace crashes
