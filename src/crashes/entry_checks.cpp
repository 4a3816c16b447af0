#include "crashes/entry_checks.h"

#include "crashes/crash_fields.h"

#include <QStringList>

namespace crashes {

namespace {

struct Range { int64_t minUnits; int64_t maxUnits; };

int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The range a field's width and decimals allow, narrowed where the field's meaning does.
Range rangeOf(const CrashField& f)
{
    const int intDigits = f.decimals > 0 ? f.width - f.decimals - 1 : f.width;
    const int64_t max = pow10(intDigits + f.decimals) - 1;
    // One position goes to the minus sign.
    const int64_t min = -(pow10(intDigits - 1 + f.decimals) - 1);
    static const QStringList notNegative = {
        QStringLiteral("hpreccnt"), QStringLiteral("veped"),   QStringLiteral("distfeet"),
        QStringLiteral("distmiles"), QStringLiteral("age_a"),  QStringLiteral("age_b"),
        QStringLiteral("duitr_a"),  QStringLiteral("duitr_b"),
    };
    Range r{notNegative.contains(f.name) ? 0 : min, max};
    // A test result is a fraction shown ".999".
    if (f.name.startsWith(QLatin1String("duitr_")))
        r.maxUnits = pow10(f.decimals) - 1;
    return r;
}

QString unitsText(int64_t units, int decimals)
{
    return QString::fromStdString(dbf::Decimal::fromUnits(units, decimals).toString());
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
    auto scaled = parsed->rescaled(field.decimals);
    if (scaled && !(*scaled == *parsed))
        scaled.reset();
    if (!scaled) {
        e.error = field.decimals == 0
                      ? QStringLiteral("%1: %2 must be a whole number").arg(caption(field), text)
                      : QStringLiteral("%1: %2 has more than %3 decimals").arg(caption(field), text).arg(field.decimals);
        return e;
    }
    const Range r = rangeOf(field);
    if (scaled->units() > r.maxUnits) {
        e.error = QStringLiteral("%1: %2 is too large; the largest value is %3")
                      .arg(caption(field), text, unitsText(r.maxUnits, field.decimals));
        return e;
    }
    if (scaled->units() < r.minUnits) {
        e.error = r.minUnits == 0
                      ? QStringLiteral("%1: %2 cannot be negative").arg(caption(field), text)
                      : QStringLiteral("%1: %2 is too small; the smallest value is %3")
                            .arg(caption(field), text, unitsText(r.minUnits, field.decimals));
        return e;
    }
    e.value = scaled;
    return e;
}

DateEntry checkDateEntry(const CrashField& field, const QString& typed)
{
    DateEntry e;
    QString digits = typed;
    digits.remove(QLatin1Char('/'));
    if (digits.trimmed().isEmpty())
        return e;
    const QDate d = QDate::fromString(typed.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        e.error = QStringLiteral("%1: %2 is not a valid date (MM/DD/YYYY)").arg(caption(field), typed.trimmed());
    else
        e.value = d;
    return e;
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
