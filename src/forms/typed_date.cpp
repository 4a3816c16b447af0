#include "forms/typed_date.h"

#include <QRegularExpression>
#include <QStringList>

namespace forms {

namespace {

int fullYear(const QString& digits, int currentYear)
{
    const int y = digits.toInt();
    if (digits.size() != 2)
        return y;
    const int last = currentYear + 20; // the window's last year
    int year = last - (last % 100) + y;
    if (year > last)
        year -= 100;
    return year;
}

} // namespace

TypedDate readTypedDate(const QString& typed, int currentYear)
{
    TypedDate out;
    QString text = typed.trimmed();
    // An input mask shows its separators in an empty field.
    if (QString(text).remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char('.')).trimmed().isEmpty()) {
        out.ok = true;
        return out;
    }
    text.remove(QLatin1Char(' '));
    QString month, day, year;
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    if (digitsOnly.match(text).hasMatch()) {
        if (text.size() != 6 && text.size() != 8)
            return out;
        month = text.mid(0, 2);
        day = text.mid(2, 2);
        year = text.mid(4);
    } else if (const auto m = iso.match(text); m.hasMatch()) {
        year = m.captured(1);
        month = m.captured(2);
        day = m.captured(3);
    } else if (const auto m = parts.match(text); m.hasMatch()) {
        month = m.captured(1);
        day = m.captured(2);
        year = m.captured(3);
    } else {
        return out;
    }
    const QDate d(fullYear(year, currentYear), month.toInt(), day.toInt());
    if (!d.isValid())
        return out;
    out.ok = true;
    out.date = d;
    return out;
}

} // namespace forms
